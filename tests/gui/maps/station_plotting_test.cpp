// The monitor windows plot the heard stations on their maps: where, in which colour, when, and
// what the eleventh minute clears. Pixels are read back from the map with its labels.
#include "core/station/station_table.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/monitor_window.h"
#include "map_test_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

namespace velmora::testing {
namespace {

// The box of a label at map units (x, y) for a callsign of `length` characters, in pixels.
QRect labelBox(int x, int y, int length) {
    return QRect(x / 15, y / 15, 100 * length / 15, 200 / 15);
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The station table, counting the records the monitor windows copy out of it.
class CountedTable : public StationTable {
public:
    mutable int copied = 0;
    MapStation mapStation(std::uint16_t index) const override {
        ++copied;
        return StationTable::mapStation(index);
    }
    // Heard now, in the slot of the station heard least recently when the table is full.
    void add(const std::string& callsign, const char* Lat = "", const char* Lon = "") {
        const std::size_t index = takeSlot("");
        StationRecord& record = slot(index);
        record.callsign = callsign;
        record.Lat = Lat;
        record.Lon = Lon;
        record.path = "Heard Direct";
        addStation(callsign, index);
    }
};

class StationPlottingTest : public ::testing::Test {
protected:
    TempDir dir;
    HeardStations heard;
    MapScale scale1, scale2, scale3;
    std::string london = writeTestMap(dir, "london", &kLondonInfo);

    QImage mapOf(MonitorWindow& window) { return window.picture()->renderLayer(); }
    void loadLondon(MonitorWindow& window) {
        ASSERT_TRUE(window.loadPicture(QString::fromStdString(london)).loaded);
        window.setCalibrationTexts(kLondonInfo);
    }
};

TEST_F(StationPlottingTest, ColoursFollowTheHeardPathAtTheStationsPosition) {
    heard.stations = {{"DIRECT", "5130.00N", "00015.00W", "", "Heard Direct"},
                      {"DIGI", "5125.00N", "00030.00W", "", "N0DIG-3"},
                      {"NET", "5135.00N", "00005.00E", "", "WIDE2-1,TCPIP"}};
    Form8 window(scale1, heard);
    loadLondon(window); // plots at once, without waiting for the timer
    const QImage map = mapOf(window);
    // In map units: 5130.00N 00015.00W is (3000, 1500), 5125.00N 00030.00W (1500, 2250) and
    // 5135.00N 00005.00E (5000, 750).
    const QRect direct = labelBox(3000, 1500, 6);
    const QRect digi = labelBox(1500, 2250, 4);
    const QRect net = labelBox(5000, 750, 3);
    EXPECT_TRUE(anyPixel(map, direct, isRed));
    EXPECT_TRUE(anyPixel(map, direct, isBlack));
    EXPECT_FALSE(anyPixel(map, direct, isWhite));
    EXPECT_TRUE(anyPixel(map, digi, isWhite));
    EXPECT_FALSE(anyPixel(map, digi, isRed));
    EXPECT_TRUE(anyPixel(map, net, isYellow));
    // The label's top-left corner is the position: nothing drawn just above or left of it.
    EXPECT_EQ(map.pixelColor(direct.left() - 4, direct.top() + 5), kMapColour);
    EXPECT_EQ(map.pixelColor(direct.left() + 5, direct.top() - 4), kMapColour);
}

// The hover summary words a weather station's wind in the units the user chose.
TEST_F(StationPlottingTest, TheSummaryOfAWeatherStationFollowsTheUnits) {
    MapStation weather{"WX", "5130.00N", "00015.00W", "", "Heard Direct"};
    weather.facts.commentText = "16 \xB0"
                                "C, wind 270\xB0 4 mph gust 12";
    heard.stations = {weather};
    Form8 window(scale1, heard);
    loadLondon(window);
    DistanceUnits units = DistanceUnits::Kilometres;
    window.setUnits([&units] { return units; });
    StationLabel label;
    label.callsign = "WX";
    EXPECT_TRUE(window.picture()->stationDescription(label).contains(
        QString::fromUtf8("wind 270\u00B0 6 km/h gust 19")))
        << window.picture()->stationDescription(label).toStdString();
    units = DistanceUnits::Miles;
    EXPECT_TRUE(window.picture()->stationDescription(label).contains(
        QString::fromUtf8("wind 270\u00B0 4 mph gust 12")));
}

TEST_F(StationPlottingTest, EdgesArePlottedAndAHundredthOfAMinuteOutsideIsNot) {
    heard.stations = {{"EDGE", "5140.00N", "00045.00W", "", "Heard Direct"}};
    Form8 onEdge(scale1, heard);
    loadLondon(onEdge);
    EXPECT_TRUE(anyPixel(mapOf(onEdge), labelBox(0, 0, 4), isRed));

    heard.stations = {{"OUT", "5140.01N", "00045.00W", "", "Heard Direct"},
                      {"WEST", "5130.00N", "00045.01W", "", "Heard Direct"},
                      {"NOPOS", "", "", "", "Heard Direct"}};
    Form9 outside(scale2, heard);
    loadLondon(outside);
    QImage bare(400, 200, QImage::Format_RGB32);
    bare.fill(kMapColour);
    EXPECT_EQ(mapOf(outside), bare);
}

TEST_F(StationPlottingTest, ThreeMonitorsPlotTheSameStationEachOnItsOwnMap) {
    heard.stations = {{"ROVER", "5130.00N", "00015.00W", "", "Heard Direct"}};
    const MapInfo shifted{"51.40.00N", "000.30.00W", "51.20.00N", "000.30.00E", "Shifted"};
    const MapInfo elsewhere{"41.00.00N", "074.00.00W", "40.00.00N", "073.00.00W", "Elsewhere"};
    Form8 one(scale1, heard);
    Form9 two(scale2, heard);
    Form10 three(scale3, heard);
    for (MonitorWindow* w : std::initializer_list<MonitorWindow*>{&one, &two, &three}) {
        ASSERT_TRUE(w->loadPicture(QString::fromStdString(london)).loaded);
    }
    one.setCalibrationTexts(kLondonInfo);
    two.setCalibrationTexts(shifted);
    three.setCalibrationTexts(elsewhere);

    EXPECT_TRUE(anyPixel(mapOf(one), labelBox(3000, 1500, 5), isRed));
    // A quarter degree east of the shifted map's left edge is a quarter of its width.
    EXPECT_TRUE(anyPixel(mapOf(two), labelBox(1500, 1500, 5), isRed));
    EXPECT_FALSE(anyPixel(mapOf(two), labelBox(3000, 1500, 5).adjusted(20, 0, 0, 0), isRed));
    EXPECT_FALSE(anyPixel(mapOf(three), QRect(0, 0, 400, 200), isRed));
}

TEST_F(StationPlottingTest, TheEleventhMinuteKeepsOnlyTheCurrentLabels) {
    heard.stations = {{"MOVER", "5130.00N", "00030.00W", "", "Heard Direct"}};
    Form8 window(scale1, heard);
    window.picture()->setTracksShown(false);
    loadLondon(window);
    heard.stations[0].Lon = "00000.00E"; // moves east by half a degree
    window.plotStations();
    const QRect before = labelBox(1500, 1500, 5);
    const QRect after = labelBox(4500, 1500, 5);
    for (int minute = 1; minute <= 10; ++minute) {
        window.minutePassed();
    }
    EXPECT_EQ(window.minuteCount(), 10);
    EXPECT_TRUE(anyPixel(mapOf(window), before, isRed)) << "labels stay until the clearing";
    window.minutePassed();
    EXPECT_EQ(window.minuteCount(), 0);
    EXPECT_FALSE(anyPixel(mapOf(window), before, isRed));
    EXPECT_TRUE(anyPixel(mapOf(window), after, isRed)) << "redrawn at once";
}

// A station heard at three places: with tracks shown it has one label, at its newest place; with
// tracks off its labels trail until the clearing.
TEST_F(StationPlottingTest, WhileTracksShowAMovedStationHasOneLabelAtItsNewestPlace) {
    heard.stations = {{"MOVER", "5130.00N", "00030.00W", "", "Heard Direct"},
                      {"FIXED", "5125.00N", "00040.00W", "", "Heard Direct"}};
    Form8 window(scale1, heard);
    loadLondon(window);
    for (const char* longitude : {"00015.00W", "00000.00E"}) {
        heard.stations[0].Lon = longitude;
        window.plotStations();
    }
    const QRect places[] = {labelBox(1500, 1500, 5), labelBox(3000, 1500, 5),
                            labelBox(4500, 1500, 5)};
    const struct {
        bool tracks;
        std::vector<bool> labelled; // at each place, oldest first
    } cases[] = {
        {true, {false, false, true}}, {false, {true, true, true}}, {true, {false, false, true}}};
    for (const auto& c : cases) {
        window.picture()->setTracksShown(c.tracks);
        const QImage map = mapOf(window);
        for (std::size_t i = 0; i < std::size(places); ++i) {
            EXPECT_EQ(anyPixel(map, places[i], isRed), c.labelled[i])
                << "tracks " << c.tracks << ", place " << i;
        }
        EXPECT_EQ(window.picture()->shownLabelBoxes().size(), c.tracks ? 2U : 4U);
    }
}

TEST_F(StationPlottingTest, ANewCalibrationPlotsAtOnceAndTheTimersRunFromTheStart) {
    heard.stations = {{"HOME", "5130.00N", "00015.00W", "", "Heard Direct"}};
    Form10 window(scale3, heard);
    EXPECT_TRUE(window.Timer1()->isActive());
    EXPECT_EQ(window.Timer1()->interval(), 5000);
    EXPECT_TRUE(window.Timer2()->isActive());
    EXPECT_EQ(window.Timer2()->interval(), 60000);
    window.plotStations(); // no map yet: nothing to plot on, nothing plotted
    EXPECT_TRUE(window.picture()->drawings().labels().empty());

    loadLondon(window);
    EXPECT_EQ(window.picture()->drawings().labels().size(), 1U);
    EXPECT_EQ(window.stationCopy()[0].callsign, "HOME");
}

// The 5-second pass over a table that did not change since the last pass copies nothing and
// paints nothing; one after any change copies the table, and repaints when the map shows it.
TEST_F(StationPlottingTest, APassWithNothingNewCopiesAndPaintsNothing) {
    CountedTable table;
    for (int i = 1; table.stationCount() < kStationSlots - 2; ++i) {
        table.add("NOPOS" + std::to_string(i)); // heard, never with a position
    }
    table.add("HOME", "5130.00N", "00015.00W");
    table.add("MOVER", "5125.00N", "00030.00W");
    Form8 window(scale1, table);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    loadLondon(window);
    PaintCount painted(*window.picture());
    enum class Shows { Nothing, Copy, CopyAndPaint };
    const struct {
        const char* name;
        std::function<void()> change;
        Shows shows;
    } cases[] = {
        {"nothing", [] {}, Shows::Nothing},
        {"a station moves", [&] { table.slot(kStationSlots - 1).Lon = "00000.00E"; },
         Shows::CopyAndPaint},
        {"nothing since", [] {}, Shows::Nothing},
        {"a station heard again where it was", [&] { table.setHeardAt(kStationSlots - 2, 99); },
         Shows::Copy},
        {"a new station in the slot of the least recent",
         [&] { table.add("NEW", "5135.00N", "00035.00W"); }, Shows::CopyAndPaint},
        {"the least recent station forgotten", [&] { (void)table.takeSlot(""); }, Shows::Copy},
        {"and nothing after", [] {}, Shows::Nothing},
    };
    for (const auto& c : cases) {
        QCoreApplication::processEvents(); // what is still to paint from before
        table.copied = 0;
        painted.paints = 0;
        c.change();
        window.plotStations();
        QCoreApplication::processEvents();
        EXPECT_EQ(table.copied > 0, c.shows != Shows::Nothing) << c.name;
        if (c.shows != Shows::Copy) {
            EXPECT_EQ(painted.paints > 0, c.shows == Shows::CopyAndPaint) << c.name;
        }
    }
    EXPECT_EQ(window.copiedStation("NEW")->Lon, "00035.00W");
}

} // namespace
} // namespace velmora::testing
