// The Stations window: numeric sorting, the filter, updates in batches that keep the selection on
// its station, the details, Show on Map, the distance units and the view kept for the next opening.
#include "core/app/clock.h"
#include "core/geo/coordinates.h"
#include "core/lists/stations_view.h"
#include "gui/lists/stations_window.h"
#include "support/fakes.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class StationsWindowTest : public ::testing::Test {
protected:
    StationTable table;
    Settings settings;
    testing::FakeClock clock;
    std::vector<std::string> detailsShown;
    std::vector<std::string> shownOnMap;
    std::vector<DistanceUnits> unitsKept;
    std::vector<std::string> viewsKept;
    StationsWindowServices services() {
        return {table,
                settings,
                clock,
                [this](const std::string& call) { detailsShown.push_back(call); },
                [this](const std::string& call) { shownOnMap.push_back(call); },
                [this](DistanceUnits units) { unitsKept.push_back(units); },
                [this](const std::string& view) { viewsKept.push_back(view); }};
    }
    StationsWindow form{services()};

    StationsWindowTest() { settings.myLat = settings.myLon = "0"; }

    long long now() const { return secondsSinceEpoch(clock.now()); }

    // A frame of the station, `ago` seconds ago, `degreesNorth` north of the own position (none:
    // no position).
    void hear(const std::string& call, std::optional<double> degreesNorth, long long ago = 0) {
        StationSlot slot = table.findStation(call);
        if (!slot.found) {
            slot.index = table.takeSlot("");
            table.addStation(call, slot.index);
        } else {
            table.markHeard(slot.index);
        }
        StationRecord& record = table.slot(slot.index);
        record.callsign = call;
        record.path = "Heard Direct";
        if (degreesNorth) {
            record.Lat = convertDecimaltoLatORLon(*degreesNorth, true, false);
            record.Lon = "00000.00E";
        }
        table.setHeardAt(slot.index, now() - ago);
    }

    QTableView* view() { return form.view(); }
    QStringList shown(StationColumn column = StationColumn::Callsign) {
        QStringList texts;
        const QAbstractItemModel* model = view()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, static_cast<int>(column)).data().toString();
        }
        return texts;
    }
    void select(const QString& call) {
        const int row = static_cast<int>(shown().indexOf(call));
        ASSERT_GE(row, 0) << call.toStdString();
        view()->setCurrentIndex(view()->model()->index(row, 0));
    }
    QString current() {
        const auto station = form.currentStation();
        return station ? QString::fromStdString(station->callsign) : QString();
    }
};

// 0.09, 0.1 and 1 degree north are about 10, 11 and 110 km: text order would put "110 km" before
// "11.0 km". A station without a position comes last both ways.
TEST_F(StationsWindowTest, SortsByDistanceAndByLastHeardAsNumbers) {
    hear("FAR", 1.0, 5);
    hear("NOPOS", std::nullopt, 7200);
    hear("NEAR", 0.09, 600);
    hear("MID", 0.1, 45);
    form.refresh();

    // Opened on the most recently heard first.
    EXPECT_EQ(shown(), (QStringList{"FAR", "MID", "NEAR", "NOPOS"}));
    EXPECT_EQ(shown(StationColumn::LastHeard),
              (QStringList{"5 s ago", "45 s ago", "10 min ago", "2 h 0 min ago"}));

    view()->sortByColumn(static_cast<int>(StationColumn::Distance), Qt::AscendingOrder);
    EXPECT_EQ(shown(), (QStringList{"NEAR", "MID", "FAR", "NOPOS"}));
    EXPECT_EQ(shown(StationColumn::Distance), (QStringList{"9.9 km", "11.0 km", "110 km", ""}));
    view()->sortByColumn(static_cast<int>(StationColumn::Distance), Qt::DescendingOrder);
    EXPECT_EQ(shown(), (QStringList{"FAR", "MID", "NEAR", "NOPOS"}));

    view()->sortByColumn(static_cast<int>(StationColumn::LastHeard), Qt::DescendingOrder);
    EXPECT_EQ(shown(), (QStringList{"NOPOS", "NEAR", "MID", "FAR"}));
}

