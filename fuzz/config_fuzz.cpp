// Any bytes as a configuration file: the reader survives them and the one-key writer keeps every
// other line, replaces every line holding the key and reads back what it wrote.
#include "core/app/config_file.h"
#include "core/app/hardware_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* kKeys[] = {
    "CALLSIGN=",        "TX_ON_PORT=",     "UNPROTO=",  "AGW_WINSOCK_IP=",   "AGW_WINSOCK_PORT=",
    "BEACON_INTERVAL=", "BEACON_COMMENT=", "MAPS_DIR=", "LAST_MONITOR2_MAP="};

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The value a user could type: no line breaks (a box holds one line).
std::string valueFrom(std::string_view bytes) {
    std::string value;
    for (char c : bytes) {
        if (c != '\r' && c != '\n') {
            value += c;
        }
    }
    return value;
}

void checkRewrite(std::string_view text, const std::string& key, std::string value) {
    velmora::prepareConfigValue(value, false);
    const std::string out = velmora::replaceConfigKey(text, key, value);
    const auto before = velmora::splitConfigLines(text);
    const auto after = velmora::splitConfigLines(out);
    bool found = false;
    for (std::string_view line : before) {
        found = found || line.find(key) != std::string_view::npos;
    }
    require(after.size() == before.size() + (found ? 0 : 1));
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool holdsKey = before[i].find(key) != std::string_view::npos;
        require(holdsKey ? after[i] == key + value : after[i] == before[i]);
    }
    require(out.size() >= 2 && out.substr(out.size() - 2) == "\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velmora::Settings settings;
    velmora::readConfigText(bytes, settings);
    require(settings.unprotoPort <= 255);
    // What the hardware keys read is always usable: a speed a port takes, a schedule that is one.
    require(settings.gpsBaud >= velmora::kLowestBaud && settings.gpsBaud <= velmora::kHighestBaud);
    require(settings.kissBaud >= velmora::kLowestBaud &&
            settings.kissBaud <= velmora::kHighestBaud);
    const velmora::SmartBeaconingNumbers& beacon = settings.smartBeaconingNumbers;
    require(beacon.fastSpeedMph > beacon.slowSpeedMph && beacon.fastRateSeconds >= 1 &&
            beacon.fastRateSeconds <= beacon.slowRateSeconds && beacon.turnAngleDegrees <= 180);
    if (size < 2) {
        return 0;
    }
    const std::string key = kKeys[data[0] % std::size(kKeys)];
    const std::size_t split = 1 + data[1] % (size - 1);
    checkRewrite(bytes.substr(split), key, valueFrom(bytes.substr(1, split - 1)));
    return 0;
}
