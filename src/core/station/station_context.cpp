// What start-up builds for the station.
#include "core/station/station_context.h"

#include <utility>

namespace velmora {

StationContext::StationContext(const std::filesystem::path& home) : errorLog_(errorLogFile(home)) {}

ReceptionHandler&
StationContext::startReception(AgwSender& link, const Clock& clock,
                               std::function<void(const std::string&)> showStatus) {
    // The error log takes its copy of showStatus here because the same function is moved into
    // ReceptionServices just below, after which it can no longer be copied.
    errorLog_.setNotice(showStatus);
    return reception_.emplace(
        stations_, messages_,
        ReceptionServices{settings_, link, errorLog_, clock, std::move(showStatus)});
}

void StationContext::setPlayRemote(bool play, PlaybackControl* playback) {
    if (play && playback != nullptr) {
        // Assumes startReception already ran. registerPlayRemote ends any earlier registration,
        // and the move assignment then makes playRemote_ the live one.
        playRemote_ = reception_->registerPlayRemote(*playback);
    } else {
        playRemote_.end();
    }
}

} // namespace velmora
