// The symbol of each kind of position report, on real packets; the names Direwolf's decode_aprs
// gives them are in the comments.
#include "core/aprs/decoder.h"
#include "core/aprs/symbol.h"
#include "support/fakes.h"
#include "support/monitor_texts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct SymbolCase {
    const char* tnc2;
    const char* symbol;
};

const SymbolCase kReports[] = {
    // DIGI (white center)
    {"N1KEZ-1>BEACON,TCPIP*:!4526.63N/12250.08W#Beaverton Digi/iGate", "/#"},
    // house with yagi
    {"UT4UKA>APU25N,WIDE1-1,WIDE2-2:=5025.44N/03015.21EyPHG23602/ 144.8 IGATE", "/y"},
    // weather station, time stamped
    {"KQ4KX>APWW10,TCPIP*:/051341z2803.50N/08146.10W_200/003g008t070r000P000h90b10184w", "/_"},
    // normal car (side view), compressed with a time stamp
    {"G4ZLZ-9>APOT2A,WIDE1-1,WIDE2-2:/241707z/4QjXNFG>>.SG", "/>"},
    // Receive only IGate: compressed, overlay R
    {"VE7RXD-9>APRG14,TCPIP*:!R4o0p0'@k& sT", "R&"},
    // TcpIp on air network stn: an object
    {"W5LMM-11>APAGW,TCPIP*:;LMMHSMM1 *221603z3507.32N/10634.70WIW5LMM-HSMM-1 Broadband", "/I"},
    // Igate Generic: an item, overlay I
    {"N0CALL>APJIO4,TCPIP*:)iURUGUAY!3123.31SI05757.75W&_ (( iURUGUAY ))", "I&"},
    // HF gateway: Mic-E
    {"N2PYI-3>T2RY4Q:`h3\\l \x1c&/\"7Q}", "/&"},
    // a raw GPS sentence whose destination names no symbol
    {"KD0NBO-9>GPSS,WIDE1-1,WIDE2-2:$GPRMC,020415.00,A,3914.349826,N,09440.080847,W,000.000,"
     "000.00,141213,,*10",
     ""},
    // a raw GPS sentence to GPSC64: the primary table's 64th symbol, "_"
    {"AB1CD>GPSC63,WIDE1-1:$GPRMC,020415.00,A,3914.3498,N,09440.0808,W,000.0,000.0,141213,,*10",
     "/_"},
    // a status without a position has no symbol
    {"W4GCW-1>APWW10,TCPIP*:>Net tonight", ""},
};

TEST(PositionSymbol, IsReadFromEachKindOfPositionReport) {
    for (const SymbolCase& c : kReports) {
        DecodedReport report;
        testing::RecordingErrorLog errors;
        const AgwFrame frame = testing::monitorFrameOfTnc2(c.tnc2);
        decodeRX(frame.data, report, errors);
        EXPECT_EQ(report.facts.symbol, c.symbol) << c.tnc2;
    }
}

TEST(PositionSymbol, NamesAndOverlays) {
    const struct {
        const char* symbol;
        const char* name;
        char overlay;
    } cases[] = {{"/>", "car", 0},
                 {"/#", "digipeater", 0},
                 {"\\#", "digipeater", 0},
                 {"S#", "digipeater", 'S'},
                 {"/_", "weather station", 0},
                 {"/O", "balloon", 0},
                 {"I&", "gateway", 'I'},
                 {"/\"", "", 0},
                 {"", "", 0},
                 {"/", "", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(symbolName(c.symbol), c.name) << c.symbol;
        EXPECT_EQ(symbolOverlay(c.symbol), c.overlay) << c.symbol;
    }
}

} // namespace
} // namespace velmora
