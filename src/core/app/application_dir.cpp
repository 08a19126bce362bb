// Where the program keeps its files.
#include "core/app/application_dir.h"

#include "core/app/file_names.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace velmora {

namespace {

// The name is looked up in any case and is used as written here when the directory must be made.
constexpr const char* kWayPointDirName = "WayPoints";

bool isSet(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

std::filesystem::path absoluteClean(const std::filesystem::path& dir) {
    std::error_code error;
    // If the absolute path cannot be formed, the given path is kept and only normalized lexically.
    std::filesystem::path full = std::filesystem::absolute(dir, error);
    if (error) {
        full = dir;
    }
    return full.lexically_normal();
}

} // namespace

std::optional<std::filesystem::path> resolveApplicationDir(const std::optional<std::string>& home,
                                                           const char* velmoraHomeVariable,
                                                           const char* homeVariable) {
    if (home && !home->empty()) {
        return absoluteClean(*home);
    }
    if (isSet(velmoraHomeVariable)) {
        return absoluteClean(velmoraHomeVariable);
    }
    if (isSet(homeVariable)) {
        // This is the fallback only when neither --home nor a non-empty $VELMORA_HOME is given.
        // For example, HOME=/home/u gives /home/u/.local/share/velmora.
        return absoluteClean(std::filesystem::path(homeVariable) / ".local/share/velmora");
    }
    return std::nullopt;
}

Result ensureHomeWritable(const std::filesystem::path& home) {
    std::error_code error;
    // A directory that already exists reports no error, so only a real failure ends here.
    std::filesystem::create_directories(home, error);
    if (error) {
        return Result::failure(error.message());
    }
    // Write permission lets files be made in the directory and search (execute) permission lets
    // them be reached, so both are required. The failure text is the system's message for errno.
    if (::access(home.c_str(), W_OK | X_OK) != 0) {
        return Result::failure(std::strerror(errno));
    }
    return {};
}

std::string homeNotWritableMessage(const std::filesystem::path& home, const std::string& reason) {
    return "Error: Cannot write in the home directory " + applicationDirText(home) + ": " + reason +
           "\rVelmora keeps its settings there: make it writable, or name another with --home DIR";
}

std::string applicationDirText(const std::filesystem::path& dir) {
    std::string text = dir.string();
    // Trailing slashes are removed, but a lone "/" is kept. For example, "/home/u//" becomes
    // "/home/u".
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

WayPointDirResult ensureWayPointDir(const std::filesystem::path& home) {
    const auto found = findFileNoCase(home, kWayPointDirName);
    std::error_code error;
    WayPointDirResult result;
    // An existing directory keeps the spelling found on disk, such as "waypoints/". A plain file
    // with that name falls through to the attempt to create it.
    if (found && std::filesystem::is_directory(*found, error)) {
        result.wayPointDir = applicationDirText(*found) + "/";
        return result;
    }
    const std::filesystem::path dir = home / kWayPointDirName;
    result.wayPointDir = applicationDirText(dir) + "/";
    // Creation can fail with an error, or report nothing made and no error. The second case is
    // reported as a file being in the way.
    if (!std::filesystem::create_directory(dir, error) || error) {
        const std::string reason = error ? error.message() : "a file is in the way";
        // Only the Result base is overwritten, so the wayPointDir set above is kept for the
        // caller.
        static_cast<Result&>(result) =
            Result::failure("Cannot create the route directory " + dir.string() + ": " + reason);
    }
    return result;
}

} // namespace velmora
