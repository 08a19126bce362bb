// The route window: its controls, the list selections, playback through its buttons and timer
// with the frames handed to the link, and closing.
#include "gui/common/column_font.h"
#include "route_fixture.h"

#include <QLabel>
#include <QTimer>

namespace velmora {
namespace {

using testing::routeOf;
using testing::waypoint;

class RouteWindow : public testing::RouteWindowsTest {
protected:
    // Ash's position as a GGA sentence: 51.5 N is 51 degrees 30.000 minutes, and 0.125 W is 7.50
    // minutes.
    static constexpr const char* kAsh =
        "$GPGGA,140322,5130.000,N,00007.50,W,1,08,1.0,0.0,M,0.0,M,,*5A";
    static constexpr const char* kBay =
        "$GPGGA,140322,5136.000,N,00012.00,W,1,08,1.0,0.0,M,0.0,M,,*5D";
    static constexpr const char* kCove =
        "$GPGGA,140322,5142.000,N,00018.00,W,1,08,1.0,0.0,M,0.0,M,,*54";
    static constexpr const char* kStatus = ">121403 Tracking Without a GPS";

    // Ash (0), Bay (5), Cove (3), as the Open WayPoints dialog hands a route over.
    Form4& openAshBayCove() {
        // Hide::saveButton hides Command1, which the first test checks.
        routes.sendRouteToForm4(
            routeOf({waypoint(51.5, -0.125, 0, "Ash"), waypoint(51.6, -0.2, 5, "Bay"),
                     waypoint(51.7, -0.3, 3, "Cove")}),
            RouteWindows::Hide::saveButton);
        return *form4();
    }

    QAbstractButton* button(const char* name) const { return control(form4(), name); }
    QTimer* timer() const { return form4()->findChild<QTimer*>("Timer1"); }

    // Enabled states of Play, Stop, Pause, Reverse and Here.
    std::string buttons() const {
        std::string states;
        // The order is Play, Stop, Pause, Reverse, Here, so the stopped state reads 10010 and
        // playing reads 01101.
        for (const char* name : {"Command3", "Command4", "Command6", "Command5", "Command7"}) {
            states += button(name)->isEnabled() ? '1' : '0';
        }
        return states;
    }

