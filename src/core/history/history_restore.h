// Start-up's restore: the stations, their tracks and the messages of the history put back into
// empty tables, as the tables held them when they were last written, and the conversations
// rebuilt from the messages.
#pragma once

#include "core/history/history_records.h"
#include "core/messaging/conversations.h"
#include "core/messaging/outgoing_message.h"
#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <deque>
#include <string_view>

namespace velmora {

// Fills the tables, which must be empty (a table that is not is left alone): the stations in
// their order with their tracks, heard in the order they were last heard, then the messages.
// Tell no listener meanwhile: nothing restored is new.
void restoreTables(const RestoredHistory& restored, StationTable& stations, MessageTable& messages,
                   std::string_view ownCallsign);

// Rebuilds empty conversations (others are left alone) from the restored messages received and
// `sent`, the restored outbox's messages, all read. Each thread gets them in the order they
// happened: the received ones at the times stored with them, each sent one at the latest moment
// with its time of day not after its dueAt (it is set when the message is written and on each
// later try), neither stream's own order ever changed; a received one goes first on a tie.
void restoreConversations(const RestoredHistory& restored, const std::deque<OutgoingMessage>& sent,
                          std::string_view ownCallsign, Conversations& book);

} // namespace velmora
