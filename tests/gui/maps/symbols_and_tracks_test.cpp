// Symbols and tracks on a monitor map: icons for the symbols, read back as pixels, and the
// tracks of moving stations with their age cut-off and the eleventh minute.
#include "core/app/clock.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/monitor_window.h"
#include "gui/maps/symbol_icons.h"
#include "map_test_support.h"
#include "support/fakes.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

QImage iconOf(const char* symbol) {
    QImage image(kSymbolSize + 4, kSymbolSize + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintSymbol(painter, QPointF(image.width() / 2.0, image.height() / 2.0), symbol);
    return image;
}

TEST(SymbolIcons, EveryCodeOfBothTablesHasAnIconOrItsCode) {
    int icons = 0;
    for (const char table : {'/', '\\'}) {
        for (char code = '!'; code <= '~'; ++code) {
            const std::string symbol{table, code};
            icons += symbolGlyph(symbol) != 0 ? 1 : 0;
            EXPECT_NE(iconOf(symbol.c_str()), iconOf("")) << symbol << ": nothing drawn";
        }
    }
    EXPECT_GE(icons, 60);
    EXPECT_NE(symbolGlyph("/>"), 0);  // car
    EXPECT_NE(symbolGlyph("I&"), 0);  // gateway, overlay I
    EXPECT_EQ(symbolGlyph("/\""), 0); // no symbol: its code is drawn
}

TEST(SymbolIcons, ACarAHouseAndAnOverlayLookDifferent) {
    EXPECT_NE(iconOf("/>"), iconOf("/-"));
    EXPECT_NE(iconOf("\\#"), iconOf("S#")) << "the overlay character is drawn";
    EXPECT_NE(iconOf("/#"), iconOf("\\#")) << "the tables have their own colours";
}

class TracksTest : public ::testing::Test {
protected:
    TempDir dir;
    HeardStations heard;
    MapScale scale;
    std::string london = writeTestMap(dir, "london", &kLondonInfo, {400, 200});
    Form8 window{scale, heard};
    FakeClock clock; // the tracks' age counts from it, however slow the machine
    long long now = secondsSinceEpoch(clock.now());

    void SetUp() override {
        window.setClock(clock);
        heard.stations = {{"MOBILE", "5130.00N", "00015.00W", "", "Heard Direct"},
                          {"FIXED", "5125.00N", "00030.00W", "", "Heard Direct"}};
        // Three places of the mobile along 51.5N, minutes apart; the fixed station never moved.
        heard.tracks = {{{51.5, -0.5, now - 600}, {51.5, -0.25, now - 300}, {51.5, 0.0, now}},
                        {{51.4167, -0.5, now - 600}}};
        ASSERT_TRUE(window.loadPicture(QString::fromStdString(london)).loaded);
        window.setCalibrationTexts(kLondonInfo); // plots at once
    }
    // Whether a pixel of the track's colour lies along 51.5N between two longitudes (pixels).
    bool trackBetween(int fromX, int toX) {
        const QImage map = window.picture()->renderLayer();
        const QColor colour = trackColour("MOBILE");
        return anyPixel(map, QRect(fromX, 98, toX - fromX, 5), [&](QColor c) {
            return std::abs(c.red() - colour.red()) < 40 &&
                   std::abs(c.green() - colour.green()) < 40 &&
                   std::abs(c.blue() - colour.blue()) < 40;
        });
    }
};

// On the 400 x 200 London map a quarter degree of longitude is 100 pixels, 51.5N is y = 100.
TEST_F(TracksTest, AMovingStationDrawsItsTrackAndAFixedOneNone) {
    ASSERT_EQ(window.picture()->tracks().size(), 1U);
    EXPECT_TRUE(trackBetween(130, 170)) << "first leg";
    EXPECT_TRUE(trackBetween(230, 270)) << "second leg";
}

TEST_F(TracksTest, PlacesOlderThanTheTrackAgeAreLeftOut) {
    window.setTrackAge(400);
    EXPECT_FALSE(trackBetween(130, 170)) << "ten minutes ago";
    EXPECT_TRUE(trackBetween(230, 270));
    window.setTrackAge(0);
    EXPECT_FALSE(trackBetween(230, 270)) << "tracks off";
}

// MOBILE's marker is at (200, 100): an arrow north of it while it moves, none once it stops.
TEST_F(TracksTest, AMovingStationPointsTheWayItGoes) {
    const auto arrowNorth = [&] {
        return anyPixel(window.picture()->renderLayer(), QRect(199, 82, 3, 8),
                        [](QColor c) { return c.value() < 60; });
    };
    EXPECT_FALSE(arrowNorth());
    heard.stations[0].facts.motion = {360, 25};
    window.picture()->clearDrawings();
    window.plotStations();
    EXPECT_TRUE(arrowNorth());
    heard.stations[0].facts.motion.speedKnots = 0;
    window.picture()->clearDrawings();
    window.plotStations();
    EXPECT_FALSE(arrowNorth());
}

// 17 km in a second is no journey: that leg is left out, the next, five minutes later, is drawn.
TEST_F(TracksTest, ATrackBreaksWhereTheStationJumps) {
    heard.tracks[0] = {{51.5, -0.5, now - 600}, {51.5, -0.25, now - 599}, {51.5, 0.0, now - 299}};
    window.plotStations();
    EXPECT_FALSE(trackBetween(130, 170)) << "the jump";
    EXPECT_TRUE(trackBetween(230, 270)) << "the leg after it";
}

TEST_F(TracksTest, TheEleventhMinuteClearsLabelsNotTracks) {
    for (int minute = 0; minute < 11; ++minute) {
        window.minutePassed();
    }
    window.picture()->clearDrawings();
    EXPECT_TRUE(window.picture()->drawings().labels().empty());
    EXPECT_TRUE(trackBetween(230, 270));
}

} // namespace
} // namespace velmora::testing
