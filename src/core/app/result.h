// The shape of every operation that can fail and has nothing more to say than whether it
// worked: ok, or why not, in words for the user or the log.
#pragma once

#include <string>
#include <utility>

namespace velmora {

struct [[nodiscard]] Result {
    bool ok = true;
    std::string error; // empty when ok

    static Result failure(std::string why) { return {false, std::move(why)}; }
};

} // namespace velmora
