// Putting the restored history back into the tables.
#include "core/history/history_restore.h"

#include "core/app/clock.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace {

void restoreStations(const std::vector<RestoredStation>& restored, StationTable& stations) {
    // At most kStationSlots stations are restored. Each one goes back to the index it had in the
    // stored order, with its track points in stored order.
    const std::size_t count = std::min(restored.size(), kStationSlots);
    for (std::size_t index = 0; index < count; ++index) {
        const RestoredStation& entry = restored[index];
        stations.addStation(entry.station.key, index);
        stations.slot(index) = entry.station.record;
        for (const TrackPoint& point : entry.track) {
            stations.addTrackPoint(index, point);
        }
    }
    // The station heard least recently is the first to make room, as before.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps table order among equal times, so heardAt {30, 10, 20} gives the order
    // 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return restored[a].station.heardAt < restored[b].station.heardAt;
    });
    for (const std::size_t index : order) {
        stations.markHeard(index);
        // The stored time and frame count are set after markHeard, so they are the values that
        // remain.
        stations.setHeardAt(index, restored[index].station.heardAt);
        stations.setFramesHeard(index, restored[index].station.frames);
    }
}

constexpr long long kSecondsPerDay = 24LL * 3600;

// "hh:mm:ss" as seconds since midnight.
std::optional<long long> secondsOfDay(std::string_view time) {
    const auto digits = [&](std::size_t at, int limit) -> std::optional<int> {
        const char tens = time[at];
        const char ones = time[at + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') {
            return std::nullopt;
        }
        const int value = (tens - '0') * 10 + (ones - '0');
        return value < limit ? std::optional<int>(value) : std::nullopt;
    };
    // The size check runs before `digits` reads its pair of characters, so index at+1 always stays
    // within the eight characters.
    if (time.size() != 8 || time[2] != ':' || time[5] != ':') {
        return std::nullopt;
    }
    const auto h = digits(0, 24);
    const auto m = digits(3, 60);
    const auto s = digits(6, 60);
    if (!h || !m || !s) {
        return std::nullopt;
    }
    // For example, "14:03:22" gives 50400 + 180 + 22 = 50602.
    return *h * 3600LL + *m * 60LL + *s;
}

// Seconds since the epoch as "hh:mm:ss".
std::string timeOfDay(long long seconds) {
    // Adding a day before the second modulo keeps times before the epoch in 0..86399, so -1 gives
    // "23:59:59".
    const long long ofDay = (seconds % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    LocalDateTime time;
    time.hour = static_cast<int>(ofDay / 3600);
    time.minute = static_cast<int>(ofDay / 60 % 60);
    time.second = static_cast<int>(ofDay % 60);
    return formatTimeOfDay(time);
}

// When `message` was written: the latest moment with its time of day not after its dueAt, and
// not before `previous` (the message written before it).
long long writtenAt(const OutgoingMessage& message, long long previous) {
    const std::optional<long long> ofDay = secondsOfDay(message.time);
    // With no readable time or no due time, the message keeps the previous sent message's moment.
    if (!ofDay || message.dueAt <= 0) {
        return previous;
    }
    // If dueAt is 01:00 of day D and the message time is "23:30:00", D plus 23:30 would come after
    // dueAt, so the result is 23:30 of the day before. The max then keeps the result from going
    // behind the sent message before it.
    const long long dayStart = message.dueAt - message.dueAt % kSecondsPerDay; // dueAt > 0
    long long written = dayStart + *ofDay;
    if (written > message.dueAt) {
        written -= kSecondsPerDay;
    }
    return std::max(written, previous);
}

} // namespace

void restoreConversations(const RestoredHistory& restored, const std::deque<OutgoingMessage>& sent,
                          std::string_view ownCallsign, Conversations& book) {
    // Any existing thread or bulletin leaves the book untouched.
    if (!book.threads().empty() || !book.bulletins().empty()) {
        return;
    }
    const auto& received = restored.messages;
    const auto storedAt = [&](std::size_t index, long long previous) {
        // When messageTimes is shorter than the message list, a message without a stored time
        // takes the previous one's time.
        return index < restored.messageTimes.size() ? restored.messageTimes[index] : previous;
    };
    std::size_t r = 0;
    std::size_t s = 0;
    long long receivedAt = 0; // the order's time of the last received one taken
    long long sentAt = 0;     // and of the last sent one
    while (r < received.size() || s < sent.size()) {
        // Taking the max keeps the received stream's time from going backward.
        const long long nextReceivedAt = std::max(storedAt(r, receivedAt), receivedAt);
        if (r < received.size() &&
            (s == sent.size() || nextReceivedAt <= writtenAt(sent[s], sentAt))) {
            receivedAt = nextReceivedAt;
            const MessageRecord& record = received[r];
            book.restoredReceived(
                {record.from, record.to, record.message, record.number, record.to == ownCallsign},
                timeOfDay(storedAt(r, receivedAt)));
            ++r;
        } else {
            sentAt = writtenAt(sent[s], sentAt);
            book.sentChanged(sent[s++]);
        }
    }
}

void restoreTables(const RestoredHistory& restored, StationTable& stations, MessageTable& messages,
                   std::string_view ownCallsign) {
    // Only an empty table is filled, so a restore can never mix with stations already present.
    if (stations.stationCount() == 0) {
        restoreStations(restored.stations, stations);
    }
    if (messages.messageCount() == 0) {
        for (const MessageRecord& record : restored.messages) {
            // Messages are appended in stored order, oldest first.
            messages.append(record.from, record.to, record.message, ownCallsign, record.number);
        }
    }
}

} // namespace velmora
