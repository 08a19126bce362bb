// Retention: what is older than the days kept or over the size cap goes, in small batches that a
// stop cuts short, and the pages freed go back to the disk.
#include "core/history/history_database.h"
#include "core/history/history_sql.h"

#include <algorithm>
#include <string>

namespace velmora {

using history_detail::execute;
using history_detail::Statement;

namespace {

// Each batch is a transaction of its own: short enough that a stop never waits long for it and
// that the write-ahead log stays small however much goes.
constexpr long long kBatchRows = 2000;
// A guess at the size of a row in a batch over the cap that errs small: too many rows in a
// batch would take more than the cap asks, too few only take another batch.
constexpr long long kSmallRowBytes = 1024;
// Pages one step of the incremental vacuum gives back.
constexpr int kVacuumPages = 4096;

long long pragmaNumber(sqlite3* db, const char* sql) {
    Statement query;
    if (query.prepare(db, sql) != SQLITE_OK || query.step() != SQLITE_ROW) {
        return -1;
    }
    const long long value = query.integer(0);
    query.reset();
    return value;
}

// Marks the connection's statements as ones a stop may cut short, while it lives.
class LongWork {
public:
    explicit LongWork(bool& flag) : flag_(flag) { flag_ = true; }
    ~LongWork() { flag_ = false; }
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

private:
    bool& flag_;
};

} // namespace

// The rows of `table` that `selection` picks (a WHERE and an ORDER BY), by the columns of `key`.
struct HistoryDatabase::Rows {
    std::string table;
    std::string key;
    std::string selection;
};

int HistoryDatabase::deleteBatch(const Rows& rows, long long limit, bool& more) {
    const std::string sql = "DELETE FROM " + rows.table + " WHERE (" + rows.key + ") IN (SELECT " +
                            rows.key + " FROM " + rows.table + " " + rows.selection + " LIMIT " +
                            std::to_string(limit) + ")";
    const int code = execute(db_, sql.c_str());
    more = code == SQLITE_OK && sqlite3_changes(db_) == limit;
    return code;
}

HistoryResult HistoryDatabase::deleteAll(const Rows& rows) {
    for (bool more = true; more && !stop_;) {
        if (const int code = deleteBatch(rows, kBatchRows, more); code != SQLITE_OK) {
            return endLongWork(code);
        }
    }
    return {};
}

// The oldest traffic goes first, as the bulk and the least missed; positions only when no traffic
// is left.
HistoryResult HistoryDatabase::trimTo(long long bytes) {
    const Rows oldest[] = {
        {"traffic", "id", "ORDER BY time, id"},
        {"positions", "station_id, time, lat, lon", "ORDER BY time"},
    };
    for (const Rows& rows : oldest) {
        for (bool more = true; more && !stop_ && usedBytes() > bytes;) {
            // No more than the excess needs, so that a small history keeps what it can.
            const long long excess = (usedBytes() - bytes) / kSmallRowBytes + 1;
            if (const int code = deleteBatch(rows, std::min(excess, kBatchRows), more);
                code != SQLITE_OK) {
                return endLongWork(code);
            }
            more = more || sqlite3_changes(db_) > 0;
        }
    }
    return {};
}

// An older file frees its pages only once a VACUUM has turned its auto-vacuum on; from then on
// the free pages go back in steps.
HistoryResult HistoryDatabase::releasePages() {
    int code = SQLITE_OK;
    if (pragmaNumber(db_, "PRAGMA auto_vacuum") == 0) {
        code = execute(db_, "PRAGMA auto_vacuum=INCREMENTAL");
        if (code == SQLITE_OK && !stop_) {
            code = execute(db_, "VACUUM");
        }
    }
    const std::string step = "PRAGMA incremental_vacuum(" + std::to_string(kVacuumPages) + ")";
    while (code == SQLITE_OK && !stop_ && pragmaNumber(db_, "PRAGMA freelist_count") > 0 &&
           pragmaNumber(db_, "PRAGMA auto_vacuum") == 2) {
        code = execute(db_, step.c_str());
    }
    if (code == SQLITE_OK) {
        code = execute(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    return code == SQLITE_OK ? HistoryResult{} : endLongWork(code);
}

// A stop that cut a statement short is no failure: the statement left nothing behind.
HistoryResult HistoryDatabase::endLongWork(int code) {
    if (stop_ && (code & 0xFF) == SQLITE_INTERRUPT) {
        return {};
    }
    return failure(code);
}

HistoryResult HistoryDatabase::prune(long long now, const RetentionLimits& limits) {
    const LongWork work(longWork_);
    const std::string cutoff = std::to_string(now - static_cast<long long>(limits.days) * 86400);
    const Rows aged[] = {
        {"traffic", "id", "WHERE time < " + cutoff},
        {"positions", "station_id, time, lat, lon", "WHERE time < " + cutoff},
        {"messages", "id", "WHERE time < " + cutoff},
        {"stations", "id", "WHERE heard_at < " + cutoff},
    };
    for (const Rows& rows : aged) {
        if (HistoryResult result = deleteAll(rows); !result.ok()) {
            return result;
        }
    }
    if (usedBytes() > limits.maxBytes) {
        if (HistoryResult result = trimTo(limits.maxBytes / 10 * 9); !result.ok()) {
            return result;
        }
    }
    return releasePages();
}

HistoryResult HistoryDatabase::check() {
    const LongWork work(longWork_);
    Statement query;
    int code = query.prepare(db_, "PRAGMA quick_check(1)");
    if (code == SQLITE_OK && (code = query.step()) == SQLITE_ROW) {
        const std::string verdict = query.text(0);
        query.reset();
        return verdict == "ok" ? HistoryResult{}
                               : HistoryResult{HistoryFailure::Corrupt, "damaged: " + verdict};
    }
    return endLongWork(code);
}

HistoryResult HistoryDatabase::keepWithin(long long maxBytes) {
    if (usedBytes() <= maxBytes) {
        return {};
    }
    const LongWork work(longWork_);
    if (HistoryResult result = trimTo(maxBytes / 10 * 9); !result.ok()) {
        return result;
    }
    return releasePages();
}

} // namespace velmora