TEST_F(StationsWindowTest, TheFilterNarrowsTheRowsAndTheCaptionCountsThem) {
    hear("AB1CD-9", 0.1);
    hear("EF2GH", 0.2);
    table.slot(table.findStation("EF2GH").index).facts.commentText = "Club net";
    hear("IJ3KL", 0.3);
    form.refresh();
    EXPECT_EQ(form.windowTitle(), "Stations [3]");

    auto* filter = form.findChild<QLineEdit*>("Filter");
    QTest::keyClicks(filter, "cd-9");
    EXPECT_EQ(shown(), (QStringList{"AB1CD-9"}));
    EXPECT_EQ(form.windowTitle(), "Stations [1 of 3]");
    filter->setText("CLUB");
    EXPECT_EQ(shown(), (QStringList{"EF2GH"}));
    filter->clear();
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(form.windowTitle(), "Stations [3]");
}

// Frames heard in between show at the next refresh, all at once; the selection stays on its
// station as the rows move, and leaves a station whose slot another one took.
TEST_F(StationsWindowTest, BatchUpdatesKeepTheSelectionOnItsStation) {
    hear("A", 0.1, 30);
    hear("B", 0.2, 20);
    hear("C", 0.3, 10);
    form.refresh();
    select("B");
    EXPECT_EQ(shown(), (QStringList{"C", "B", "A"}));

    hear("A", 0.1);
    hear("D", 0.4);
    EXPECT_EQ(shown().size(), 3); // nothing until the refresh
    form.refresh();
    EXPECT_EQ(shown(), (QStringList{"A", "D", "C", "B"}));
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(view()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(shown(StationColumn::Frames), (QStringList{"2", "1", "1", "1"}));

    // Fill the table: the newcomer after it takes the slot of B, the one heard least recently.
    for (int i = table.stationCount(); i < static_cast<int>(kStationSlots); ++i) {
        hear("S" + std::to_string(i), std::nullopt);
    }
    form.refresh();
    EXPECT_EQ(current(), "B");
    hear("NEW", 0.5);
    EXPECT_FALSE(table.findStation("B").found);
    form.refresh();
    EXPECT_EQ(shown().size(), static_cast<qsizetype>(kStationSlots));
    EXPECT_NE(current(), "NEW");
    EXPECT_FALSE(shown().contains("B"));
}

// Rows re-sort at each refresh: the station clicked stays under the pointer, so that Enter and a
// second click act on it; without a selection the station at the top of a scrolled view stays
// there.
TEST_F(StationsWindowTest, RowsDoNotMoveUnderThePointerWhenTheyReSort) {
    for (int i = 0; i < 40; ++i) {
        hear("S" + std::to_string(100 + i), 0.1, 60 + i);
    }
    form.resize(700, 300);
    form.show();
    form.refresh();
    view()->sortByColumn(static_cast<int>(StationColumn::Frames), Qt::DescendingOrder);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view()->verticalScrollBar()->maximum() > 10; }));
    view()->verticalScrollBar()->setValue(10);
    const QStringList before = shown();
    const int topRow = view()->rowAt(0);
    ASSERT_EQ(topRow, 10);

    for (const bool selected : {true, false}) {
        const int row = selected ? topRow + 3 : topRow;
        const QString station = shown()[row];
        const QPoint at = view()->visualRect(view()->model()->index(row, 0)).center();
        if (selected) {
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
            ASSERT_EQ(current(), station);
        } else {
            view()->selectionModel()->clear();
        }
        // Stations from the rows below and above gain frames and pass it.
        for (const QString& other : before.mid(row + 1, 6)) {
            hear(other.toStdString(), 0.1);
            hear(other.toStdString(), 0.1);
        }
        hear(before[0].toStdString(), 0.1);
        form.refresh();
        ASSERT_NE(shown().indexOf(station), row);

        EXPECT_EQ(view()->indexAt(at).data().toString().toStdString(), station.toStdString())
            << selected;
        if (selected) {
            EXPECT_EQ(current(), station);
            QTest::keyClick(view(), Qt::Key_Return);
            QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(detailsShown, (std::vector<std::string>(2, station.toStdString())));
        }
    }
}

