// The reception handler of the engine's frames.
#include "core/station/reception_handler.h"

#include "core/aprs/decoder.h"
#include "core/geo/coordinates.h"
#include "core/link/agw_ports.h"
#include "core/messaging/remote_command.h"

#include <utility>

namespace velmora {

namespace {

constexpr char kRawKind = 'K';
constexpr char kHeardKind = 'U';
constexpr char kPortsKind = 'G';

bool isMonitorKind(char kind) {
    return kind == 'U' || kind == 'T';
}

bool beginsWithAck(std::string_view text) {
    return startsWithNoCase(text, "ACK");
}

bool beginsWithReject(std::string_view text) {
    return startsWithNoCase(text, "REJ");
}

std::string_view baseCallsign(std::string_view call) {
    return trimBlanks(call.substr(0, call.find('-')));
}

void clearRecord(StationRecord& record) {
    for (std::string* field : {&record.callsign, &record.Lat, &record.Lon, &record.status,
                               &record.path, &record.comment, &record.facts.commentText}) {
        field->clear();
    }
}

// Lets a later frame be handled even if the current one ends in an unexpected exception.
class Busy {
public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& flag_;
};

} // namespace

bool isOwnBaseCallsign(std::string_view call, std::string_view ownCallsign) {
    return baseCallsign(call) == baseCallsign(ownCallsign);
}

ReceptionHandler::ReceptionHandler(StationTable& stations, MessageTable& messages,
                                   ReceptionServices services)
    : stations_(stations), messages_(messages), services_(std::move(services)),
      composer_(services_.clock) {}

ReceptionHandler::~ReceptionHandler() {
    if (registration_ != nullptr) {
        registration_->handler_ = nullptr;
    }
}

PlayRemoteRegistration ReceptionHandler::registerPlayRemote(PlaybackControl& playback) {
    if (registration_ != nullptr) {
        registration_->handler_ = nullptr;
    }
    PlayRemoteRegistration registration;
    registration.handler_ = this;
    registration_ = &registration;
    playback_ = &playback;
    return registration; // moving it on tells this handler where it went
}

PlayRemoteRegistration::PlayRemoteRegistration(PlayRemoteRegistration&& other) noexcept {
    take(other);
}

PlayRemoteRegistration& PlayRemoteRegistration::operator=(PlayRemoteRegistration&& other) noexcept {
    if (this != &other) {
        end();
        take(other);
    }
    return *this;
}

PlayRemoteRegistration::~PlayRemoteRegistration() {
    end();
}

void PlayRemoteRegistration::end() {
    if (handler_ != nullptr) {
        handler_->playback_ = nullptr;
        handler_->registration_ = nullptr;
        handler_ = nullptr;
    }
}

void PlayRemoteRegistration::take(PlayRemoteRegistration& other) noexcept {
    handler_ = other.handler_;
    other.handler_ = nullptr;
    if (handler_ != nullptr) {
        handler_->registration_ = this;
    }
}

void ReceptionHandler::handleFrame(const AgwFrame& frame, HeardThrough through) {
    if (handling_) {
        waiting_.emplace_back(frame, through);
        return;
    }
    Busy busy(handling_);
    handleOne(frame, through);
    while (!waiting_.empty()) {
        const auto next = std::move(waiting_.front());
        waiting_.pop_front();
        handleOne(next.first, next.second);
    }
}

template <typename Step> void ReceptionHandler::runStep(const std::string& data, Step&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        fail(failure.what(), data);
    } catch (...) {
        fail("Unknown failure", data);
    }
}

void ReceptionHandler::fail(const std::string& description, const std::string& data) {
    try {
        services_.errors.append(formatErrorRecord(description, ErrorSource::Reception, data));
    } catch (...) {
        // A log that cannot be written must not stop reception.
    }
}

