// The GPS, SmartBeaconing and serial KISS TNC keys: defaults, values read, malformed values
// falling back, the engine's new kind, and every key written and read back.
#include "core/app/config_file.h"
#include "core/app/hardware_settings.h"
#include "core/app/setup_fields.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Seeds the GPS source, both baud rates, SmartBeaconing and the gpsd server with values no test
// expects. Finding a default after the read therefore proves the reader set that field.
Settings readText(const std::string& text) {
    Settings s;
    s.gps = GpsSourceKind::Serial; // left from an earlier reading
    s.gpsBaud = 1;
    s.kissBaud = 1;
    s.smartBeaconing = true;
    s.gpsdServer = "old:1";
    readConfigText(text, s);
    return s;
}

TEST(HardwareSettings, AFileWithoutTheKeysGivesTheDefaults) {
    // The default text carries none of the hardware keys, so each field here is the reader's own
    // fallback.
    const Settings s = readText(defaultConfigText("/maps"));
    EXPECT_EQ(s.gps, GpsSourceKind::Off);
    EXPECT_EQ(s.gpsdServer, "127.0.0.1:2947");
    EXPECT_EQ(s.gpsDevice, "");
    EXPECT_EQ(s.gpsBaud, 4800U);
    EXPECT_FALSE(s.smartBeaconing);
    EXPECT_EQ(s.smartBeaconingNumbers, (SmartBeaconingNumbers{60, 180, 5, 1800, 15, 30, 255}));
    EXPECT_EQ(s.kissDevice, "");
    EXPECT_EQ(s.kissBaud, 9600U);
    EXPECT_EQ(s.engineKind, EngineKind::Agw);
}

TEST(HardwareSettings, ValuesReadAndMalformedOnesFallBack) {
    struct Case {
        std::string line;
        std::function<bool(const Settings&)> holds;
        const char* what;
    };
    using G = GpsSourceKind;
    const std::vector<Case> cases{
        {"GPS=GPSD", [](const Settings& s) { return s.gps == G::Gpsd; }, "gpsd"},
        {"GPS= serial ", [](const Settings& s) { return s.gps == G::Serial; }, "serial"},
        {"GPS=OFF", [](const Settings& s) { return s.gps == G::Off; }, "off"},
        {"GPS=USB", [](const Settings& s) { return s.gps == G::Off; }, "unknown source"},
        {"GPSD_SERVER=gps.local:3000",
         [](const Settings& s) { return s.gpsdServer == "gps.local:3000"; }, "server"},
        {"GPSD_SERVER=nohost", [](const Settings& s) { return s.gpsdServer == "127.0.0.1:2947"; },
         "server without port"},
        {"GPSD_SERVER=h:99999", [](const Settings& s) { return s.gpsdServer == "127.0.0.1:2947"; },
         "port too big"},
        {"GPS_DEVICE= /dev/ttyACM0 ",
         [](const Settings& s) { return s.gpsDevice == "/dev/ttyACM0"; }, "device"},
        {"GPS_BAUD=9600", [](const Settings& s) { return s.gpsBaud == 9600; }, "baud"},
        {"GPS_BAUD=fast", [](const Settings& s) { return s.gpsBaud == 4800; }, "baud word"},
        {"GPS_BAUD=-9600", [](const Settings& s) { return s.gpsBaud == 4800; }, "baud sign"},
        {"GPS_BAUD=10", [](const Settings& s) { return s.gpsBaud == 4800; }, "baud too low"},
        {"SMARTBEACONING=on", [](const Settings& s) { return s.smartBeaconing; }, "on"},
        {"SMARTBEACONING=yes", [](const Settings& s) { return !s.smartBeaconing; }, "not on"},
        {"SMARTBEACONING_VALUES=50 120 3 1200 10 25 200",
         [](const Settings& s) {
             // SMARTBEACONING_VALUES needs exactly seven whole numbers, separated by blanks or by
             // the bars the file uses for commas. These make the whole set fall back: six or eight
             // numbers, a third number above the first, a zero second number, a sixth number of
             // 190, or a fraction.
             return s.smartBeaconingNumbers == SmartBeaconingNumbers{50, 120, 3, 1200, 10, 25, 200};
         },
         "numbers"},
        {"SMARTBEACONING_VALUES=50|120|3|1200|10|25|200",
         [](const Settings& s) { return s.smartBeaconingNumbers.fastSpeedMph == 50; },
         "numbers as the file stores commas"},
        {"SMARTBEACONING_VALUES=50 120 3 1200 10 25",
         [](const Settings& s) { return s.smartBeaconingNumbers == SmartBeaconingNumbers{}; },
         "six numbers"},
        {"SMARTBEACONING_VALUES=50 120 3 1200 10 25 200 7",
         [](const Settings& s) { return s.smartBeaconingNumbers == SmartBeaconingNumbers{}; },
         "eight numbers"},
        {"SMARTBEACONING_VALUES=5 120 50 1200 10 25 200",
         [](const Settings& s) { return s.smartBeaconingNumbers == SmartBeaconingNumbers{}; },
         "slow speed above fast"},
        {"SMARTBEACONING_VALUES=50 0 3 1200 10 25 200",
         [](const Settings& s) { return s.smartBeaconingNumbers == SmartBeaconingNumbers{}; },
         "no fast rate"},
        {"SMARTBEACONING_VALUES=50 120 3 1200 10 190 200",
         [](const Settings& s) { return s.smartBeaconingNumbers == SmartBeaconingNumbers{}; },
         "angle over 180"},
        {"SMARTBEACONING_VALUES=50 1.5 3 1200 10 25 200",
         [](const Settings& s) { return s.smartBeaconingNumbers == SmartBeaconingNumbers{}; },
         "a fraction"},
        {"ENGINE_KIND=KISS_SERIAL",
         [](const Settings& s) { return s.engineKind == EngineKind::KissSerial; }, "serial TNC"},
        {"ENGINE_KIND= kiss_serial",
         [](const Settings& s) { return s.engineKind == EngineKind::KissSerial; }, "any case"},
        {"ENGINE_KIND=KISS", [](const Settings& s) { return s.engineKind == EngineKind::Kiss; },
         "KISS over TCP still"},
        {"KISS_DEVICE=/dev/rfcomm0",
         [](const Settings& s) { return s.kissDevice == "/dev/rfcomm0"; }, "TNC device"},
        {"KISS_BAUD=19200", [](const Settings& s) { return s.kissBaud == 19200; }, "TNC baud"},
        {"KISS_BAUD=", [](const Settings& s) { return s.kissBaud == 9600; }, "TNC baud empty"},
    };
    for (const Case& c : cases) {
        // Each line is appended after the default text, so the file around the key is a normal
        // one.
        const Settings s = readText(defaultConfigText("/maps") + c.line + "\r\n");
        EXPECT_TRUE(c.holds(s)) << c.what << ": " << c.line;
    }
}

