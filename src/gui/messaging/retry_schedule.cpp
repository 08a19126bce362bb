// The resend schedule of outgoing messages.
#include "gui/messaging/retry_schedule.h"

#include <QtGlobal>

namespace velmora {

RetrySchedule retryScheduleFromEnvironment() {
    bool ok = false;
    const int first = qEnvironmentVariableIntValue(kRetryEnvironmentVariable, &ok);
    return ok && first >= 1 ? RetrySchedule::doublingFrom(first) : RetrySchedule{};
}

} // namespace velmora
