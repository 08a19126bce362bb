// The station history database: opening (and setting aside a corrupt file), writing batches,
// restoring the tables, retention and the lookups of the exports.
#include "core/history/history_database.h"

#include "core/app/ascii_text.h"
#include "core/history/history_schema.h"
#include "core/history/history_sql.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>
#include <unordered_map>

namespace velmora {

using history_detail::execute;
using history_detail::failureOf;
using history_detail::hasForeignHeader;
using history_detail::resultOf;
using history_detail::Statement;

namespace {

// Name of the one counters row that writeAll sets from a batch's next message number and restore
// reads back; both use this same text, so the number is kept from one run to the next.
constexpr const char* kNextNumberCounter = "next_message_number";
// Another program holding the file is a lock that does not pass; the writer must not wait.
constexpr int kBusyMilliseconds = 100;
// A stop is looked at every this many steps of SQLite's machine (well under a millisecond).
constexpr int kProgressSteps = 1000;
// The write-ahead log is cut back to this after it grew for a big transaction.
constexpr long long kWalLimitBytes = 4LL * 1024 * 1024;
// The tables every version of the schema has; a file without one of them is damaged.
constexpr const char* kTables[] = {"stations",      "positions", "messages",
                                   "sent_messages", "counters",  "traffic"};

// Joins with '\n' between lines and none at the end: {"a","b"} gives "a\nb" and an empty list
// gives "". The address comparison picks out the first element, so a line equal to the first is
// still separated.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (&line != &lines.front()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

// Inverse of joinLines: "a\nb" gives {"a","b"} and "a\n" gives {"a",""}. Empty text gives no lines
// rather than one empty line, so an empty detail list reads back as it was stored.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The text stored in traffic.direction. Received, and any value the switch does not name, falls
// through to "RX".
const char* directionText(TrafficDirection direction) {
    switch (direction) {
    case TrafficDirection::Sent:
        return "TX";
    case TrafficDirection::Internet:
        return "IS";
    case TrafficDirection::Received:
        break;
    }
    return "RX";
}

// Reads directionText's codes back; any text other than "TX" or "IS", empty or unknown, becomes
// Received.
TrafficDirection directionOf(const std::string& text) {
    if (text == "TX") {
        return TrafficDirection::Sent;
    }
    return text == "IS" ? TrafficDirection::Internet : TrafficDirection::Received;
}

// Maps the integer stored in sent_messages.state back to a SendState; 0 and any value outside 1 to
// 4 become WaitingForLink, so an unexpected number still gives a defined state.
SendState sendStateOf(long long value) {
    switch (value) {
    case 1:
        return SendState::Sent;
    case 2:
        return SendState::Acknowledged;
    case 3:
        return SendState::Rejected;
    case 4:
        return SendState::Failed;
    default:
        return SendState::WaitingForLink;
    }
}

std::string dateText(const LocalDateTime& now) {
    char text[32];
    // The remainders keep each field within its width, so "YYYY-MM-DD" is at most 10 characters
    // and always fits the 32-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year % 10000, now.month % 100,
                  now.day % 100);
    return text;
}

// symlink_status does not follow links, so a dangling link still counts as taken; a status error
// reads as a free name.
bool pathTaken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Rename errors are ignored: a -wal or -shm file that cannot move stays where it is.
void renameIfThere(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (pathTaken(from)) {
        std::filesystem::rename(from, to, error);
    }
}

// Appends to the whole name rather than replacing an extension: "velmora.db" with "-wal" gives
// "velmora.db-wal", the name of SQLite's log beside the database.
std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    return file.string() + suffix;
}

