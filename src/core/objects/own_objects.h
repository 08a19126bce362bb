// The objects and items this station keeps on air. Each change answers the report to send at
// once (and counts it sent); due() gives the repeats the schedule asks for. A deleted object
// leaves the book's list at once, but a live one is killed first and its kill report goes on
// being repeated until its repeats are done.
#pragma once

#include "core/app/clock.h"
#include "core/app/result.h"
#include "core/objects/object_report.h"
#include "core/objects/send_schedule.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// What a change answers: whether it was done, and the information field to send now (empty
// when there is nothing to send).
struct ObjectAnswer {
    Result result;
    std::string send;
};

// One object as the book lists it. Times are seconds since the epoch of the clock's UTC.
struct OwnObject {
    ObjectReport report;
    std::optional<long long> lastSent;
    std::optional<long long> nextSend;
};

class OwnObjects {
public:
    OwnObjects(const Clock& clock, long long regularSeconds = kObjectRegularSecondsDefault);

    ObjectAnswer add(const ObjectReport& report);
    // The name and kind stay: another name is another object.
    ObjectAnswer edit(std::string_view name, const ObjectReport& changed);
    ObjectAnswer move(std::string_view name, double latitude, double longitude);
    ObjectAnswer kill(std::string_view name);
    ObjectAnswer remove(std::string_view name);

    // The reports due now, each counted sent.
    std::vector<std::string> due();

    // The listed objects (not the deleted), in the order they were placed.
    std::vector<OwnObject> objects() const;
    std::optional<long long> nextSend(std::string_view name) const;
    // The soonest sending of any, deleted ones' kill repeats included.
    std::optional<long long> earliestSend() const;

private:
    struct Entry {
        ObjectReport report;
        ObjectSendSchedule schedule;
        bool deleted = false;
    };

    long long nowSeconds() const;
    Entry* find(std::string_view name);
    const Entry* find(std::string_view name) const;
    std::string sendNow(Entry& entry);
    ObjectAnswer change(std::string_view name, const ObjectReport& changed);
    void dropFinished();

    const Clock& clock_;
    long long regularSeconds_;
    std::vector<Entry> entries_;
};

} // namespace velmora
