// A real AGW engine for end-to-end tests: Direwolf, headless, fed packet audio made from TNC2
// text, private to the test process.
//
//   int main() { velmora::e2e::enterPrivateNetwork(); ... }       // before any thread starts
//   velmora::e2e::DirewolfEngine engine;                    // up, AGW and KISS ports accepting
//   engine.play({"AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-Test"}); // heard as a "U" frame
//   engine.transmitted();                          // {"NOCALL-9>CQ,WIDE2-2:ack12", ...} on air
//   engine.stop();                                               // or let it go out of scope
//
// Every failure throws std::runtime_error with the reason (and the engine's output when it has
// any), so a test fails, never skips, when Direwolf is missing or misbehaves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velmora::e2e {

// Moves the whole process into a new network namespace with its loopback up, so that the
// engine's port, which it binds on all interfaces, is seen by nothing outside the test. Call
// first thing in main: a namespace change reaches only threads started after it. Needs root
// (or CAP_SYS_ADMIN); does nothing more when the process already has a namespace of its own.
void enterPrivateNetwork();

struct EngineOptions {
    std::uint16_t agwPort = 8000;
    std::uint16_t kissPort = 8001; // KISS over TCP, open beside the AGW port
    std::string myCall = "N0CALL";
    int startSeconds = 10;                // how long the engine may take until its AGW port accepts
    std::vector<std::string> extraConfig; // further lines of its configuration (an iGate's)
    // A KISS TNC on a pseudo-terminal too ("direwolf -p"), as a serial TNC would be: its device
    // is named in the log ("Virtual KISS TNC is available on /dev/pts/3").
    bool kissPseudoTerminal = false;
};

class DirewolfEngine {
public:
    explicit DirewolfEngine(EngineOptions options = {});
    ~DirewolfEngine();
    DirewolfEngine(const DirewolfEngine&) = delete;
    DirewolfEngine& operator=(const DirewolfEngine&) = delete;

    // Turns each TNC2 packet ("FROM>TO,PATH:info"; "<0xNN>" writes any byte) into AFSK audio
    // with gen_packets and queues it, with a short gap after each, for the engine's input. Returns
    // once queued; the engine reports each packet it decodes as a "U" frame moments later.
    void play(const std::vector<std::string>& tnc2Packets);

    // What the engine has put on air so far, decoded again from its transmitted audio with
    // atest: one TNC2 line per frame ("NOCALL-9>CQ,RELAY,WIDE:text"), in order. The audio
    // reaches the capture file a moment after the engine reports the frame as sent.
    std::vector<std::string> transmitted() const;

    // What decode_aprs makes of one TNC2 packet ("NOCALL-9>APZVLM:$GPGGA,..."): its explanation
    // without colours, as "N 51 30.0000, W 000 07.5000" for a position.
    std::string decodeAprs(const std::string& tnc2Packet) const;

    // Ends the audio input, which ends the engine; kills it if it lingers. Idempotent.
    void stop();

    // Stops the engine and starts a new one on the same port; returns once it accepts.
    void restart();

    std::uint16_t agwPort() const;
    std::uint16_t kissPort() const;
    std::string log() const; // everything the engine has printed so far
    const std::filesystem::path& workDir() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace velmora::e2e
