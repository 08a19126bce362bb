// The resend schedule of outgoing messages. Normally 31 seconds to the first resend; the
// environment variable VELMORA_RETRY_SECONDS (a whole number from 1) sets that first interval for
// tests and demonstrations, and the later ones double from it as usual.
#pragma once

#include "core/messaging/outgoing_message.h"

namespace velmora {

inline constexpr const char* kRetryEnvironmentVariable = "VELMORA_RETRY_SECONDS";

RetrySchedule retryScheduleFromEnvironment();

} // namespace velmora
