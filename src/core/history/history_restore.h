// Start-up's restore: the stations, their tracks and the messages of the history put back into
// empty tables, as the tables held them when they were last written.
#pragma once

#include "core/history/history_records.h"
#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <string_view>

namespace velmora {

// Fills the tables, which must be empty (a table that is not is left alone): the stations in
// their order with their tracks, heard in the order they were last heard, then the messages.
// Tell no listener meanwhile: nothing restored is new.
void restoreTables(const RestoredHistory& restored, StationTable& stations, MessageTable& messages,
                   std::string_view ownCallsign);

} // namespace velmora
