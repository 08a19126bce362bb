// Where the program keeps its files (configuration, error log, routes): applicationDir.
#pragma once

#include "core/app/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// --home DIR, else $VELMORA_HOME, else $HOME/.local/share/velmora; absolute and without a trailing
// separator. Empty environment values count as unset. Nullopt when none of them is given.
std::optional<std::filesystem::path> resolveApplicationDir(const std::optional<std::string>& home,
                                                           const char* velmoraHomeVariable,
                                                           const char* homeVariable);

// Makes `home` (with its parents) when missing. Fails, with the system's reason alone ("Read-only
// file system"), when it cannot be made or no file can be made in it.
Result ensureHomeWritable(const std::filesystem::path& home);

// What start-up says, once, before it ends, when it cannot make its configuration file because
// `home` cannot be written for `reason`.
std::string homeNotWritableMessage(const std::filesystem::path& home, const std::string& reason);

// The holder's text: the directory without a trailing separator.
std::string applicationDirText(const std::filesystem::path& dir);

// The route directory "WayPoints" in `home`, found under any case of its name, else created.
// `wayPointDir` is the holder's text, ending in "/", also when the directory could not be
// created; `error` is then the note for the status line.
struct WayPointDirResult : Result {
    std::string wayPointDir;
};
WayPointDirResult ensureWayPointDir(const std::filesystem::path& home);

} // namespace velmora