// A new filter shows its rows from the first one.
TEST_F(StationsWindowTest, TheTableReturnsToTheTopAfterFiltering) {
    for (int i = 0; i < 40; ++i) {
        hear("S" + std::to_string(100 + i), 0.1, i);
    }
    form.resize(700, 300);
    form.show();
    form.refresh();
    QScrollBar* scroll = view()->verticalScrollBar();
    auto* filterBox = form.findChild<QLineEdit*>("Filter");
    for (const char* filter : {"S1", "S13", "3"}) {
        filterBox->setText("S");
        ASSERT_TRUE(QTest::qWaitFor([scroll] { return scroll->maximum() > 20; }));
        scroll->setValue(scroll->maximum());
        ASSERT_GT(scroll->value(), 0);
        filterBox->setText(QLatin1String(filter));
        EXPECT_EQ(scroll->value(), 0) << filter;
    }
}

TEST_F(StationsWindowTest, EnterAndDoubleClickShowDetailsAndTheMenuShowsOnTheMap) {
    hear("AB1CD-9", 0.1);
    hear("EF2GH", 0.2);
    form.show();
    form.refresh();
    select("AB1CD-9");
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(detailsShown, (std::vector<std::string>{"AB1CD-9"}));

    const int row = static_cast<int>(shown().indexOf("EF2GH"));
    const QPoint at = view()->visualRect(view()->model()->index(row, 0)).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(detailsShown.back(), "EF2GH");

    QAction* showOnMap = nullptr;
    for (QAction* action : view()->actions()) {
        if (action->objectName() == "ShowOnMap") {
            showOnMap = action;
        }
    }
    ASSERT_NE(showOnMap, nullptr);
    EXPECT_EQ(showOnMap->text(), "Show on &Map");
    showOnMap->trigger();
    EXPECT_EQ(shownOnMap, (std::vector<std::string>{"EF2GH"}));
}

TEST_F(StationsWindowTest, UnitsChosenChangeTheDistancesAndAreKept) {
    hear("AB1CD-9", 1.0);
    form.refresh();
    auto* units = form.findChild<QComboBox*>("DistanceUnits");
    units->setCurrentIndex(1);
    emit units->activated(1);
    EXPECT_EQ(unitsKept, (std::vector<DistanceUnits>{DistanceUnits::Miles}));
    EXPECT_EQ(shown(StationColumn::Distance), (QStringList{"68.6 mi"}));
}

// A sort or a width changed is handed on once, when the window closes at the latest; the next
// window opens with it. A hand-edited value that is no view leaves the first sort and widths.
TEST_F(StationsWindowTest, SortAndWidthsAreKeptForTheNextOpening) {
    QHeaderView* header = view()->horizontalHeader();
    const int firstWidth = header->sectionSize(0);
    view()->sortByColumn(static_cast<int>(StationColumn::Distance), Qt::DescendingOrder);
    header->resizeSection(0, 150);
    header->resizeSection(0, 160);
    EXPECT_TRUE(viewsKept.empty()); // not yet: a drag gives many sizes
    form.show();
    form.hide();
    ASSERT_EQ(viewsKept.size(), 1u);
    const auto kept = parseStationsView(viewsKept.back());
    ASSERT_TRUE(kept.has_value()) << viewsKept.back();
    EXPECT_EQ(kept->sortColumn, StationColumn::Distance);
    EXPECT_TRUE(kept->descending);
    EXPECT_EQ(kept->widths.front(), 160);

    for (const auto& [text, reopened] :
         {std::pair{viewsKept.back(), true}, std::pair{std::string("5 sideways 1 2"), false},
          std::pair{std::string("99 up"), false}}) {
        settings.stationsView = text;
        StationsWindow again(services());
        QHeaderView* heading = again.view()->horizontalHeader();
        EXPECT_EQ(heading->sectionSize(0), reopened ? 160 : firstWidth) << text;
        EXPECT_EQ(heading->sortIndicatorSection(),
                  static_cast<int>(reopened ? StationColumn::Distance : StationColumn::LastHeard));
    }
    EXPECT_EQ(viewsKept.size(), 1u);
}

TEST_F(StationsWindowTest, EveryControlHasAnAccessibleNameAndTheHeadingsSayWhat) {
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
            qobject_cast<QTableView*>(child)) {
            EXPECT_FALSE(child->accessibleName().isEmpty()) << child->objectName().toStdString();
        }
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty());
        }
    }
    QStringList headings;
    for (int column = 0; column < kStationColumns; ++column) {
        headings << view()->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings,
              (QStringList{"Callsign", "Symbol", "Last heard", "Via", "Frames", "Distance",
                           "Bearing", "Position", "Speed", "Course", "Comment or status"}));
}

} // namespace
} // namespace velmora
