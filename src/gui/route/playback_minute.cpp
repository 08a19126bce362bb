// How long a playback minute lasts.
#include "gui/route/playback_minute.h"

#include "core/route/playback.h"

#include <QtGlobal>

namespace velmora {

int playbackMinuteMilliseconds() {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(kMinuteEnvironmentVariable, &ok);
    return ok && value >= 1 ? value : kPlaybackTickMilliseconds;
}

} // namespace velmora