TEST(HardwareSettings, WrittenKeysReadBackAsTheyWere) {
    const testing::TempDir dir;
    // The same directory serves all three passes. The first `changeConfigKeys` call starts with no
    // file, and the later calls rewrite the file the earlier pass left.
    Settings wanted;
    wanted.gps = GpsSourceKind::Serial;
    wanted.gpsdServer = "10.1.2.3:2948";
    wanted.gpsDevice = "/dev/ttyUSB1";
    wanted.gpsBaud = 38400;
    wanted.smartBeaconing = true;
    wanted.smartBeaconingNumbers = {70, 90, 4, 900, 20, 35, 240};
    wanted.kissDevice = "/dev/rfcomm0";
    wanted.kissBaud = 1200;
    for (GpsSourceKind kind : {GpsSourceKind::Serial, GpsSourceKind::Gpsd, GpsSourceKind::Off}) {
        wanted.gps = kind;
        // The changes come from the wanted hardware settings. The ENGINE_KIND entry is added by
        // hand, so the engine kind is written in the same call.
        auto changes = hardwareSettingChanges(wanted);
        changes.push_back({kEngineKindKey, engineKindText(EngineKind::KissSerial), false});
        ASSERT_TRUE(changeConfigKeys(dir.path(), changes, "/maps").ok);
        Settings read;
        (void)readConfig(dir.path(), read);
        EXPECT_EQ(read.gps, wanted.gps);
        EXPECT_EQ(read.gpsdServer, wanted.gpsdServer);
        EXPECT_EQ(read.gpsDevice, wanted.gpsDevice);
        EXPECT_EQ(read.gpsBaud, wanted.gpsBaud);
        EXPECT_EQ(read.smartBeaconing, wanted.smartBeaconing);
        EXPECT_EQ(read.smartBeaconingNumbers, wanted.smartBeaconingNumbers);
        EXPECT_EQ(read.kissDevice, wanted.kissDevice);
        EXPECT_EQ(read.kissBaud, wanted.kissBaud);
        EXPECT_EQ(read.engineKind, EngineKind::KissSerial);
        // "NOCALL-9" comes from the default text that the first pass wrote. It surviving every
        // pass shows that changing keys keeps the other lines.
        EXPECT_EQ(read.ownCallsign, "NOCALL-9"); // the rest of the file as it was
    }
}

TEST(HardwareSettings, ASerialTncOnAnotherDeviceOrSpeedIsANewConnection) {
    Settings before;
    before.engineKind = EngineKind::KissSerial;
    before.kissDevice = "/dev/ttyUSB0";
    Settings otherDevice = before;
    otherDevice.kissDevice = "/dev/ttyUSB1";
    Settings otherSpeed = before;
    otherSpeed.kissBaud = 19200;
    Settings otherGps = before;
    otherGps.gps = GpsSourceKind::Gpsd;
    // For a serial TNC, a different device or a different baud rate counts as a new connection. A
    // change to the GPS source alone does not.
    EXPECT_TRUE(engineConnectionChanged(before, otherDevice));
    EXPECT_TRUE(engineConnectionChanged(before, otherSpeed));
    EXPECT_FALSE(engineConnectionChanged(before, otherGps));
}

} // namespace
} // namespace velmora