// The columns of a station as the statements below read them, from `first` on.
StoredStation readStation(const Statement& row, int first) {
    StoredStation station;
    station.key = row.text(first);
    // A negative slot is read as 0. Below, frames is clamped to 1..0xFFFFFFFF, so a stored 0 or
    // negative count reads as 1 and one too big for uint32_t as the maximum.
    station.slot = static_cast<std::size_t>(std::max(0LL, row.integer(first + 1)));
    station.heardAt = row.integer(first + 2);
    StationRecord& record = station.record;
    record.callsign = row.text(first + 3);
    record.Lat = row.text(first + 4);
    record.Lon = row.text(first + 5);
    record.status = row.text(first + 6);
    record.path = row.text(first + 7);
    record.comment = row.text(first + 8);
    StationFacts& facts = record.facts;
    facts.symbol = row.text(first + 9);
    // A NULL course or speed leaves the optional motion field empty; writeAll stores an empty one
    // as NULL, so an unknown value stays unknown after a restart.
    if (!row.isNull(first + 10)) {
        facts.motion.courseDegrees = static_cast<int>(row.integer(first + 10));
    }
    if (!row.isNull(first + 11)) {
        facts.motion.speedKnots = row.real(first + 11);
    }
    // The details column holds the detail lines joined by newlines, as writeAll stores them with
    // joinLines.
    facts.detailLines = splitLines(row.text(first + 12));
    facts.commentText = row.text(first + 13);
    station.frames =
        static_cast<std::uint32_t>(std::clamp(row.integer(first + 14), 1LL, 0xFFFFFFFFLL));
    return station;
}

// The column order readStation expects from its `first` column on; restore puts id in front and
// reads from 1, stations reads from 0.
constexpr const char* kStationColumns =
    "key, slot, heard_at, callsign, lat, lon, status, path, "
    "comment, symbol, course, speed, details, comment_text, frames";

} // namespace

// Prepared once by prepare() and reused by every write; each statement is bound, stepped and reset
// for each row.
struct HistoryDatabase::Statements {
    Statement upsertStation;
    Statement stationId;
    Statement insertPosition;
    Statement insertMessage;
    Statement upsertSent;
    Statement setCounter;
    Statement insertTraffic;
};

