// Any bytes as a monitor text (or as a velmora-decode input line) through decodeRX.
#include "core/aprs/decoder.h"
#include "core/aprs/line_decoder.h"
#include "core/aprs/monitor_text.h"
#include "core/geo/coordinates.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace velmora;

// Checks what every record must look like, so a malformed one stops the run.
class CheckingLog : public ErrorLog {
public:
    void append(const std::string& record) override {
        if (record.size() < 4 || record.front() != '"' || !record.ends_with("\"\r\n")) {
            std::abort();
        }
    }
};

// A position the decoder gives is read as the maps read it and lies on the globe; the texts
// the caller handed in ("x", "y") may also come back untouched.
bool isPositionOnTheGlobe(const DecodedReport& report) {
    if (report.Lat == "x" && report.Lon == "y") {
        return true;
    }
    if (report.Lat.empty() || report.Lon.empty()) {
        return report.Lat.empty() && report.Lon.empty();
    }
    const auto lat = readAprsDegrees(report.Lat, true);
    const auto lon = readAprsDegrees(report.Lon, false);
    return lat && lon && std::fabs(*lat) <= 90.0 && std::fabs(*lon) <= 180.0;
}

void decodeMonitorText(const std::string& text) {
    CheckingLog log;
    DecodedReport report;
    report.Lat = "x";
    report.Lon = "y";
    const char kind = decodeRX(text, report, log);
    if (std::string_view("BOSMU").find(kind) == std::string_view::npos ||
        !isPositionOnTheGlobe(report)) {
        std::abort();
    }
}

} // namespace

// The first byte chooses the form of the rest: bit 0-1 monitor text, TNC2 line or escaped
// monitor line; bit 2 pushes the text past the 4000-character window with the second byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t form = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((form & 4) != 0 && !text.empty()) {
        text.insert(0, 3990, text[0]);
    }
    switch (form & 3) {
    case 1: {
        CheckingLog log;
        LineDecoder lines(LineDecoder::Input::Tnc2, "20:51:59", log);
        std::string out;
        const bool read = lines.decode(text, out).ok;
        if (out.empty() || out.back() != '\n') {
            std::abort();
        }
        if (read) {
            decodeMonitorText(lines.monitorText()); // its report, checked like a monitor text's
        }
        break;
    }
    case 2: {
        std::string monitor;
        if (unescapeMonitorText(text, monitor).ok) {
            decodeMonitorText(monitor);
        }
        break;
    }
    default:
        decodeMonitorText(text);
    }
    return 0;
}
