// What the history benchmarks share: a fresh folder of their own, and a database opened in it.
#pragma once

#include "core/history/history_database.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace velmora {

// A new empty folder under the temporary one, named after the bench and this process.
inline std::filesystem::path historyBenchDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora-history-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::unique_ptr<HistoryDatabase> openHistoryOrThrow(const std::filesystem::path& file) {
    HistoryOpening opening = HistoryDatabase::open(file, {2026, 12, 13});
    if (!opening.database) {
        throw std::runtime_error(opening.note);
    }
    return std::move(opening.database);
}

} // namespace velmora
