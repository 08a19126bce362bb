// A message the station sends and resends until it is answered, and the resend schedule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class SendState { WaitingForLink, Sent, Acknowledged, Rejected, Failed, Cancelled };

// "Waiting for link", "Sent", "Acknowledged", "Rejected", "Failed", "Cancelled".
std::string_view sendStateName(SendState state);

// Seconds from each send to the next (one entry per resend), and from the last send to giving
// up. The default resends after 31, 62, 124 and 248 seconds and gives up 248 seconds after the
// fifth send, 713 seconds after the first. The first wait outlasts the 30 seconds in which a
// digipeater drops a frame it has just repeated as a duplicate.
struct RetrySchedule {
    static constexpr int kFirstResendSeconds = 31;
    std::vector<int> resendAfterSeconds{31, 62, 124, 248};
    int giveUpAfterSeconds = 248;

    int sends() const { return static_cast<int>(resendAfterSeconds.size()) + 1; }

    // The default's shape from another first interval: each wait doubles the one before, and
    // the last wait is the longest resend interval again.
    static RetrySchedule doublingFrom(int firstSeconds);
};

struct OutgoingMessage {
    std::string time; // hh:mm:ss when it was written
    std::string addressee;
    int number = 0;
    std::string text;  // as sent: the typed text and its time stamp
    std::string frame; // the whole data handed to the engine
    SendState state = SendState::WaitingForLink;
    int tries = 0;        // sends the engine took
    long long dueAt = 0;  // the next send, or giving up after the last
    std::string waitNote; // while WaitingForLink: why
};

} // namespace velmora
