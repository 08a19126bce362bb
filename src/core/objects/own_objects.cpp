/*
 * Keeps this station's own objects and items, each an entry with its report, a send schedule and a
 * deleted flag. add, edit, move and kill first set the schedule's state, then sendNow encodes the
 * report with the clock's UTC and counts it sent, and the text goes back in the answer. due()
 * sends what each schedule asks for, deleted entries included. A deleted entry stays out of every
 * lookup by name and out of objects(). dropFinished erases it once its schedule has no next
 * sending. A listed name is unique, because add refuses a duplicate.
 */
#include "core/objects/own_objects.h"

#include <algorithm>

namespace velmora {

namespace {

ObjectAnswer refused(std::string why) {
    return {Result::failure(std::move(why)), {}};
}

// The listed entry of that name in `entries`, const or not.
template <typename Entries> auto* listedEntry(Entries& entries, std::string_view name) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
        return !e.deleted && e.report.name == name;
    });
    return found == entries.end() ? nullptr : &*found;
}

std::string unknown(std::string_view name) {
    return "there is no own object named \"" + std::string(name) + "\"";
}

} // namespace

OwnObjects::OwnObjects(const Clock& clock, long long regularSeconds)
    : clock_(clock), regularSeconds_(regularSeconds) {}

long long OwnObjects::nowSeconds() const {
    return secondsSinceEpoch(clock_.utcNow());
}

OwnObjects::Entry* OwnObjects::find(std::string_view name) {
    return listedEntry(entries_, name);
}

const OwnObjects::Entry* OwnObjects::find(std::string_view name) const {
    return listedEntry(entries_, name);
}

std::string OwnObjects::sendNow(Entry& entry) {
    entry.schedule.sent(nowSeconds());
    return encodeObjectReport(entry.report, clock_.utcNow());
}

ObjectAnswer OwnObjects::add(const ObjectReport& report) {
    if (Result checked = checkObjectReport(report); !checked.ok) {
        return {checked, {}};
    }
    if (!report.live) {
        return refused("a new object is live");
    }
    if (find(report.name)) {
        return refused("there is already an own object named \"" + report.name + "\"");
    }
    // A deleted one of that name still repeating its kill gives way to the new one.
    std::erase_if(entries_, [&](const Entry& e) { return e.report.name == report.name; });
    Entry& entry = entries_.emplace_back(Entry{report, ObjectSendSchedule(regularSeconds_)});
    // changed() must come before sendNow, so that sent() reckons from a restarted interval and no
    // leftover kill count.
    entry.schedule.changed(nowSeconds());
    return {{}, sendNow(entry)};
}

ObjectAnswer OwnObjects::change(std::string_view name, const ObjectReport& changed) {
    Entry* entry = find(name);
    if (!entry) {
        return refused(unknown(name));
    }
    if (!entry->report.live) {
        return refused("\"" + std::string(name) + "\" is killed");
    }
    // Name and kind are compared before the report is checked, so a renamed report is refused even
    // when it is valid.
    if (changed.name != entry->report.name || changed.kind != entry->report.kind) {
        return refused("another name or kind is another object: kill this one, place a new one");
    }
    if (Result checked = checkObjectReport(changed); !checked.ok) {
        return {checked, {}};
    }
    if (!changed.live) {
        // Only the live flag of `changed` takes effect here; kill() keeps the stored report's
        // other fields.
        return kill(name);
    }
    if (changed == entry->report) {
        // An unchanged report answers success with nothing to send and leaves the schedule alone.
        return {};
    }
    entry->report = changed;
    entry->schedule.changed(nowSeconds());
    return {{}, sendNow(*entry)};
}

ObjectAnswer OwnObjects::edit(std::string_view name, const ObjectReport& changed) {
    return change(name, changed);
}

ObjectAnswer OwnObjects::move(std::string_view name, double latitude, double longitude) {
    const Entry* entry = find(name);
    if (!entry) {
        return refused(unknown(name));
    }
    ObjectReport moved = entry->report;
    moved.latitude = latitude;
    moved.longitude = longitude;
    // Going through change() means a killed object cannot be moved and the new position is
    // checked.
    return change(name, moved);
}

ObjectAnswer OwnObjects::kill(std::string_view name) {
    Entry* entry = find(name);
    if (!entry) {
        return refused(unknown(name));
    }
    if (!entry->report.live) {
        return refused("\"" + std::string(name) + "\" is killed already");
    }
    entry->report.live = false;
    entry->schedule.killed(nowSeconds());
    return {{}, sendNow(*entry)};
}

ObjectAnswer OwnObjects::remove(std::string_view name) {
    Entry* entry = find(name);
    if (!entry) {
        return refused(unknown(name));
    }
    ObjectAnswer answer;
    // A live entry is killed first, and its kill report comes back in the answer. An entry already
    // killed answers with nothing to send.
    if (entry->report.live) {
        answer = kill(name);
    }
    entry->deleted = true;
    // The entry goes at once only when its kill repeats are done; otherwise due() keeps sending
    // them.
    dropFinished();
    return answer;
}

std::vector<std::string> OwnObjects::due() {
    const long long now = nowSeconds();
    std::vector<std::string> reports;
    for (Entry& entry : entries_) {
        if (entry.schedule.due(now)) {
            reports.push_back(sendNow(entry));
        }
    }
    dropFinished();
    return reports;
}

void OwnObjects::dropFinished() {
    std::erase_if(entries_, [](const Entry& e) { return e.deleted && !e.schedule.nextSend(); });
}

std::vector<OwnObject> OwnObjects::objects() const {
    std::vector<OwnObject> listed;
    for (const Entry& entry : entries_) {
        if (!entry.deleted) {
            listed.push_back({entry.report, entry.schedule.lastSent(), entry.schedule.nextSend()});
        }
    }
    return listed;
}

std::optional<long long> OwnObjects::nextSend(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? entry->schedule.nextSend() : std::nullopt;
}

std::optional<long long> OwnObjects::earliestSend() const {
    std::optional<long long> earliest;
    for (const Entry& entry : entries_) {
        const auto next = entry.schedule.nextSend();
        if (next && (!earliest || *next < *earliest)) {
            earliest = next;
        }
    }
    return earliest;
}

} // namespace velmora
