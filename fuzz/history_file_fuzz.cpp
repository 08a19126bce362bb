// Fuzzes opening a history file of any bytes: the program either reads it (restore and the
// conversations rebuilt from it, the check, retention, the exports' lookups) or sets it aside as
// damaged and starts a new one, carries what reads of a damaged file into a new one, and never
// crashes. The bytes also go through the traffic's cut of a frame's text. An input whose first
// byte is odd gets SQLite's file header, so that the fuzzer reaches SQLite's reading of damaged
// pages and not only the header check.
#include "core/history/history_database.h"
#include "core/history/history_recorder.h"
#include "core/history/history_restore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class HistoryFuzzClock : public velmora::Clock {
public:
    velmora::LocalDateTime now() const override { return {2026, 12, 13}; }
};

// A folder of this process's own, removed when the run ends.
class WorkDir {
public:
    WorkDir()
        : path_(std::filesystem::temp_directory_path() /
                ("velmora-history-fuzz-" + std::to_string(::getpid()))) {}
    ~WorkDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& workDir() {
    static const WorkDir dir;
    return dir.path();
}

// The file, as damaged as it may be, read into a new history as a set-aside file is.
void carryOverInto(const std::filesystem::path& damaged, const std::filesystem::path& fresh) {
    velmora::HistoryOpening opening = velmora::HistoryDatabase::open(fresh, {2026, 12, 13});
    if (opening.database == nullptr) {
        return;
    }
    (void)opening.database->carryOver(damaged);
    velmora::RestoredHistory restored;
    (void)opening.database->restore({}, restored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && (bytes[0] & 1) != 0) {
        static constexpr char kHeader[] = "SQLite format 3";
        bytes.replace(0, std::min<std::size_t>(bytes.size(), sizeof kHeader),
                      std::string(kHeader, sizeof kHeader));
    }
    std::error_code error;
    std::filesystem::remove_all(workDir(), error);
    std::filesystem::create_directories(workDir());
    const auto file = workDir() / velmora::kHistoryFileName;
    std::ofstream(file, std::ios::binary) << bytes;

    velmora::HistoryOpening opening = velmora::HistoryDatabase::open(file, {2026, 12, 13});
    if (opening.database == nullptr) {
        if (opening.note.empty()) {
            std::abort(); // no history without saying why
        }
        return 0;
    }
    velmora::HistoryDatabase& db = *opening.database;
    velmora::RestoredHistory restored;
    (void)db.restore({}, restored);
    const HistoryFuzzClock clock;
    velmora::Conversations book(clock, 5);
    velmora::restoreConversations(
        restored, {restored.sentMessages.begin(), restored.sentMessages.end()}, "N0CALL-9", book);
    std::vector<velmora::StoredStation> stations;
    (void)db.stations(stations);
    std::vector<velmora::StoredPosition> track;
    (void)db.track("AB1CD-9", track);
    std::vector<velmora::TrafficRecord> traffic;
    (void)db.traffic(0, 1LL << 40, traffic);
    (void)db.check();
    (void)db.prune(1LL << 31, {30, 1 << 20});
    velmora::HistoryBatch batch;
    batch.stations.push_back({"AB1CD-9", 0, 1, {}});
    batch.traffic.push_back({1, velmora::TrafficDirection::Received, 0, "x"});
    (void)db.write(batch);
    (void)db.keepWithin(1 << 16);
    opening.database.reset();
    carryOverInto(file, workDir() / "carried.db");
    (void)velmora::keptTrafficText(bytes);
    return 0;
}
