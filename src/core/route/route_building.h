// The questions asked while a route is clicked on the WayPoint map, and how their answers are
// taken.
#pragma once

#include "core/app/prompt.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

inline constexpr const char* kStartingPointPrompt = "Name of this starting point";
inline constexpr const char* kDestinationPrompt = "Name of this destination";
inline constexpr const char* kWayPointNameDefault = "unknown";
inline constexpr const char* kTravellingTimeDefault = "5";
inline constexpr const char* kRouteFull =
    "A route holds at most 101 waypoints: end it with the right mouse button";

// "Normal travelling time from <from> to <to>" CR "in minutes".
std::string travellingTimePrompt(const std::string& from, const std::string& to);

// A travelling time answer as whole minutes, rounded half to even (2.5 gives 2, 3.5 gives 4);
// nullopt when it is not a number or not in 1 to 32767 once rounded.
std::optional<std::int16_t> travellingMinutes(const std::string& answer);

// Asks for the travelling time until an answer is usable; nullopt when the user cancels or
// answers nothing.
std::optional<std::int16_t> askTravellingTime(Prompt& prompt, const std::string& from,
                                              const std::string& to);

} // namespace velmora
