// Remote commands from the own base callsign acting on the route window through the reception
// handler, and refused once the window is closed.
#include "core/station/reception_handler.h"
#include "route_fixture.h"

namespace velmora {
namespace {

using testing::routeOf;
using testing::waypoint;

// Builds a 'U' frame laid out like a monitored UI line. Len is the info length, then a time, the
// info, CR and a NUL. For example, info "abc" gives Len=3.
AgwFrame messageFrame(const std::string& from, const std::string& info) {
    AgwFrame frame;
    frame.kind = 'U';
    frame.data = " 1:Fm " + from + " To APRS <UI pid=F0 Len=" + std::to_string(info.size()) +
                 " PF=0 >[20:51:59]\r" + info + "\r" + std::string(1, '\0');
    return frame;
}

// A reception handler whose acks and replies go to air. remoteTarget registers the route window
// with it when playback is offered, and ends the registration when it is withdrawn.
class RemoteControl : public testing::RouteWindowsTest {
protected:
    StationTable stations;
    MessageTable messages;
    testing::RecordingErrorLog errors;
    testing::RecordingSender air; // what the reception handler sends: acks and replies
    ReceptionHandler reception{
        stations, messages,
        ReceptionServices{settings, air, errors, clock, [](const std::string&) {}}};
    PlayRemoteRegistration registration;
    int number = 1;
    std::string lastReply;

    RemoteControl() {
        settings.ownCallsign = "NOCALL-9";
        // The route windows call this with true and the window when the route window opens, and
        // with false when it goes.
        remoteTarget = [this](bool play, PlaybackControl* playback) {
            if (play) {
                registration = reception.registerPlayRemote(*playback);
            } else {
                registration.end();
            }
        };
    }

    // The reply to a command from NOCALL-7, without its time and number; "" when none.
    std::string command(const std::string& text) {
        // air is cleared first, so sent[0] is this command's ack and sent[1] its reply.
        air.sent.clear();
        // Each command gets the next message number, so PLAY, the fourth command, carries {4.
        const std::string id = std::to_string(number++);
        reception.handleFrame(messageFrame("NOCALL-7", ":NOCALL-9 :" + text + "{" + id));
        if (air.sent.size() < 2) {
            return "";
        }
        const std::string& reply = air.sent[1];
        lastReply = reply;
        // The cut drops the 11-character ":NOCALL-7 :" and the 10-character " 14:03:22{" plus the
        // number. ":NOCALL-7 :Playback Started  14:03:22{4" yields "Playback Started " with its
        // trailing space.
        return reply.substr(11, reply.size() - 11 - 10 - id.size());
    }

    Form4& openRouteFromTheMap() {
        // A three-point map route, Ash to Bay to Cove, opened with its playback buttons hidden so
        // only remote commands drive it.
        routes.sendRouteToForm4(
            routeOf({waypoint(51.5, -0.125, 0, "Ash"), waypoint(51.6, -0.2, 5, "Bay"),
                     waypoint(51.7, -0.3, 3, "Cove")}),
            RouteWindows::Hide::playbackButtons);
        return *form4();
    }
};

// Each step gives the command, the expected reply, whether Play is enabled and the timer interval:
// 60000 while playing and 0 when stopped or paused. The first REV reverses the route to Cove to
// Ash. A second REV, or one during playback, is refused. PAUSE toggles, and an unknown word gets
// no reply.
TEST_F(RemoteControl, CommandsDriveTheWindowWhosePlaybackButtonsAreHidden) {
    Form4& form = openRouteFromTheMap();
    const struct {
        const char* command;
        const char* reply;
        bool playEnabled;
        int interval;
    } steps[] = {
        {"WHERE", "Not Playing", true, 0},
        {"REV", "Playback Reversed to Cove", true, 0},
        {"REV", "Cannot reverse at this moment", true, 0},
        {"PLAY", "Playback Started ", false, 60000},
        {"play", "Already Playing ", false, 60000},
        {"WHERE", "Cove", false, 60000},
        {"PAUSE", "Paused at Cove", false, 0},
        {"PAUSE", "Pause OFF", false, 60000},
        {"REV", "Playing can not reverse", false, 60000},
        {"STOP", "Stopped Playback", true, 0},
        {"HELLO", "", true, 0},
    };
    QTimer* timer = form.findChild<QTimer*>("Timer1");
    for (const auto& s : steps) {
        EXPECT_EQ(command(s.command), s.reply) << s.command;
        // Command3 is hidden, but its enabled state still follows playback.
        EXPECT_EQ(control(&form, "Command3")->isEnabled(), s.playEnabled) << s.command;
        EXPECT_EQ(form.timerInterval(), s.interval) << s.command;
        EXPECT_EQ(timer->isActive(), s.interval != 0) << s.command;
        if (std::string(s.command) == "PLAY") {
            EXPECT_EQ(lastReply, ":NOCALL-7 :Playback Started  14:03:22{4");
        }
    }
    EXPECT_EQ(form.windowTitle(), "Destination Information - Cove to Ash");
}

// Command2 closes the route window, which ends its registration. A later PLAY is acknowledged but
// gets no reply.
TEST_F(RemoteControl, CommandsAreRefusedWhenTheWindowIsClosed) {
    Form4& form = openRouteFromTheMap();
    EXPECT_TRUE(reception.playRemote());
    control(&form, "Command2")->click();
    EXPECT_FALSE(reception.playRemote());
    EXPECT_EQ(command("PLAY"), "");
    EXPECT_EQ(air.sent.size(), 1u); // the ack alone
}

} // namespace
} // namespace velmora
