// The exports: stations as CSV, a track as GPX 1.1 that xmllint reads, traffic as a traffic file
// that the replay engine's reader takes back packet for packet.
#include "core/aprs/monitor_text.h"
#include "core/history/history_export.h"
#include "core/replay/traffic_file.h"
#include "support/monitor_texts.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using ::testing::HasSubstr;

// Coordinates are converted from degrees and minutes. "5130.00S" is 51 degrees 30.00 minutes, or
// 51.5, made negative for S. "00007.50W" is 7.50 minutes, or 0.125, made negative for W. A field
// containing a comma is quoted, and its inner quotes are doubled. Lines end in CRLF. The comment's
// byte above 0x7F comes out as two bytes.
TEST(HistoryExport, StationsAreCsvLinesQuotedWhereNeeded) {
    StoredStation station{"AB1CD-9", 0, secondsSinceEpoch({2026, 12, 13, 14, 3, 22}), {}};
    station.record.Lat = "5130.00S";
    station.record.Lon = "00007.50W";
    station.record.facts.symbol = "/>";
    station.record.status = "Net, \"tonight\"";
    station.record.comment = "caf\xE9";
    station.record.path = "Heard Direct";
    // A station with no fields set and a heard time of 0 gives empty columns and the epoch's
    // start.
    StoredStation bare{"EF2GH", 1, 0, {}};
    EXPECT_EQ(stationsCsv({station, bare}),
              "callsign,latitude,longitude,symbol,status,comment,path,last_heard\r\n"
              "AB1CD-9,-51.50000,-0.12500,/>,\"Net, \"\"tonight\"\"\",caf\xC3\xA9,Heard Direct,"
              "2026-12-13 14:03:22\r\n"
              "EF2GH,,,,,,,1970-01-01 00:00:00\r\n");
}

TEST(HistoryExport, ATrackIsAWellFormedGpx11Document) {
    const long long t = secondsSinceEpoch({2026, 12, 13, 14, 3, 22});
    const std::vector<StoredPosition> positions{{"A<&>", {51.5, -0.125, t}},
                                                {"A<&>", {51.6, -0.13, t + 65}}};
    // The third argument is an offset in seconds: 14:03:22 comes out as 13:03:22Z, 3600 seconds
    // earlier. The markup characters in the name are escaped, and the control byte is dropped.
    const std::string gpx = trackGpx("A<&>\x01", positions, 3600);
    EXPECT_THAT(gpx, HasSubstr("<gpx version=\"1.1\" creator=\"Velmora\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/1\">"));
    EXPECT_THAT(gpx, HasSubstr("<name>A&lt;&amp;&gt;</name>"));
    EXPECT_THAT(gpx, HasSubstr("<trkpt lat=\"51.500000\" lon=\"-0.125000\">"
                               "<time>2026-12-13T13:03:22Z</time></trkpt>"));
    // The second point, 65 seconds after the first, shows as 13:04:27Z.
    EXPECT_THAT(gpx, HasSubstr("<time>2026-12-13T13:04:27Z</time>"));

    // Well-formed, and with the elements GPX 1.1 requires, in their order (no schema file is
    // at hand offline to validate against).
    testing::TempDir dir;
    dir.write("track.gpx", gpx);
    const std::string file = (dir.path() / "track.gpx").string();
    // xmllint must be on the path. An exit status of 0 means the document parsed as well-formed
    // XML.
    ASSERT_EQ(std::system(("xmllint --noout " + file).c_str()), 0);
    // The XPath query matches on local-name() so the GPX namespace does not hide the elements. It
    // counts track points that have lat, lon and a time, and its output goes to a side file.
    ASSERT_EQ(std::system(("xmllint --noout --xpath \"count(/*[local-name()='gpx']/*[local-name()"
                           "='trk']/*[local-name()='trkseg']/*[local-name()='trkpt'][@lat and "
                           "@lon]/*[local-name()='time'])\" " +
                           file + " >" + file + ".count")
                              .c_str()),
              0);
    EXPECT_EQ(dir.read("track.gpx.count"), "2\n");
}

// A trailing NUL is dropped. An empty path gives no comma after the destination. '<' and bytes
// outside printable ASCII become <0xNN>, and so does a trailing space. Text with no monitor header
// gives an empty string.
TEST(HistoryExport, MonitorTextsBecomeTnc2Lines) {
    struct Case {
        std::string monitor;
        std::string tnc2;
    };
    const Case cases[] = {
        {testing::monitorText("!5130.12N/00007.45W-Test") + std::string(1, '\0'),
         "AB1CD-9>APRS,WIDE1-1,WIDE2-1:!5130.12N/00007.45W-Test"},
        {testing::monitorText(">Hi", ""), "AB1CD-9>APRS:>Hi"},
        {testing::monitorText("`v'Bl<x\x1C\r ", "N0DIG-3*"),
         "AB1CD-9>APRS,N0DIG-3*:`v'Bl<0x3C>x<0x1C><0x0D><0x20>"},
        {"no header at all", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monitorTextToTnc2(c.monitor), c.tnc2) << c.monitor;
    }
}

TEST(HistoryExport, TrafficIsATrafficFileThatReadsBackPacketForPacket) {
    const std::vector<std::string> packets{"AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Test",
                                           "EF2GH>APRS:>Net <open> \x1C tonight ",
                                           "M1GEO-7>UQ3QQ6-2,WIDE2-2:`v'Blp}>/"};
    std::vector<TrafficRecord> traffic;
    long long time = 1000;
    // Records are stamped 2 seconds apart from 1000. The file's seconds are relative to the first
    // record, so they read 0, 2 and 4.
    for (const std::string& packet : packets) {
        traffic.push_back(
            {time, TrafficDirection::Received, 0, testing::monitorFrameOfTnc2(packet).data});
        time += 2;
    }
    const std::string text = trafficFileText(traffic);
    const TrafficFile file = readTrafficFile(text);
    EXPECT_TRUE(file.problems.empty());
    ASSERT_EQ(file.entries.size(), packets.size());
    for (std::size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(file.entries[i].seconds, 2.0 * static_cast<double>(i));
        std::string unescaped;
        appendWithHexEscapes(file.entries[i].tnc2, unescaped);
        EXPECT_EQ(unescaped, packets[i]);
    }
}

// The new content replaces the old, and no ".out.csv.tmp" is left in the directory. A target
// inside a missing directory reports ok as false.
TEST(HistoryExport, AnExportReplacesItsFileWhole) {
    testing::TempDir dir;
    dir.write("out.csv", "old");
    ASSERT_TRUE(writeExportFile(dir.path() / "out.csv", "new").ok);
    EXPECT_EQ(dir.read("out.csv"), "new");
    EXPECT_FALSE(dir.exists(".out.csv.tmp"));
    EXPECT_FALSE(writeExportFile(dir.path() / "missing" / "out.csv", "x").ok);
}

} // namespace
} // namespace velmora
