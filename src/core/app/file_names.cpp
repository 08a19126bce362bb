// File names matched without regard to case.
#include "core/app/file_names.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace velmora {

namespace {

// Every entry name of `dir`; empty when it cannot be listed.
std::vector<std::string> entryNames(const std::filesystem::path& dir) {
    // Names are gathered in the order the directory lists them and sorted below, so callers see a
    // fixed name order whatever that listing order is.
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    // An error from opening the directory or from stepping to the next entry ends the loop; the
    // names read before the error are kept, not discarded.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // The sort compares bytes, so upper-case letters come before lower-case ones: "VELMORA.ERR"
    // sorts ahead of "velmora.err".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name) {
    std::optional<std::string> found;
    for (const std::string& entry : entryNames(dir)) {
        // An exact spelling returns at once, even when a match in another case came earlier in
        // name order.
        if (entry == name) {
            return dir / entry;
        }
        // Only the first match in another case is kept; later ones are ignored.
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
    return !fileNamesWithExtensionNoCase(dir, extension).empty();
}

std::vector<std::string> fileNamesWithExtensionNoCase(const std::filesystem::path& dir,
                                                      std::string_view extension) {
    std::vector<std::string> names;
    for (std::string& entry : entryNames(dir)) {
        std::error_code error;
        // is_regular_file follows symbolic links, so a link to a regular file counts. An entry
        // that cannot be examined reports an error and counts as no match.
        if (endsWithNoCase(entry, extension) &&
            std::filesystem::is_regular_file(dir / entry, error)) {
            names.push_back(std::move(entry));
        }
    }
    return names;
}

} // namespace velmora
