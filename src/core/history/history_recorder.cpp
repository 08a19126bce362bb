// Collecting the history's records as the tables change.
#include "core/history/history_recorder.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// NUL separators keep the fields apart, so that addressee "A1" with number 23 cannot collide with
// "A12" with number 3.
std::string sentKey(const OutgoingMessage& message) {
    std::string key = message.time;
    key += '\0';
    key += message.addressee;
    key += '\0';
    key += std::to_string(message.number);
    return key;
}

} // namespace

std::string keptTrafficText(std::string_view monitor) {
    const std::size_t headerEnd = monitor.find('\r');
    // std::min with npos caps a text that has no CR at kKeptHeaderBytes as well.
    std::string kept(monitor.substr(0, std::min(headerEnd, kKeptHeaderBytes)));
    if (headerEnd == std::string_view::npos) {
        return kept;
    }
    kept += '\r';
    std::string_view info = monitor.substr(headerEnd + 1);
    // Information up to 257 bytes is kept whole, including its own closing CR. Longer information
    // is cut to 256 bytes and given back a CR, so 300 bytes become 256 bytes plus "\r".
    if (info.size() > kKeptInfoBytes + 1) { // the closing "\r" is no information
        info = info.substr(0, kKeptInfoBytes);
        kept += info;
        kept += '\r';
    } else {
        kept += info;
    }
    return kept;
}

HistoryRecorder::HistoryRecorder(const StationTable& stations, const Clock& clock)
    : stations_(stations), clock_(clock) {}

// A frame with a blank source touches the free slot after the stations: nobody to keep.
void HistoryRecorder::stationHeard(std::size_t index) {
    // An index past the table or a slot without a key records nothing.
    if (index >= stations_.stationCount() || stations_.keyOf(index).empty()) {
        return;
    }
    StoredStation station{stations_.keyOf(index), index, stations_.heardAt(index), stations_[index],
                          stations_.framesHeard(index)};
    // The map from key to place in the batch keeps one entry per station. A later hearing in the
    // same batch replaces the snapshot but keeps the station's first place.
    const auto [it, added] = stationInBatch_.try_emplace(station.key, batch_.stations.size());
    if (added) {
        batch_.stations.push_back(std::move(station));
    } else {
        batch_.stations[it->second] = std::move(station);
    }
}

void HistoryRecorder::trackPointAdded(std::size_t index, const TrackPoint& point) {
    if (index >= stations_.stationCount() || stations_.keyOf(index).empty()) {
        return;
    }
    batch_.positions.push_back({stations_.keyOf(index), point, stations_[index].path});
}

void HistoryRecorder::messageStored(const MessageRecord& record) {
    batch_.messages.push_back({secondsSinceEpoch(clock_.now()), record});
}

void HistoryRecorder::frameHandled(const AgwFrame& frame, HeardThrough through) {
    // Only the positions added since the previous frame take this `through`. Earlier positions
    // keep the value their own frame gave them.
    for (; positionsDone_ < batch_.positions.size(); ++positionsDone_) {
        batch_.positions[positionsDone_].through = through;
    }
    if (frame.kind != 'U' && frame.kind != 'T') {
        return;
    }
    TrafficRecord record;
    record.time = secondsSinceEpoch(clock_.now());
    // Internet comes first; otherwise 'T' means sent and 'U' means received.
    record.direction = through == HeardThrough::Internet ? TrafficDirection::Internet
                       : frame.kind == 'T'               ? TrafficDirection::Sent
                                                         : TrafficDirection::Received;
    record.port = frame.port;
    record.bytes = keptTrafficText(frame.data);
    batch_.traffic.push_back(std::move(record));
}

void HistoryRecorder::noteOutbox(const std::deque<OutgoingMessage>& messages, int nextNumber) {
    std::map<std::string, SentState> seen;
    for (const OutgoingMessage& message : messages) {
        std::string key = sentKey(message);
        SentState state{message.state, message.tries, message.waitNote};
        const auto before = sentSeen_.find(key);
        // State, tries and waitNote are compared, so a change in any of them sends the message
        // again.
        if (before == sentSeen_.end() || !(before->second == state)) {
            batch_.sentMessages.push_back(message);
        }
        seen.emplace(std::move(key), std::move(state));
    }
    // The snapshot is replaced wholesale. A message that drops out of the outbox is forgotten and
    // would count as new if it returned.
    sentSeen_ = std::move(seen);
    // nextNumberSeen_ starts at 0, so a first nextNumber of 0 is never recorded.
    if (nextNumber != nextNumberSeen_) {
        batch_.nextMessageNumber = nextNumber;
        nextNumberSeen_ = nextNumber;
    }
}

HistoryBatch HistoryRecorder::take() {
    HistoryBatch batch = std::move(batch_);
    // stationInBatch_ and positionsDone_ index into the old batch and must be reset with it.
    // sentSeen_ and nextNumberSeen_ carry over so that unchanged messages are not stored again.
    batch_ = {};
    stationInBatch_.clear();
    positionsDone_ = 0;
    return batch;
}

} // namespace velmora
