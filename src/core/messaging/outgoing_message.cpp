// Names of the send states, and the doubling retry schedule.
#include "core/messaging/outgoing_message.h"

namespace velmora {

std::string_view sendStateName(SendState state) {
    switch (state) {
    case SendState::WaitingForLink:
        return "Waiting for link";
    case SendState::Sent:
        return "Sent";
    case SendState::Acknowledged:
        return "Acknowledged";
    case SendState::Rejected:
        return "Rejected";
    case SendState::Failed:
        return "Failed";
    case SendState::Cancelled:
        return "Cancelled";
    }
    // This is reached only for a value outside the enum, and gives an empty name.
    return "";
}

RetrySchedule RetrySchedule::doublingFrom(int firstSeconds) {
    RetrySchedule schedule;
    int wait = firstSeconds;
    // The number of waits stays that of the default vector, four. doublingFrom(31) gives 31, 62,
    // 124 and 248, with 248 to give up.
    for (int& interval : schedule.resendAfterSeconds) {
        interval = wait;
        wait *= 2;
    }
    schedule.giveUpAfterSeconds = schedule.resendAfterSeconds.back();
    return schedule;
}

} // namespace velmora
