// Objects and items this station puts on the map: what one is, the checks on its name and
// texts, and its report on air. An object (";NAME_____*DDHHMMz...") carries the time it is
// sent; an item (")NAME!...") carries none. Both name a position, a symbol, an optional course
// and speed, an optional frequency and a comment.
#pragma once

#include "core/app/clock.h"
#include "core/app/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class ObjectKind { Object, Item };

// Course and speed as the report's "CSE/SPD" extension gives them.
struct ObjectMotion {
    int courseDegrees = 0; // 1 to 360, 0 when unknown
    int speedKnots = 0;    // 0 to 999
    bool operator==(const ObjectMotion&) const = default;
};

struct ObjectReport {
    ObjectKind kind = ObjectKind::Object;
    std::string name;          // without padding
    bool live = true;          // false once killed
    double latitude = 0;       // degrees, north positive
    double longitude = 0;      // degrees, east positive
    std::string symbol = "/$"; // table then code
    std::optional<ObjectMotion> motion{};
    std::optional<int> frequencyKHz{}; // written as the comment's leading "146.520MHz"
    std::string comment;

    bool operator==(const ObjectReport&) const = default;
};

inline constexpr std::size_t kObjectNameLength = 9;
inline constexpr std::size_t kItemNameMinLength = 3;
inline constexpr std::size_t kItemNameMaxLength = 9;
// The longest comment an object or item report carries: 43 characters, less the 7 of the
// course/speed extension and the 11 of a frequency with its blank.
inline constexpr std::size_t kObjectCommentMaxLength = 43;
inline constexpr int kFrequencyMinKHz = 1;
inline constexpr int kFrequencyMaxKHz = 999'999;

// Whether `name` may name an object or item of that kind, and why not.
Result checkObjectName(ObjectKind kind, std::string_view name);

// Whether the whole report can be sent: its name, position, symbol, motion, frequency and
// comment.
Result checkObjectReport(const ObjectReport& report);

// The name as the report carries it: an object's blank padded to 9 characters.
std::string paddedObjectName(const ObjectReport& report);

// The information field of the report, its time stamp (objects only) the day, hour and minute
// of `utc`. Empty when checkObjectReport refuses it.
std::string encodeObjectReport(const ObjectReport& report, const LocalDateTime& utc);

// The position as the uncompressed report writes it: "DDMM.hhN" and "DDDMM.hhW".
std::string objectLatitudeText(double latitude);
std::string objectLongitudeText(double longitude);

} // namespace velmora
