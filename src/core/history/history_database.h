// The station history database: velmora.db in the home, SQLite in WAL mode, its schema versioned
// by PRAGMA user_version and brought up to date from any earlier version when it opens.
#pragma once

#include "core/app/clock.h"
#include "core/history/history_records.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace velmora {

inline constexpr const char* kHistoryFileName = "velmora.db";
// The schema this program writes; a file of a newer one is left alone.
inline constexpr int kHistorySchemaVersion = 3;

// Why an operation on the database failed; the caller decides what goes on.
enum class HistoryFailure {
    None,
    Corrupt,     // SQLite reports the file damaged or not a database
    Full,        // the disk (or the database's size limit) is full
    ReadOnly,    // the home or the file cannot be written
    Locked,      // another program holds the database
    Unavailable, // anything else: the history cannot be used
};

struct HistoryResult {
    HistoryFailure failure = HistoryFailure::None;
    std::string error; // SQLite's words, empty when it worked

    bool ok() const { return failure == HistoryFailure::None; }
};

// The file set aside for a database found corrupt: "velmora.db.corrupt-2026-12-13", with
// "-2", "-3"... when that name is taken.
std::filesystem::path corruptAsideName(const std::filesystem::path& file, const LocalDateTime& now);

class HistoryDatabase;

struct HistoryOpening {
    std::unique_ptr<HistoryDatabase> database; // null: no history this run
    HistoryResult result;
    // A note for the user: why there is no history, or that a corrupt file went aside.
    std::string note;
    // The damaged file set aside, whose tables but not its traffic came over: the traffic, which
    // may be big, is for the history's thread to carry (HistoryDatabase::carryOver).
    std::optional<std::filesystem::path> setAside{};
};

// What carryOver copies: the tables start-up restores from, the traffic, or both.
enum class CarriedRecords { Tables, Traffic, All };

// Pruning: records older than `days` go, then, when the file uses more than `maxBytes`, the
// oldest traffic and positions until it uses at most nine tenths of it, so that a full history
// is not pruned again at every write.
struct RetentionLimits {
    int days = 30;
    long long maxBytes = 500LL * 1024 * 1024;
};

class HistoryDatabase {
public:
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Opens `file`, creating it and its schema when missing. A file SQLite reports as corrupt or
    // that misses a table is renamed aside (corruptAsideName, with its -wal and -shm files) and a
    // new one is made with the records of the old one that still read (but its traffic: see
    // HistoryOpening::setAside).
    // `maxPages`, when not 0, limits the file's size in pages (as a full disk would).
    [[nodiscard]] static HistoryOpening open(const std::filesystem::path& file,
                                             const LocalDateTime& now, long long maxPages = 0);

    // Renames a corrupt `file` aside (corruptAsideName) with its -wal and -shm files: the name it
    // went under, or nullopt when it could not be renamed. Close the database first.
    [[nodiscard]] static std::optional<std::filesystem::path>
    setAside(const std::filesystem::path& file, const LocalDateTime& now);
    // The note that says so (and that records of it were carried over).
    static std::string setAsideNote(const std::filesystem::path& file,
                                    const std::filesystem::path& aside, bool carried = false);

    // Stores the batch in one transaction: all of it or, on failure, none.
    [[nodiscard]] HistoryResult write(const HistoryBatch& batch);

    // The newest entries up to `limits`, as the tables held them when they were last written.
    [[nodiscard]] HistoryResult restore(const RestoreLimits& limits, RestoredHistory& restored);

    // Deletes what is older than the limits allow at `now`, and what is over the size cap. The
    // pages freed go back to the disk and the write-ahead log is emptied.
    [[nodiscard]] HistoryResult prune(long long now, const RetentionLimits& limits);
    // The size cap alone, as a write leaves the file: nothing to do while under it.
    [[nodiscard]] HistoryResult keepWithin(long long maxBytes);
    // From any thread: long work (pruning, giving pages back) ends at its next step, leaving the
    // file as consistent as after any transaction. Writes go on as before.
    void requestStop();
    bool stopRequested() const { return stop_; }

    // SQLite's quick check of every page of every table and index (about a second for 100 MB,
    // so it runs on the history's thread, where a stop cuts it short): Corrupt when it fails.
    [[nodiscard]] HistoryResult check();

    // Copies the records of the set-aside file `aside` that still read into this (new) history,
    // table by table: a table that fails to read, or that a stop cuts short, is left out. True
    // when any record came over.
    bool carryOver(const std::filesystem::path& aside, CarriedRecords which = CarriedRecords::All);

    // Every station kept, most recently heard first.
    [[nodiscard]] HistoryResult stations(std::vector<StoredStation>& out);
    // Every position kept of the station `key`, oldest first.
    [[nodiscard]] HistoryResult track(std::string_view key, std::vector<StoredPosition>& out);
    // The traffic from `from` to `to` (inclusive), oldest first.
    [[nodiscard]] HistoryResult traffic(long long from, long long to,
                                        std::vector<TrafficRecord>& out);

    // Bytes the file's used pages take (free pages not counted).
    [[nodiscard]] long long usedBytes();
    const std::filesystem::path& file() const { return file_; }
    int schemaVersion();

private:
    struct Statements;
    HistoryDatabase(sqlite3* db, std::filesystem::path file);
    HistoryResult prepare();
    HistoryResult writeAll(const HistoryBatch& batch);
    HistoryResult failure(int code) const;
    struct Rows;
    HistoryResult deleteAll(const Rows& rows);
    int deleteBatch(const Rows& rows, long long limit, bool& more);
    HistoryResult trimTo(long long bytes);
    HistoryResult releasePages();
    HistoryResult endLongWork(int code);
    static int onProgress(void* database);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::unique_ptr<Statements> statements_;
    std::atomic<bool> stop_{false};
    bool longWork_ = false; // on the connection's thread only: its statements may be cut short
};

} // namespace velmora