    std::vector<std::string> tick() {
        // Cleared first, so only this tick's frames come back.
        link.sent.clear();
        // Called directly rather than waiting a minute for the timer.
        form4()->Timer1_Timer();
        return link.sent;
    }
};

TEST_F(RouteWindow, OpensTopLeftWithItsControlsNamedAndRemoteControlOn) {
    Form4& form = openAshBayCove();
    EXPECT_EQ(form.parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(form.windowTitle(), "Destination Information - Ash to Cove");
    // Opening the window hands it to remote control once, with play true.
    EXPECT_EQ(remote, (std::vector<std::pair<bool, PlaybackControl*>>{{true, &form}}));
    const struct {
        const char* name;
        const char* caption;
        const char* toolTip;
    } controls[] = {
        {"Command3", "", "Playback the waypoints live"},
        {"Command4", "", ""},
        {"Command6", "", "Pause the playback of the waypoints"},
        {"Command5", "Reverse",
         "Reverse the current waypoint so that the start becomes the destination"},
        {"Command7", "Here", ""},
        {"Command1", "Save WayPoints", ""},
        {"Command2", "Close", ""},
    };
    for (const auto& c : controls) {
        QAbstractButton* b = button(c.name);
        EXPECT_EQ(b->text().toStdString(), c.caption) << c.name;
        EXPECT_EQ(b->toolTip().toStdString(), c.toolTip) << c.name;
        // A button with an empty caption must at least carry an accessible name.
        EXPECT_FALSE(b->text().isEmpty() && b->accessibleName().isEmpty()) << c.name;
    }
    EXPECT_EQ(buttons(), "10010");
    EXPECT_TRUE(button("Command1")->isHidden());
    EXPECT_FALSE(button("Command3")->isHidden());
    const QFont fixed = columnFont();
    for (const char* name : {"List1", "List2"}) {
        EXPECT_EQ(control<QListWidget>(&form, name)->font().family(), fixed.family()) << name;
    }
    // Label9 lies wholly inside the form rather than clipped off it.
    EXPECT_TRUE(form.rect().contains(control<QLabel>(&form, "Label9")->geometry())); // shown
}

TEST_F(RouteWindow, ListSelectionsFollowEachOther) {
    Form4& form = openAshBayCove();
    auto* list1 = control<QListWidget>(&form, "List1");
    auto* list2 = control<QListWidget>(&form, "List2");
    EXPECT_EQ(list1->currentRow(), 0);
    EXPECT_EQ(list2->currentRow(), 0);
    list1->setCurrentRow(2);
    EXPECT_EQ(list2->currentRow(), 2);
    list2->setCurrentRow(1);
    EXPECT_EQ(list1->currentRow(), 1);
    // After List2 moved to row 1 and List1 followed, the form reports that shared row.
    EXPECT_EQ(form.selectedLineIndex(), 1);
}

TEST_F(RouteWindow, PlaysTheWorkedExampleTickByTick) {
    Form4& form = openAshBayCove();
    button("Command3")->click();
    EXPECT_EQ(buttons(), "01101");
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 60000);

    // Position frames go out on odd ticks only, and the status only with the first: Ash on ticks 1
    // and 3, Bay on 5 and 7, and Cove on tick 9.
    const std::vector<std::vector<std::string>> expected = {
        {kAsh, kStatus}, {}, {kAsh}, {}, {kBay}, {}, {kBay}, {}, {kCove},
    };
    // List2's row after each tick: 1 from tick 5, 2 from tick 8, and back to 0 once Cove has been
    // sent on tick 9.
    const int reported[] = {0, 0, 0, 0, 1, 1, 1, 2, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tick(), expected[i]) << "tick " << i + 1;
        EXPECT_EQ(control<QListWidget>(&form, "List2")->currentRow(), reported[i])
            << "tick " << i + 1;
    }
    EXPECT_EQ(control<QLabel>(&form, "Label9")->text().toStdString(), kCove);
    // After the last waypoint, the buttons return to the stopped state and the timer stops.
    EXPECT_EQ(buttons(), "10010");
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(RouteWindow, PauseHoldsTheTimerAndHereMovesToTheSelectedLine) {
    Form4& form = openAshBayCove();
    button("Command3")->click();
    // One tick, so playback is under way before Pause.
    tick();
    // Pause stops the timer but keeps the playing button states.
    button("Command6")->click();
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(buttons(), "01101");
    EXPECT_TRUE(tick().empty()); // a tick while paused does nothing
    // A second Pause click starts the timer again.
    button("Command6")->click();
    EXPECT_TRUE(timer()->isActive());

    control<QListWidget>(&form, "List1")->setCurrentRow(2);
    // Answering No to Here leaves the current waypoint at 0, even with row 2 selected.
    prompt.yesNoAnswers = {false};
    button("Command7")->click();
    EXPECT_EQ(form.playback().currentWayPoint(), 0);
    control<QListWidget>(&form, "List1")->setCurrentRow(2);
    prompt.yesNoAnswers = {true};
    button("Command7")->click();
    EXPECT_EQ(prompt.questions.back(), kHereQuestion);
    EXPECT_EQ(prompt.yesNoTitles.back(), "Cove"); // titled with the selected waypoint
    // After Here is answered Yes, the next tick sends Cove and playback ends, so the buttons read
    // as stopped.
    EXPECT_EQ(tick(), std::vector<std::string>{kCove});
    EXPECT_EQ(buttons(), "10010");
}

TEST_F(RouteWindow, ReverseRelistsTheRouteAndWaitsForStop) {
    Form4& form = openAshBayCove();
    // Reversing while stopped disables Reverse as well, leaving only Play enabled until a Stop.
    button("Command5")->click();
    EXPECT_EQ(form.windowTitle(), "Destination Information - Cove to Ash");
    auto names = testing::lines(control<QListWidget>(&form, "List2"));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_TRUE(names[0].ends_with(" Cove"));
    EXPECT_TRUE(names[2].ends_with(" Ash"));
    EXPECT_EQ(buttons(), "10000");
    // Play then Stop enables Reverse again.
    button("Command3")->click();
    button("Command4")->click();
    EXPECT_EQ(buttons(), "10010");
}

TEST_F(RouteWindow, ClosingEndsPlaybackAndRemoteControl) {
    Form4& form = openAshBayCove();
    button("Command3")->click();
    // The QPointer turns null once the timer is deleted, which the last check of this test relies
    // on.
    QPointer<QTimer> running = timer();
    button("Command2")->click();
    EXPECT_FALSE(running->isActive());
    // Closing hands remote control back with play false and no window, making two calls in all.
    EXPECT_EQ(remote.back(), std::make_pair(false, static_cast<PlaybackControl*>(nullptr)));
    EXPECT_EQ(remote.size(), 2u);
    EXPECT_EQ(form4(), nullptr);
    (void)form;
    // The closed window is deleted only when deferred deletes are flushed, and its timer goes with
    // it.
    deleteClosedWindows();
    EXPECT_TRUE(running.isNull());
}

TEST_F(RouteWindow, SaveCancelledLeavesTheWindowOpen) {
    // A one-waypoint route with the playback buttons hidden rather than Save.
    routes.sendRouteToForm4(routeOf({waypoint(51.5, -0.125, 0, "Ash")}),
                            RouteWindows::Hide::playbackButtons);
    // The name prompt returns no text, as when the input is cancelled.
    prompt.textAnswers = {std::nullopt};
    button("Command1")->click();
    // Flushed so that a window closed by the save would already be gone before the check.
    deleteClosedWindows();
    ASSERT_NE(form4(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(wayPointDir.path()));
}

} // namespace
} // namespace velmora
