// The history's schema, one step per version: a file of version N gets every step after N.
#include "core/history/history_schema.h"

#include "core/history/history_sql.h"

#include <array>
#include <string>

namespace velmora::history_detail {

namespace {

// Step 1 made the tables; step 2 says for each position whether it came through the internet
// and indexes the times that retention and exports look up; step 3 keeps the comment as the
// lists show it and the frames each station was heard in.
constexpr std::array<const char*, kHistorySchemaVersion> kSchemaSteps{{
    R"sql(
CREATE TABLE stations(
    id INTEGER PRIMARY KEY,
    key TEXT NOT NULL UNIQUE,
    slot INTEGER NOT NULL,
    heard_at INTEGER NOT NULL,
    callsign TEXT NOT NULL,
    lat TEXT NOT NULL,
    lon TEXT NOT NULL,
    status TEXT NOT NULL,
    path TEXT NOT NULL,
    comment TEXT NOT NULL,
    symbol TEXT NOT NULL,
    course INTEGER,
    speed REAL,
    details TEXT NOT NULL);
CREATE TABLE positions(
    station_id INTEGER NOT NULL,
    time INTEGER NOT NULL,
    lat REAL NOT NULL,
    lon REAL NOT NULL,
    via TEXT NOT NULL,
    PRIMARY KEY(station_id, time, lat, lon)) WITHOUT ROWID;
CREATE TABLE messages(
    id INTEGER PRIMARY KEY,
    time INTEGER NOT NULL,
    sender TEXT NOT NULL,
    addressee TEXT NOT NULL,
    text TEXT NOT NULL,
    number TEXT NOT NULL);
CREATE TABLE sent_messages(
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    addressee TEXT NOT NULL,
    number INTEGER NOT NULL,
    text TEXT NOT NULL,
    frame TEXT NOT NULL,
    state INTEGER NOT NULL,
    tries INTEGER NOT NULL,
    due_at INTEGER NOT NULL,
    wait_note TEXT NOT NULL,
    UNIQUE(time, addressee, number));
CREATE TABLE counters(
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL);
CREATE TABLE traffic(
    id INTEGER PRIMARY KEY,
    time INTEGER NOT NULL,
    direction TEXT NOT NULL,
    port INTEGER NOT NULL,
    bytes BLOB NOT NULL);
)sql",
    R"sql(
ALTER TABLE positions ADD COLUMN internet INTEGER NOT NULL DEFAULT 0;
CREATE INDEX positions_time ON positions(time);
CREATE INDEX traffic_time ON traffic(time);
CREATE INDEX messages_time ON messages(time);
CREATE INDEX stations_heard_at ON stations(heard_at);
)sql",
    R"sql(
ALTER TABLE stations ADD COLUMN comment_text TEXT NOT NULL DEFAULT '';
ALTER TABLE stations ADD COLUMN frames INTEGER NOT NULL DEFAULT 1;
)sql",
}};

} // namespace

const char* schemaStep(int version) {
    return version >= 1 && version <= kHistorySchemaVersion ? kSchemaSteps[version - 1] : nullptr;
}

int migrate(sqlite3* db, int from) {
    if (from >= kHistorySchemaVersion) {
        return SQLITE_OK;
    }
    int code = execute(db, "BEGIN IMMEDIATE");
    for (int version = from + 1; code == SQLITE_OK && version <= kHistorySchemaVersion; ++version) {
        code = execute(db, schemaStep(version));
    }
    if (code == SQLITE_OK) {
        const std::string set = "PRAGMA user_version=" + std::to_string(kHistorySchemaVersion);
        code = execute(db, set.c_str());
    }
    if (code == SQLITE_OK) {
        code = execute(db, "COMMIT");
    }
    if (code != SQLITE_OK) {
        execute(db, "ROLLBACK");
    }
    return code;
}

} // namespace velmora::history_detail
