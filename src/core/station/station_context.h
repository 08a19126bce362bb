// What start-up builds for the station, owned by the main window: the settings and folders, the
// error log, the station and message tables and the reception handler that fills them.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/app/settings.h"
#include "core/messaging/message_texts.h"
#include "core/route/playback_control.h"
#include "core/station/message_table.h"
#include "core/station/reception_handler.h"
#include "core/station/station_table.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace velmora {

class StationContext {
public:
    // The error log is the one of `home` (errorLogFile); the settings start empty until start-up
    // reads them.
    explicit StationContext(const std::filesystem::path& home);

    // Builds the reception handler on the engine link, which is itself built on settings();
    // `showStatus` is the status line. Called once, before reception() is used.
    ReceptionHandler& startReception(AgwSender& link, const Clock& clock,
                                     std::function<void(const std::string&)> showStatus);

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // The program's folder as text, and its route folder's, ending in "/"; start-up notes both.
    const std::string& applicationDir() const { return applicationDir_; }
    const std::string& wayPointDir() const { return wayPointDir_; }
    void setApplicationDir(std::string dir) { applicationDir_ = std::move(dir); }
    void setWayPointDir(std::string dir) { wayPointDir_ = std::move(dir); }
    const StationTable& stations() const { return stations_; }
    const MessageTable& messages() const { return messages_; }
    // The tables to restore from the history and to watch for it.
    StationTable& stationTable() { return stations_; }
    MessageTable& messageTable() { return messages_; }
    ReceptionHandler& reception() { return *reception_; }
    // The numbers of the messages and acks the station sends.
    const MessageComposer& composer() const { return reception_->composer(); }

    // The route window opening (true, with its playback) and closing (false): remote commands
    // act on that playback in between.
    void setPlayRemote(bool play, PlaybackControl* playback);

private:
    Settings settings_;
    std::string applicationDir_;
    std::string wayPointDir_;
    FileErrorLog errorLog_;
    StationTable stations_;
    MessageTable messages_;
    std::optional<ReceptionHandler> reception_;
    PlayRemoteRegistration playRemote_; // after the handler: it ends first
};

} // namespace velmora