// Tries the dated name, then base-2, base-3 and so on until pathTaken finds a free one, so an
// earlier aside file of the same day is never overwritten.
std::filesystem::path corruptAsideName(const std::filesystem::path& file,
                                       const LocalDateTime& now) {
    const std::string base = file.string() + ".corrupt-" + dateText(now);
    std::filesystem::path name = base;
    for (int n = 2; pathTaken(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// The progress handler gets `this` as its argument, so it may only run while this object lives;
// the destructor closes the connection itself.
HistoryDatabase::HistoryDatabase(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)), statements_(std::make_unique<Statements>()) {
    sqlite3_progress_handler(db_, kProgressSteps, &HistoryDatabase::onProgress, this);
}

// A nonzero return makes SQLite interrupt the running statement. Only while longWork_ is set does
// a request cut anything short, so ordinary writes run to the end even after requestStop.
int HistoryDatabase::onProgress(void* database) {
    const auto* self = static_cast<const HistoryDatabase*>(database);
    return self->longWork_ && self->stop_ ? 1 : 0;
}

void HistoryDatabase::requestStop() {
    stop_ = true;
}

// The statements are finalized first: with statements still open, sqlite3_close_v2 would only mark
// the connection to be closed later.
HistoryDatabase::~HistoryDatabase() {
    statements_.reset();
    sqlite3_close_v2(db_);
}

namespace {

// The connection's settings and schema; SQLite's code of the first step that fails.
int setUp(sqlite3* db, long long maxPages) {
    // A lock held elsewhere is waited on for at most 100 ms before the call fails as busy. Errors
    // then come with SQLite's extended result codes rather than only the primary ones.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    sqlite3_extended_result_codes(db, 1);
    // One program at a time: a second one finds the file locked and goes on without history.
    int code = execute(db, "PRAGMA locking_mode=EXCLUSIVE");
    if (code == SQLITE_OK) {
        // Only a new file takes it here, before its first page is written; an older one gets
        // it from a VACUUM at its next prune.
        code = execute(db, "PRAGMA auto_vacuum=INCREMENTAL");
    }
    if (code == SQLITE_OK) {
        // The first read of the file: a file that is no database fails here.
        code = execute(db, "PRAGMA journal_mode=WAL");
    }
    if (code == SQLITE_OK) {
        code = execute(db, "PRAGMA synchronous=NORMAL");
    }
    if (code == SQLITE_OK) {
        // After a checkpoint SQLite truncates the -wal file to at most this size instead of
        // leaving it at its largest.
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kWalLimitBytes);
        code = execute(db, limit.c_str());
    }
    // With 0 no page limit is set. With a limit, a write that needs a page past it fails as a full
    // disk would.
    if (code == SQLITE_OK && maxPages > 0) {
        const std::string limit = "PRAGMA max_page_count=" + std::to_string(maxPages);
        code = execute(db, limit.c_str());
    }
    return code;
}

// Writes `version` only on success; on any failure it keeps the caller's value and the code is
// returned.
int readUserVersion(sqlite3* db, int& version) {
    Statement query;
    int code = query.prepare(db, "PRAGMA user_version");
    if (code != SQLITE_OK) {
        return code;
    }
    code = query.step();
    if (code == SQLITE_ROW) {
        version = static_cast<int>(query.integer(0));
        query.reset();
        return SQLITE_OK;
    }
    return code;
}

// A file without one of the tables every version has is damaged, though the rest may read.
int checkTables(sqlite3* db) {
    for (const char* table : kTables) {
        // LIMIT 0 makes preparing enough: compiling fails when the table is missing, and no row of
        // it is read. The name is quoted as an identifier.
        const std::string sql = std::string("SELECT 1 FROM \"") + table + "\" LIMIT 0";
        if (Statement query; query.prepare(db, sql.c_str()) != SQLITE_OK) {
            return SQLITE_CORRUPT;
        }
    }
    return SQLITE_OK;
}

// The handle and the first failing code. sqlite3_open_v2 may hand back a handle even when it
// fails, so callers close db whatever the code; it is null when the header check refused the file.
struct Connection {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
};

// Each step runs only while the code is still SQLITE_OK: settings, then the stored version, then
// migration only for a version this program knows, then the table check on the migrated file.
Connection connect(const std::filesystem::path& file, long long maxPages) {
    Connection connection;
    // A file with a foreign header is reported as not a database before SQLite opens it, so
    // nothing is written to it.
    if (hasForeignHeader(file)) {
        connection.code = SQLITE_NOTADB;
        return connection;
    }
    connection.code = sqlite3_open_v2(file.c_str(), &connection.db,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    int version = 0;
    if (connection.code == SQLITE_OK) {
        connection.code = setUp(connection.db, maxPages);
    }
    if (connection.code == SQLITE_OK) {
        connection.code = readUserVersion(connection.db, version);
    }
    if (connection.code == SQLITE_OK && version > kHistorySchemaVersion) {
        connection.code = SQLITE_MISMATCH; // a newer program's file: left as it is
    }
    if (connection.code == SQLITE_OK) {
        connection.code = history_detail::migrate(connection.db, version);
    }
    if (connection.code == SQLITE_OK) {
        connection.code = checkTables(connection.db);
    }
    return connection;
}

// Locked, ReadOnly and Full get plain wording; every other failure carries SQLite's message.
std::string unavailableNote(const HistoryResult& result, const std::filesystem::path& file) {
    switch (result.failure) {
    case HistoryFailure::Locked:
        return "History off: " + file.string() + " is in use by another program";
    case HistoryFailure::ReadOnly:
        return "History off: " + file.string() + " cannot be written (" + result.error + ")";
    case HistoryFailure::Full:
        return "History off: the disk is full (" + file.string() + ")";
    default:
        return "History off: " + file.string() + ": " + result.error;
    }
}

} // namespace

// A Corrupt result on the first try sets the file aside and connects once more to a fresh file; a
// failure of that second try is handled by the checks below. A newer schema or any other failure
// returns no database, and a database is handed out only after prepare succeeds.
HistoryOpening HistoryDatabase::open(const std::filesystem::path& file, const LocalDateTime& now,
                                     long long maxPages) {
    HistoryOpening opening;
    std::optional<std::filesystem::path> carried;
    Connection connection = connect(file, maxPages);
    if (failureOf(connection.code) == HistoryFailure::Corrupt) {
        sqlite3_close_v2(connection.db);
        const auto aside = setAside(file, now);
        if (!aside) {
            // The damaged file still holds the name, so no new file can be made and there is no
            // history this run.
            opening.result = {HistoryFailure::ReadOnly, "cannot rename the damaged file"};
            opening.note = unavailableNote(opening.result, file);
            return opening;
        }
        opening.note = setAsideNote(file, *aside);
        connection = connect(file, maxPages);
        carried = *aside;
    }
    if (connection.code == SQLITE_MISMATCH) {
        sqlite3_close_v2(connection.db);
        opening.result = {HistoryFailure::Unavailable, "made by a newer version of the program"};
        opening.note = unavailableNote(opening.result, file);
        return opening;
    }
    if (connection.code != SQLITE_OK) {
        // resultOf reads the message from the connection, so it runs before the close.
        opening.result = resultOf(connection.db, connection.code);
        sqlite3_close_v2(connection.db);
        opening.note = unavailableNote(opening.result, file);
        return opening;
    }
    // From here the object owns db: returning without moving it out closes the connection through
    // the destructor.
    std::unique_ptr<HistoryDatabase> database(new HistoryDatabase(connection.db, file));
    // Only the tables come over here; the traffic is left for carryOver on the history's thread.
    // The note mentions carried records only when at least one came over.
    if (carried && database->carryOver(*carried, CarriedRecords::Tables)) {
        opening.note = setAsideNote(file, *carried, true);
    }
    // Set before prepare, so even when prepare fails the caller learns where the damaged file
    // went.
    opening.setAside = carried;
    opening.result = database->prepare();
    if (!opening.result.ok()) {
        opening.note = unavailableNote(opening.result, file);
        return opening;
    }
    opening.database = std::move(database);
    return opening;
}

std::optional<std::filesystem::path> HistoryDatabase::setAside(const std::filesystem::path& file,
                                                               const LocalDateTime& now) {
    // The main file moves first; only when that works are its -wal and -shm moved, so the new file
    // made under the old name does not find the damaged log beside it.
    const std::filesystem::path aside = corruptAsideName(file, now);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        return std::nullopt;
    }
    renameIfThere(withSuffix(file, "-wal"), withSuffix(aside, "-wal"));
    renameIfThere(withSuffix(file, "-shm"), withSuffix(aside, "-shm"));
    return aside;
}

// The note names only the files, not their directories.
std::string HistoryDatabase::setAsideNote(const std::filesystem::path& file,
                                          const std::filesystem::path& aside, bool carried) {
    return "History: " + file.filename().string() + " was damaged; it was set aside as " +
           aside.filename().string() + " and a new history started" +
           (carried ? " with the records that still read" : "");
}

// resultOf is given the connection too, so the message comes from db_'s last error.
HistoryResult HistoryDatabase::failure(int code) const {
    return resultOf(db_, code);
}

// Stops at the first statement that fails to prepare. The station upsert ends in RETURNING id, so
// its step yields the id whether the key was new or updated. INSERT OR IGNORE drops a position the
// table's constraints reject without failing the batch, and a sent message is keyed by time,
// addressee and number, so writing it again updates its state, tries and due time.
HistoryResult HistoryDatabase::prepare() {
    Statements& s = *statements_;
    const std::pair<Statement*, const char*> all[] = {
        {&s.upsertStation,
         "INSERT INTO stations(key, slot, heard_at, callsign, lat, lon, status, path, comment, "
         "symbol, course, speed, details, comment_text, frames) VALUES(?1, ?2, ?3, ?4, ?5, ?6, "
         "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15) ON CONFLICT(key) DO UPDATE SET slot = ?2, "
         "heard_at = ?3, callsign = ?4, lat = ?5, lon = ?6, status = ?7, path = ?8, comment = ?9, "
         "symbol = ?10, course = ?11, speed = ?12, details = ?13, comment_text = ?14, "
         "frames = ?15 RETURNING id"},
        {&s.stationId, "SELECT id FROM stations WHERE key = ?1"},
        {&s.insertPosition, "INSERT OR IGNORE INTO positions(station_id, time, lat, lon, via, "
                            "internet) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"},
        {&s.insertMessage, "INSERT INTO messages(time, sender, addressee, text, number) "
                           "VALUES(?1, ?2, ?3, ?4, ?5)"},
        {&s.upsertSent,
         "INSERT INTO sent_messages(time, addressee, number, text, frame, state, tries, due_at, "
         "wait_note) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT(time, addressee, "
         "number) DO UPDATE SET text = ?4, frame = ?5, state = ?6, tries = ?7, due_at = ?8, "
         "wait_note = ?9"},
        {&s.setCounter, "INSERT INTO counters(name, value) VALUES(?1, ?2) ON CONFLICT(name) DO "
                        "UPDATE SET value = ?2"},
        {&s.insertTraffic,
         "INSERT INTO traffic(time, direction, port, bytes) VALUES(?1, ?2, ?3, ?4)"},
    };
    for (const auto& [statement, sql] : all) {
        if (const int code = statement->prepare(db_, sql); code != SQLITE_OK) {
            return failure(code);
        }
    }
    return {};
}

HistoryResult HistoryDatabase::write(const HistoryBatch& batch) {
    // An empty batch opens no transaction and always succeeds.
    if (batch.empty()) {
        return {};
    }
    // IMMEDIATE takes the write lock at the start, so a lock conflict shows here before any row is
    // written.
    if (const int code = execute(db_, "BEGIN IMMEDIATE"); code != SQLITE_OK) {
        return failure(code);
    }
    HistoryResult result = writeAll(batch);
    if (result.ok()) {
        if (const int code = execute(db_, "COMMIT"); code != SQLITE_OK) {
            result = failure(code);
        }
    }
    // Rolls back only while a transaction is still open: sqlite3_get_autocommit is nonzero when
    // SQLite has already ended it after an error, and a ROLLBACK then would fail.
    if (!result.ok() && !sqlite3_get_autocommit(db_)) {
        execute(db_, "ROLLBACK");
    }
    return result;
}

// Stations go first so positions of the same batch find their row ids in `ids` without a query; a
// key upserted twice in a batch keeps the id of its last upsert.
HistoryResult HistoryDatabase::writeAll(const HistoryBatch& batch) {
    Statements& s = *statements_;
    std::unordered_map<std::string, long long> ids;
    for (const StoredStation& station : batch.stations) {
        Statement& st = s.upsertStation;
        const StationRecord& r = station.record;
        st.bind(1, station.key);
        st.bind(2, static_cast<long long>(station.slot));
        st.bind(3, station.heardAt);
        st.bind(4, r.callsign);
        st.bind(5, r.Lat);
        st.bind(6, r.Lon);
        st.bind(7, r.status);
        st.bind(8, r.path);
        st.bind(9, r.comment);
        const StationFacts& facts = r.facts;
        const Motion& motion = facts.motion;
        st.bind(10, facts.symbol);
        motion.courseDegrees ? st.bind(11, static_cast<long long>(*motion.courseDegrees))
                             : st.bindNull(11);
        motion.speedKnots ? st.bind(12, *motion.speedKnots) : st.bindNull(12);
        st.bind(13, joinLines(facts.detailLines));
        st.bind(14, facts.commentText);
        st.bind(15, static_cast<long long>(station.frames));
        const int code = st.step();
        if (code != SQLITE_ROW) {
            return failure(code);
        }
        ids[station.key] = st.integer(0);
        st.reset();
    }
    for (const StoredPosition& position : batch.positions) {
        // A position whose station is not in this batch is looked up by key once and cached; three
        // positions of a station stored earlier cost one lookup.
        auto id = ids.find(position.key);
        if (id == ids.end()) {
            s.stationId.bind(1, position.key);
            const int code = s.stationId.step();
            if (code == SQLITE_DONE) {
                continue; // a place of a station never stored: nothing to hang it on
            }
            if (code != SQLITE_ROW) {
                return failure(code);
            }
            id = ids.emplace(position.key, s.stationId.integer(0)).first;
            s.stationId.reset();
        }
        Statement& st = s.insertPosition;
        st.bind(1, id->second);
        st.bind(2, position.point.time);
        st.bind(3, position.point.latitude);
        st.bind(4, position.point.longitude);
        st.bind(5, position.via);
        // Stored as 1 for Internet and 0 for Radio; track reads any nonzero value as Internet.
        st.bind(6, position.through == HeardThrough::Internet ? 1LL : 0LL);
        if (const int code = st.step(); code != SQLITE_DONE) {
            return failure(code);
        }
        st.reset();
    }
    for (const StoredMessage& message : batch.messages) {
        Statement& st = s.insertMessage;
        st.bind(1, message.time);
        st.bind(2, message.record.from);
        st.bind(3, message.record.to);
        st.bind(4, message.record.message);
        st.bind(5, message.record.number);
        if (const int code = st.step(); code != SQLITE_DONE) {
            return failure(code);
        }
        st.reset();
    }
    for (const OutgoingMessage& message : batch.sentMessages) {
        Statement& st = s.upsertSent;
        st.bind(1, message.time);
        st.bind(2, message.addressee);
        st.bind(3, static_cast<long long>(message.number));
        st.bind(4, message.text);
        st.bind(5, message.frame);
        st.bind(6, static_cast<long long>(message.state));
        st.bind(7, static_cast<long long>(message.tries));
        st.bind(8, message.dueAt);
        st.bind(9, message.waitNote);
        if (const int code = st.step(); code != SQLITE_DONE) {
            return failure(code);
        }
        st.reset();
    }
    // The counter is written only when the batch carries a value; otherwise the stored number
    // stays as it was.
    if (batch.nextMessageNumber) {
        Statement& st = s.setCounter;
        st.bind(1, std::string_view(kNextNumberCounter));
        st.bind(2, static_cast<long long>(*batch.nextMessageNumber));
        if (const int code = st.step(); code != SQLITE_DONE) {
            return failure(code);
        }
        st.reset();
    }
    for (const TrafficRecord& frame : batch.traffic) {
        Statement& st = s.insertTraffic;
        st.bind(1, frame.time);
        // The direction goes in as directionText's code, which traffic() maps back with
        // directionOf.
        st.bind(2, std::string_view(directionText(frame.direction)));
        st.bind(3, static_cast<long long>(frame.port));
        st.bindBytes(4, frame.bytes);
        if (const int code = st.step(); code != SQLITE_DONE) {
            return failure(code);
        }
        st.reset();
    }
    return {};
}

namespace {

// For each slot the station that held it last, in slot order, from the newest `limit` stations.
std::vector<StoredStation> tableStations(std::vector<StoredStation> newest, std::size_t slots) {
    // The input is newest first, so the first station seen for a slot is already the newest; `<`
    // replaces it only with a strictly later heardAt, so on a tie the first stays. Example: A in
    // slot 3 heard at 200 and B in slot 3 at 100 give A. Slots at or past `slots` are dropped.
    std::map<std::size_t, StoredStation> bySlot;
    for (StoredStation& station : newest) {
        if (station.slot >= slots) {
            continue;
        }
        auto [it, added] = bySlot.try_emplace(station.slot, station);
        if (!added && it->second.heardAt < station.heardAt) {
            it->second = std::move(station);
        }
    }
    std::vector<StoredStation> table;
    table.reserve(bySlot.size());
    for (auto& entry : bySlot) {
        table.push_back(std::move(entry.second));
    }
    return table;
}

} // namespace

// The one Statement is prepared again for each section in turn: stations, their tracks, messages,
// sent messages, then the counter. A failing step returns with `restored` holding what was read so
// far.
HistoryResult HistoryDatabase::restore(const RestoreLimits& limits, RestoredHistory& restored) {
    restored = {};
    Statement query;
    const std::string stationSql = std::string("SELECT id, ") + kStationColumns +
                                   " FROM stations ORDER BY heard_at DESC, id DESC LIMIT ?1";
    if (const int code = query.prepare(db_, stationSql.c_str()); code != SQLITE_OK) {
        return failure(code);
    }
    // limits.stations is both how many stations are read and how many slots tableStations keeps.
    query.bind(1, static_cast<long long>(limits.stations));
    std::vector<StoredStation> newest;
    std::unordered_map<std::string, long long> ids;
    int code = SQLITE_OK;
    while ((code = query.step()) == SQLITE_ROW) {
        newest.push_back(readStation(query, 1));
        ids[newest.back().key] = query.integer(0);
    }
    if (code != SQLITE_DONE) {
        return failure(code);
    }

    if (code = query.prepare(db_, "SELECT time, lat, lon FROM positions WHERE station_id = ?1 "
                                  "ORDER BY time DESC LIMIT ?2");
        code != SQLITE_OK) {
        return failure(code);
    }
    for (StoredStation& station : tableStations(std::move(newest), limits.stations)) {
        RestoredStation entry{std::move(station), {}};
        // Every station in the table came from `newest`, so its key is already in `ids`.
        query.bind(1, ids[entry.station.key]);
        query.bind(2, static_cast<long long>(limits.trackPoints));
        while ((code = query.step()) == SQLITE_ROW) {
            entry.track.push_back({query.real(1), query.real(2), query.integer(0)});
        }
        if (code != SQLITE_DONE) {
            return failure(code);
        }
        // The query gives the newest trackPoints points; reversing makes the track oldest first.
        // Example: trackPoints 2 and points at 10, 20 and 30 give 20 then 30.
        std::reverse(entry.track.begin(), entry.track.end());
        restored.stations.push_back(std::move(entry));
    }

    if (code = query.prepare(db_, "SELECT sender, addressee, text, number, time FROM messages "
                                  "ORDER BY id DESC LIMIT ?1");
        code != SQLITE_OK) {
        return failure(code);
    }
    query.bind(1, static_cast<long long>(limits.messages));
    while ((code = query.step()) == SQLITE_ROW) {
        // messages and messageTimes are filled together, so index i of one belongs with index i of
        // the other; both are reversed to oldest first.
        restored.messages.push_back({query.text(0), query.text(1), query.text(2), query.text(3)});
        restored.messageTimes.push_back(query.integer(4));
    }
    if (code != SQLITE_DONE) {
        return failure(code);
    }
    std::reverse(restored.messages.begin(), restored.messages.end());
    std::reverse(restored.messageTimes.begin(), restored.messageTimes.end());

    if (code = query.prepare(db_, "SELECT time, addressee, number, text, frame, state, tries, "
                                  "due_at, wait_note FROM sent_messages ORDER BY id DESC LIMIT ?1");
        code != SQLITE_OK) {
        return failure(code);
    }
    query.bind(1, static_cast<long long>(limits.sentMessages));
    while ((code = query.step()) == SQLITE_ROW) {
        OutgoingMessage message;
        message.time = query.text(0);
        message.addressee = query.text(1);
        message.number = static_cast<int>(query.integer(2));
        message.text = query.text(3);
        message.frame = query.text(4);
        message.state = sendStateOf(query.integer(5));
        message.tries = static_cast<int>(query.integer(6));
        message.dueAt = query.integer(7);
        message.waitNote = query.text(8);
        restored.sentMessages.push_back(std::move(message));
    }
    if (code != SQLITE_DONE) {
        return failure(code);
    }
    std::reverse(restored.sentMessages.begin(), restored.sentMessages.end());

    if (code = query.prepare(db_, "SELECT value FROM counters WHERE name = ?1");
        code != SQLITE_OK) {
        return failure(code);
    }
    query.bind(1, std::string_view(kNextNumberCounter));
    // Without a counter row nextMessageNumber keeps the value restored = {} gave it.
    if (code = query.step(); code == SQLITE_ROW) {
        restored.nextMessageNumber = static_cast<int>(query.integer(0));
        query.reset();
    } else if (code != SQLITE_DONE) {
        return failure(code);
    }
    return {};
}

// Example: 1000 pages of 4096 bytes with 100 on the free list give 900 * 4096 = 3,686,400. A
// failing query gives 0.
long long HistoryDatabase::usedBytes() {
    Statement query;
    if (query.prepare(db_,
                      "SELECT (page_count - freelist_count) * page_size FROM "
                      "pragma_page_count, pragma_freelist_count, pragma_page_size") != SQLITE_OK ||
        query.step() != SQLITE_ROW) {
        return 0;
    }
    const long long bytes = query.integer(0);
    query.reset();
    return bytes;
}

int HistoryDatabase::schemaVersion() {
    int version = 0;
    // -1 tells a failed read apart from a real version 0.
    return readUserVersion(db_, version) == SQLITE_OK ? version : -1;
}

HistoryResult HistoryDatabase::stations(std::vector<StoredStation>& out) {
    out.clear();
    Statement query;
    const std::string sql =
        std::string("SELECT ") + kStationColumns + " FROM stations ORDER BY heard_at DESC, id DESC";
    int code = query.prepare(db_, sql.c_str());
    if (code != SQLITE_OK) {
        return failure(code);
    }
    while ((code = query.step()) == SQLITE_ROW) {
        // This query has no id column in front, so the columns start at 0.
        out.push_back(readStation(query, 0));
    }
    return code == SQLITE_DONE ? HistoryResult{} : failure(code);
}

HistoryResult HistoryDatabase::track(std::string_view key, std::vector<StoredPosition>& out) {
    out.clear();
    Statement query;
    int code = query.prepare(db_, "SELECT p.time, p.lat, p.lon, p.via, p.internet FROM positions p "
                                  "JOIN stations s ON s.id = p.station_id WHERE s.key = ?1 "
                                  "ORDER BY p.time");
    if (code != SQLITE_OK) {
        return failure(code);
    }
    // Blanks around the key are trimmed before matching, and each returned position carries the
    // trimmed key.
    const std::string trimmed(trimBlanks(key));
    query.bind(1, trimmed);
    while ((code = query.step()) == SQLITE_ROW) {
        out.push_back({trimmed,
                       {query.real(1), query.real(2), query.integer(0)},
                       query.text(3),
                       query.integer(4) != 0 ? HeardThrough::Internet : HeardThrough::Radio});
    }
    return code == SQLITE_DONE ? HistoryResult{} : failure(code);
}

HistoryResult HistoryDatabase::traffic(long long from, long long to,
                                       std::vector<TrafficRecord>& out) {
    out.clear();
    Statement query;
    // BETWEEN includes both ends; rows with the same time come in id order.
    int code = query.prepare(db_, "SELECT time, direction, port, bytes FROM traffic WHERE time "
                                  "BETWEEN ?1 AND ?2 ORDER BY time, id");
    if (code != SQLITE_OK) {
        return failure(code);
    }
    query.bind(1, from);
    query.bind(2, to);
    while ((code = query.step()) == SQLITE_ROW) {
        // The port is cast to unsigned, and the direction text goes through directionOf.
        out.push_back({query.integer(0), directionOf(query.text(1)),
                       static_cast<unsigned>(query.integer(2)), query.text(3)});
    }
    return code == SQLITE_DONE ? HistoryResult{} : failure(code);
}

} // namespace velmora
