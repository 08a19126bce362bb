// A message the station sends and resends until it is answered, and the resend schedule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class SendState { WaitingForLink, Sent, Acknowledged, Rejected, Failed };

// "Waiting for link", "Sent", "Acknowledged", "Rejected", "Failed".
std::string_view sendStateName(SendState state);

// Seconds from each send to the next (one entry per resend), and from the last send to giving
// up. The default resends after 30, 60, 120 and 240 seconds and gives up 240 seconds after the
// fifth send, 690 seconds after the first.
struct RetrySchedule {
    std::vector<int> resendAfterSeconds{30, 60, 120, 240};
    int giveUpAfterSeconds = 240;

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
