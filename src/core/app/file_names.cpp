// File names matched without regard to case.
#include "core/app/file_names.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace velmora {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Every entry name of `dir`; empty when it cannot be listed.
std::vector<std::string> entryNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name) {
    std::optional<std::string> found;
    for (const std::string& entry : entryNames(dir)) {
        if (entry == name) {
            return dir / entry;
        }
        if (!found && equalsNoCase(entry, name)) {
            found = entry;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return dir / *found;
}

bool hasFileWithExtensionNoCase(const std::filesystem::path& dir, std::string_view extension) {
    for (const std::string& entry : entryNames(dir)) {
        const std::string_view name(entry);
        if (name.size() >= extension.size() &&
            equalsNoCase(name.substr(name.size() - extension.size()), extension)) {
            std::error_code error;
            if (std::filesystem::is_regular_file(dir / entry, error)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace velmora