void ReceptionHandler::handleOne(const AgwFrame& frame, HeardThrough through) {
    through_ = through;
    const std::string& data = frame.data;
    if (frame.kind == kRawKind) {
        // Bytes for the heard path of the "U" frame that follows, not a text to show.
        runStep(data, [&] { rawFrames_.addRaw(frame); });
        return;
    }
    runStep(data,
            [&] { services_.showStatus(frame.kind == kPortsKind ? agwPortsText(data) : data); });
    if (!isMonitorKind(frame.kind) || trimBlanks(data).empty()) {
        return;
    }
    runStep(data, [&] { decode(frame); });

    fullNote_.clear();
    runStep(data, [&] { recordInTables(data); });
    if (!fullNote_.empty()) {
        runStep(data, [&] { services_.showStatus(fullNote_); });
    }
    runStep(data, [&] { passOnAnswer(); });
}

// An ack or reject carries no "{" and so is not decoded as a message; its addressee and text
// are read all the same. A message's reply-ack is an ack of its own.
void ReceptionHandler::passOnAnswer() {
    if (answers_ == nullptr || report_.toStation != services_.settings.ownCallsign) {
        return;
    }
    if (beginsWithAck(report_.other) || beginsWithReject(report_.other)) {
        answers_->answerReceived(report_.from, report_.toStation, report_.other);
        return;
    }
    if (report_.kind != kKindMessage) {
        return;
    }
    const std::string_view replyAck = readMessageNumbers(report_.other).replyAck;
    if (!replyAck.empty()) {
        answers_->answerReceived(report_.from, report_.toStation, "ack" + std::string(replyAck));
    }
}

// The station's slot, the report recorded by its kind, the ack and remote command of a message
// to the own callsign, the heard path, and only then the new station counted.
void ReceptionHandler::recordInTables(const std::string& data) {
    const StationSlot found = stations_.findStation(report_.from);
    std::size_t index = found.index;
    StationRecord* station = stationRecord(found, index);
    recordReport(station);
    if (report_.kind == kKindMessage && report_.toStation == services_.settings.ownCallsign) {
        answerMessage(data);
    }
    if (station) {
        if (through_ == HeardThrough::Internet) {
            updateInternetPath(station->path);
        } else {
            updateHeardPath(station->path, report_.digi);
        }
    }
    if (station && !found.found) {
        stations_.addStation(report_.from, index);
    } else if (station) {
        stations_.markHeard(index);
    }
    if (station) {
        const long long now = secondsSinceEpoch(services_.clock.now());
        stations_.setHeardAt(index, now);
        addToTrack(index, *station, now);
    }
}

// A position report adds the station's place to its track.
void ReceptionHandler::addToTrack(std::size_t index, const StationRecord& station, long long now) {
    if ((report_.kind != kKindPosition && report_.kind != kKindObject) || report_.Lat.empty()) {
        return;
    }
    const auto latitude = readAprsDegrees(station.Lat, true);
    const auto longitude = readAprsDegrees(station.Lon, false);
    if (latitude && longitude) {
        stations_.addTrackPoint(index, {*latitude, *longitude, now});
    }
}

// The station's record; a new station in a full table takes the slot of the station heard
// least recently (never the own callsign's). Null only for a blank source in a full table.
StationRecord* ReceptionHandler::stationRecord(const StationSlot& slot, std::size_t& index) {
    if (slot.found) {
        return &stations_.slot(slot.index);
    }
    if (stations_.isFull()) {
        if (trimBlanks(report_.from).empty()) {
            return nullptr; // no callsign to record, so nothing makes room for it
        }
        fullNote_ = kStationTableFull;
    }
    index = stations_.takeSlot(services_.settings.ownCallsign);
    // The free slot may hold what a frame with a blank source left there; a new station must
    // not inherit it.
    StationRecord& fresh = stations_.slot(index);
    clearRecord(fresh);
    return &fresh;
}

