// The history's schema steps and the migration that applies them.
#pragma once

#include "core/history/history_database.h"

namespace velmora::history_detail {

// The SQL that takes a file of version - 1 to `version` (1..kHistorySchemaVersion), else null.
const char* schemaStep(int version);

// Applies every step after `from` and sets user_version, in one transaction; an SQLite code.
int migrate(sqlite3* db, int from);

} // namespace velmora::history_detail
