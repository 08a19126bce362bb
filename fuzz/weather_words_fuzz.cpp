// Any bytes as a comment, and as the information field whose shown comment is made, through
// commentInUnits: nothing throws, and in miles the text is left as it is.
#include "core/aprs/report_details.h"
#include "core/aprs/weather_words.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string shown = shownComment(readReportDetails(bytes, {}));
    for (const std::string& comment : {bytes, shown}) {
        if (commentInUnits(comment, DistanceUnits::Miles) != comment) {
            std::abort();
        }
        const std::string kilometres = commentInUnits(comment, DistanceUnits::Kilometres);
        if (kilometres.size() > comment.size() + 32) {
            std::abort();
        }
    }
    return 0;
}