// A heard frame whose raw twin came is decoded with the true heard path; any other with the
// monitor text's path and its WIDEn-N guess.
void ReceptionHandler::decode(const AgwFrame& frame) {
    report_.clear();
    if (through_ == HeardThrough::Internet) {
        decodeRX(frame.data, report_, services_.errors, kHeardThroughInternet);
        return;
    }
    const auto heardPath =
        frame.kind == kHeardKind ? rawFrames_.takeHeardPath(frame) : std::nullopt;
    if (heardPath) {
        decodeRX(frame.data, report_, services_.errors, *heardPath);
    } else {
        decodeRX(frame.data, report_, services_.errors);
    }
}

// A report without a position (an ack, a rejected position, plain text) keeps the station's
// last one, and its comment unless it carries a text of its own (an ack's "ackN" is one).
void ReceptionHandler::recordPosition(StationRecord& station) const {
    const StationFacts& heard = report_.facts;
    StationFacts& kept = station.facts;
    if (!heard.symbol.empty()) {
        kept.symbol = heard.symbol;
    }
    if (!report_.Lat.empty() || !heard.detailLines.empty()) {
        kept.detailLines = heard.detailLines;
    }
    if (!report_.Lat.empty()) {
        station.Lat = report_.Lat;
        station.Lon = report_.Lon;
        kept.motion = heard.motion;
    }
    if (!report_.Lat.empty() || !report_.other.empty()) {
        station.comment = report_.other;
        kept.commentText = heard.commentText;
    }
}

void ReceptionHandler::recordReport(StationRecord* station) {
    switch (report_.kind) {
    case kKindPosition:
    case kKindObject:
        if (station) {
            recordPosition(*station);
        }
        break;
    case kKindStatus:
        if (station) {
            station->status = report_.other;
            // Only a status that opens with a locator carries a position; others keep the last.
            if (!report_.Lat.empty()) {
                station->Lat = report_.Lat;
                station->Lon = report_.Lon;
            }
        }
        break;
    case kKindBulletin:
        storeMessage(report_.other, {});
        break;
    case kKindMessage: {
        const MessageNumbers numbers = readMessageNumbers(report_.other);
        storeMessage(numbers.text, numbers.number);
        break;
    }
    default:
        return; // nothing decoded: the station is only heard
    }
    if (station) {
        station->callsign = report_.from;
    }
}

void ReceptionHandler::storeMessage(std::string_view text, std::string_view number) {
    const MessageAppend stored = messages_.append(report_.from, report_.toStation, text,
                                                  services_.settings.ownCallsign, number);
    if (stored == MessageAppend::MadeRoom) {
        fullNote_ = fullNote_.empty() ? kMessageTableFull : kBothTablesFull;
    }
    if (stored != MessageAppend::Repeat && received_ != nullptr) {
        received_->messageReceived({report_.from, report_.toStation, text, number,
                                    report_.toStation == services_.settings.ownCallsign});
    }
}

void ReceptionHandler::answerMessage(const std::string& data) {
    if (beginsWithAck(report_.other)) {
        return;
    }
    previousMessageNumber_ = composer_.lastMessageNumber();
    const std::string ack = composer_.constructAck(report_.from, report_.other);
    AgwSender* answerBy = through_ == HeardThrough::Internet ? internet_ : &services_.link;
    bool sent = true; // a send that throws is recorded by runStep alone
    runStep(data, [&] { sent = answerBy != nullptr && answerBy->SendAGW(ack); });
    if (!sent && through_ == HeardThrough::Radio) {
        fail("Ack not sent", data);
    }
    const bool obey = playback_ != nullptr && answerBy != nullptr &&
                      isOwnBaseCallsign(report_.from, services_.settings.ownCallsign) &&
                      composer_.lastMessageNumber() != previousMessageNumber_;
    if (!obey) {
        return;
    }
    Result obeyed; // likewise
    runStep(data, [&] {
        obeyed = obeyRemoteCommand(report_.from, report_.other, *playback_, composer_, *answerBy);
    });
    if (!obeyed.ok) {
        fail(obeyed.error, data);
    }
}

} // namespace velmora
