// What the station history keeps: stations, their positions, messages received and sent, the
// next outgoing message number and the raw traffic, as records the database writes and reads.
#pragma once

#include "core/geo/station_plotting.h"
#include "core/messaging/outgoing_message.h"
#include "core/station/heard_through.h"
#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Times are seconds of the local clock (secondsSinceEpoch), as the tables keep them.

// A station's entry of the table and when it was last heard.
struct StoredStation {
    std::string key;          // the callsign it is found by (StationTable::keyOf)
    std::size_t slot = 0;     // its place in the table when last heard
    long long heardAt = 0;    // when last heard
    StationRecord record{};   // the table entry
    std::uint32_t frames = 1; // the frames it was heard in since it took its slot

    bool operator==(const StoredStation&) const = default;
};

struct StoredPosition {
    std::string key; // the station's
    TrackPoint point{};
    std::string via{}; // the station's heard path at the time
    HeardThrough through = HeardThrough::Radio;

    bool operator==(const StoredPosition&) const = default;
};

struct StoredMessage {
    long long time = 0;
    MessageRecord record{};

    bool operator==(const StoredMessage&) const = default;
};

// RX: heard by the engine; TX: sent by it; IS: from an APRS-IS server.
enum class TrafficDirection { Received, Sent, Internet };

// One frame as the engine (or the internet source) reported it: its monitor text.
struct TrafficRecord {
    long long time = 0;
    TrafficDirection direction = TrafficDirection::Received;
    unsigned port = 0;
    std::string bytes{};

    bool operator==(const TrafficRecord&) const = default;
};

// What one write stores, in one transaction.
struct HistoryBatch {
    std::vector<StoredStation> stations; // each station once, as last heard
    std::vector<StoredPosition> positions;
    std::vector<StoredMessage> messages;
    std::vector<OutgoingMessage> sentMessages; // new or changed
    std::optional<int> nextMessageNumber{};
    std::vector<TrafficRecord> traffic;

    bool empty() const {
        return stations.empty() && positions.empty() && messages.empty() && sentMessages.empty() &&
               !nextMessageNumber && traffic.empty();
    }
};

// What start-up puts back into the tables: the stations in table order, each with its track
// (oldest first), the messages received and sent (oldest first) and the next message number.
struct RestoredStation {
    StoredStation station;
    std::vector<TrackPoint> track;
};

struct RestoredHistory {
    std::vector<RestoredStation> stations;
    std::vector<MessageRecord> messages;
    std::vector<long long> messageTimes{}; // when each of `messages` was received
    std::vector<OutgoingMessage> sentMessages;
    std::optional<int> nextMessageNumber{};
};

// How much start-up restores: the tables' capacities.
struct RestoreLimits {
    std::size_t stations = kStationSlots;
    std::size_t trackPoints = kTrackPoints;
    std::size_t messages = kMessageSlots;
    std::size_t sentMessages = 100;
};

} // namespace velmora
