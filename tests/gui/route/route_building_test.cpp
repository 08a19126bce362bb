// Building a route on the WayPoint map: the questions, the hand-over to the route window, the
// legs left on the map and the cases that refuse or cancel a point.
#include "core/route/route_building.h"
#include "route_fixture.h"

#include <cstdio>

namespace velmora {
namespace {

using testing::RouteWindowsTest;

// Each pixel is held as 15 units, which is why lastPointX and lines compare against pixel times
// 15.
class RouteBuilding : public RouteWindowsTest {
protected:
    // Three points: A at pixel (20, 20), B one degree east, C 0.6 degree south of B.
    void clickThreePoints() {
        // "0" is refused and the time is asked again, so "2.5" is the answer used. This is why the
        // Ash-to-Bay question appears twice.
        prompt.textAnswers = {"Ash", "Bay", "0", "2.5", "Cove", "3.5"};
        click(Qt::LeftButton, 20, 20);
        // Each move between clicks drags the rubber band from the last point.
        moveTo(70, 60);
        click(Qt::LeftButton, 120, 20);
        moveTo(30, 90);
        click(Qt::LeftButton, 120, 80);
        moveTo(180, 10);
    }
};

TEST_F(RouteBuilding, ThreeClickedPointsAreHandedToTheRouteWindowAndSaved) {
    clickThreePoints();
    EXPECT_EQ(prompt.questions,
              (std::vector<std::string>{"Name of this starting point", "Name of this destination",
                                        "Normal travelling time from Ash to Bay\rin minutes",
                                        "Normal travelling time from Ash to Bay\rin minutes",
                                        "Name of this destination",
                                        "Normal travelling time from Bay to Cove\rin minutes"}));
    const Route& built = builder().routeUnderConstruction;
    ASSERT_EQ(built.count, 3);
    // 2.5 is kept as 2 and 3.5 as 4, so a half goes to the even whole number.
    EXPECT_EQ(built.entries[1].timeFromLast, 2);
    EXPECT_EQ(built.entries[2].timeFromLast, 4);
    // A is at 51.8 N, 1.8 W. C is 60 pixels (0.6 degree) south and 100 pixels (1 degree) east of
    // it: 51.8 - 0.6 = 51.2 and -1.8 + 1 = -0.8.
    EXPECT_NEAR(built.entries[2].decimalLat, 51.2, 1e-4);
    EXPECT_NEAR(built.entries[2].decimalLon, -0.8, 1e-4);
    EXPECT_EQ(form4(), nullptr);

    // A right click hands over the three points and ends the route, so lastPointX goes back to -1.
    click(Qt::RightButton, 180, 10);
    ASSERT_NE(form4(), nullptr);
    EXPECT_EQ(builder().lastPointX, -1);
    EXPECT_EQ(form4()->windowTitle(), "Destination Information - Ash to Cove");
    // A route built on the map shows Save but hides the playback buttons.
    for (const char* name : {"Command3", "Command4", "Command5", "Command6"}) {
        EXPECT_TRUE(control(form4(), name)->isHidden()) << name;
    }
    EXPECT_FALSE(control(form4(), "Command1")->isHidden());
    // Each time is the one before plus the leg's minutes, 2 and then 4.
    EXPECT_EQ(testing::lines(control<QListWidget>(form4(), "List1")),
              (std::vector<std::string>{
                  "2026-12-12 14:03:22  0    51.48.00N    001.48.00W   0         ",
                  "2026-12-12 14:05:22  2    51.48.00N    000.48.00W   69        ",
                  "2026-12-12 14:09:22  4    51.12.00N    000.48.00W   66.8      "}));
    // The bearings 90 and 180 match Bay lying east of Ash and Cove south of Bay.
    EXPECT_EQ(testing::lines(control<QListWidget>(form4(), "List2")),
              (std::vector<std::string>{"   0.0    0 Ash", "2070.0   90 Bay", "1002.0  180 Cove"}));

    // Save asks for a name and writes it with the .WAY extension into the waypoint directory. The
    // window then closes.
    prompt.textAnswers = {"trip"};
    control(form4(), "Command1")->click();
    deleteClosedWindows();
    EXPECT_EQ(form4(), nullptr);
    const WayFileParse saved = readWayFile(wayPointDir.path() / "trip.WAY");
    ASSERT_TRUE(saved.ok);
    ASSERT_EQ(saved.route.count, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const WayPointRecord& back = saved.route.entries[i];
        const WayPointRecord& clicked = built.entries[i];
        EXPECT_EQ(back.destinationName, clicked.destinationName);
        EXPECT_EQ(back.timeFromLast, clicked.timeFromLast);
        // The file must give back exactly the clicked values, with no loss from writing and
        // reading.
        EXPECT_DOUBLE_EQ(back.decimalLat, clicked.decimalLat);
        EXPECT_DOUBLE_EQ(back.decimalLon, clicked.decimalLon);
    }
}

TEST_F(RouteBuilding, RubberBandLeavesExactlyTheLegsOnTheMap) {
    // bare is the picture before any route, used to show that legs are added and later removed.
    const QImage bare = picture()->renderLayer();
    clickThreePoints();
    EXPECT_TRUE(picture()->rubberBand().has_value());
    click(Qt::RightButton, 180, 10);

    MapPicture clean;
    clean.setPicture(testing::testMapImage());
    // The expected picture is a fresh map with just the two legs, in 15-unit coordinates. This
    // proves that no rubber band is left behind.
    clean.addLine(QLine(20 * 15, 20 * 15, 120 * 15, 20 * 15));
    clean.addLine(QLine(120 * 15, 20 * 15, 120 * 15, 80 * 15));
    const QImage shown = picture()->renderLayer();
    EXPECT_EQ(shown, clean.renderLayer());
    EXPECT_NE(shown.pixel(70, 20), bare.pixel(70, 20));   // on the first leg
    EXPECT_NE(shown.pixel(120, 50), bare.pixel(120, 50)); // on the second
    // (150, 45) is halfway from Cove at (120, 80) to the last mouse point at (180, 10).
    EXPECT_EQ(shown.pixel(150, 45), bare.pixel(150, 45)); // where the last rubber band ran

    // Another map takes them away, and so does a new route.
    picture()->setPicture(testing::testMapImage());
    EXPECT_EQ(picture()->renderLayer(), bare);
    clickThreePoints();
    click(Qt::RightButton, 180, 10);
    ASSERT_EQ(picture()->lines().size(), 2u);
    prompt.textAnswers = {"Dock"};
    // Starting a new route clears the legs of the route already handed over.
    click(Qt::LeftButton, 50, 50);
    EXPECT_EQ(picture()->renderLayer(), bare);
}

TEST_F(RouteBuilding, RubberBandRepaintsAlongItsLineOnly) {
    prompt.textAnswers = {"Ash"};
    click(Qt::LeftButton, 0, 0);
    // The returned region is what has to be repainted for the new band, for a diagonal across the
    // whole 200 by 100 picture.
    const QRegion moved = picture()->setRubberBand(QLine(0, 0, 199 * 15, 99 * 15));
    EXPECT_TRUE(moved.contains(QPoint(100, 50)));
    EXPECT_FALSE(moved.contains(QPoint(190, 5)));
    long long area = 0;
    for (const QRect& rect : moved) {
        area += rect.width() * rect.height();
    }
    // The area stays under a third of the picture, so only strips along the line are repainted,
    // not its bounding box.
    EXPECT_LT(area, 200 * 100 / 3);
}

// A route with only a start is still handed over, from A to A, and registers the window for remote
// control once.
TEST_F(RouteBuilding, RightClickAfterTheStartHandsOverOnePoint) {
    prompt.textAnswers = {"A"};
    click(Qt::LeftButton, 40, 40);
    click(Qt::RightButton, 40, 40);
    ASSERT_NE(form4(), nullptr);
    EXPECT_EQ(form4()->windowTitle(), "Destination Information - A to A");
    EXPECT_EQ(control<QListWidget>(form4(), "List2")->count(), 1);
    EXPECT_EQ(remote, (std::vector<std::pair<bool, PlaybackControl*>>{{true, form4()}}));
}

// A right click with no route started asks nothing, draws nothing and opens no window.
TEST_F(RouteBuilding, RightClickWithNoRouteChangesNothing) {
    const QImage bare = picture()->renderLayer();
    click(Qt::RightButton, 40, 40);
    EXPECT_EQ(form4(), nullptr);
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(picture()->renderLayer(), bare);
    EXPECT_EQ(builder().lastPointX, -1);
}

// Each case cancels or empties an answer and checks that the points already accepted stay. An
// empty start name counts as a cancel, and so does "" given after a refused "-1".
TEST_F(RouteBuilding, CancelledAnswersKeepTheRouteAsItWas) {
    const struct {
        const char* what;
        std::vector<std::optional<std::string>> answers;
        std::int16_t count;  // points accepted
        int lastPointPixelX; // -1: no route under way
    } cases[] = {
        {"starting name cancelled", {std::nullopt}, 0, -1},
        {"starting name empty", {""}, 0, -1},
        {"destination name cancelled", {"Ash", std::nullopt}, 1, 20},
        {"travelling time cancelled", {"Ash", "Bay", std::nullopt}, 1, 20},
        {"travelling time cancelled when asked again", {"Ash", "Bay", "-1", ""}, 1, 20},
    };
    for (const auto& c : cases) {
        // lastPointX is reset so each case's first click is taken as a start.
        builder().lastPointX = -1;
        prompt.textAnswers.assign(c.answers.begin(), c.answers.end());
        click(Qt::LeftButton, 20, 20);
        if (c.answers.size() > 1) {
            click(Qt::LeftButton, 60, 60);
        }
        EXPECT_EQ(builder().routeUnderConstruction.count, c.count) << c.what;
        // A kept start records its x as 20 × 15 = 300.
        EXPECT_EQ(builder().lastPointX, c.lastPointPixelX < 0 ? -1 : c.lastPointPixelX * 15)
            << c.what;
        EXPECT_TRUE(picture()->lines().empty()) << c.what;
    }
    // After a cancelled destination the next click asks for a destination again.
    prompt.questions.clear();
    prompt.textAnswers = {"Bay", "7"};
    click(Qt::LeftButton, 60, 60);
    EXPECT_EQ(prompt.questions.front(), "Name of this destination");
    EXPECT_EQ(builder().routeUnderConstruction.count, 2);
    EXPECT_EQ(picture()->lines().size(), 1u);
}

TEST_F(RouteBuilding, AFullRouteRefusesThe102ndPoint) {
    prompt.textAnswers = {"Ash"};
    click(Qt::LeftButton, 20, 20);
    // The count is forced to capacity, so the next point would overflow the route.
    builder().routeUnderConstruction.count = kRouteCapacity;
    prompt.questions.clear();
    click(Qt::LeftButton, 60, 60);
    // The full route is refused with kRouteFull before any question is asked. The last point stays
    // where it was.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{kRouteFull});
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(builder().routeUnderConstruction.count, kRouteCapacity);
    EXPECT_EQ(builder().lastPointX, 20 * 15);
}

TEST_F(RouteBuilding, ActivationInTheMiddleOfARouteMakesTheNextClickAStart) {
    prompt.textAnswers = {"Ash", "Bay", "5"};
    click(Qt::LeftButton, 20, 20);
    click(Qt::LeftButton, 60, 60);
    ASSERT_EQ(picture()->lines().size(), 1u);
    // Activation drops the route under way, so the next click starts a new one and clears the
    // legs.
    form2->Form_Activate();
    EXPECT_EQ(builder().routeUnderConstruction.count, 0);

    prompt.questions.clear();
    prompt.textAnswers = {"Dock"};
    click(Qt::LeftButton, 100, 30);
    EXPECT_EQ(prompt.questions, std::vector<std::string>{"Name of this starting point"});
    EXPECT_EQ(builder().routeUnderConstruction.count, 1);
    EXPECT_EQ(builder().routeUnderConstruction.entries[0].destinationName, "Dock");
    EXPECT_TRUE(picture()->lines().empty());

    // Activated again before the right click: there is nothing to hand over.
    form2->Form_Activate();
    click(Qt::RightButton, 100, 30);
    EXPECT_EQ(form4(), nullptr);
    EXPECT_EQ(builder().lastPointX, -1);
}

TEST_F(RouteBuilding, StartingANewRouteClosesAPlayingRouteWindow) {
    prompt.textAnswers = {"Ash", "Bay", "5"};
    click(Qt::LeftButton, 20, 20);
    click(Qt::LeftButton, 60, 60);
    click(Qt::RightButton, 60, 60);
    ASSERT_NE(form4(), nullptr);
    // Playback is started on the handed-over window before a new start is made.
    form4()->play();
    prompt.textAnswers = {"Dock"};
    click(Qt::LeftButton, 100, 30);
    // A new start closes the playing route window. Its remote registration ends, recorded as false
    // with a null window.
    EXPECT_EQ(form4(), nullptr);
    ASSERT_EQ(remote.size(), 2u);
    EXPECT_EQ(remote.back(), std::make_pair(false, static_cast<PlaybackControl*>(nullptr)));
}

} // namespace
} // namespace velmora
