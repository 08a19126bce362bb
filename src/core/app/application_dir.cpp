// Where the program keeps its files.
#include "core/app/application_dir.h"

#include <system_error>

namespace velmora {

namespace {

bool isSet(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

std::filesystem::path absoluteClean(const std::filesystem::path& dir) {
    std::error_code error;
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
        return absoluteClean(std::filesystem::path(homeVariable) / ".local/share/velmora");
    }
    return std::nullopt;
}

std::string applicationDirText(const std::filesystem::path& dir) {
    std::string text = dir.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

} // namespace velmora
