// File names matched without regard to case, as the program's files have always been found.
#pragma once

#include "core/app/ascii_text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The entry of `dir` whose name equals `name` in any case. When several do, the one spelled
// exactly as `name` wins, then the first in name order. Nullopt when none (or no such dir).
std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name);

// Whether `dir` holds a regular file ending in `extension` (as ".inf") in any case.
bool hasFileWithExtensionNoCase(const std::filesystem::path& dir, std::string_view extension);

// The names (without the directory) of the regular files of `dir` ending in `extension` in any
// case, in name order; empty when the directory cannot be listed.
std::vector<std::string> fileNamesWithExtensionNoCase(const std::filesystem::path& dir,
                                                      std::string_view extension);

} // namespace velmora
