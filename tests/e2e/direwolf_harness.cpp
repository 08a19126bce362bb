// Runs Direwolf headless on a pipe of 16-bit mono 44100 Hz audio: silence in real time while
// idle, packet audio from gen_packets at full speed when a test plays packets. Its transmitter
// writes to a file through ALSA's file plugin, which atest decodes again.
#include "direwolf_harness.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kSampleRate = 44100;
// 44100 / 50 = 882 samples of 2 bytes, giving 1764 bytes.
constexpr std::size_t kSilenceChunkBytes = kSampleRate / 50 * 2; // 20 ms
// 44100 / 4 = 11025 samples, giving 22050 bytes.
constexpr std::size_t kGapBytes = kSampleRate / 4 * 2;           // 250 ms between packets

std::runtime_error failure(const std::string& what) {
    // errno is read here, so failure must be called straight after the call that failed.
    return std::runtime_error(what + (errno ? std::string(": ") + std::strerror(errno) : ""));
}

// A file that cannot be opened yields an empty string. transmitted() meets this before the engine
// has sent anything.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// PATH directories are tried in order and the first executable match wins. Without PATH, /usr/bin
// and /bin are searched.
fs::path findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    throw std::runtime_error(name + " not found on PATH: install the Debian package direwolf "
                                    "(scripts/install-deps)");
}

// True when this process already has a network namespace other than init's.
bool hasOwnNetwork() {
    // Two namespaces are the same exactly when their /proc links share inode and device.
    struct stat self {};
    struct stat init {};
    return ::stat("/proc/self/ns/net", &self) == 0 && ::stat("/proc/1/ns/net", &init) == 0 &&
           (self.st_ino != init.st_ino || self.st_dev != init.st_dev);
}

// A new network namespace starts with lo down. Its flags are read, UP and RUNNING are added, and
// they are written back.
void bringLoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        throw failure("socket for the loopback interface");
    }
    ifreq request{};
    // The last byte of ifr_name stays zero from the value-initialisation, so the name is always
    // terminated.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags |= IFF_UP | IFF_RUNNING;
        ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(fd);
    if (!ok) {
        throw failure("bringing the loopback interface up");
    }
}

// The same name appears in the engine's ADEVICE line and in the ALSA definition below.
constexpr const char* kCaptureDevice = "velmora_transmitted";

// ALSA reads this from the engine's HOME: a playback device that keeps what it is given.
std::string alsaCaptureConfig(const fs::path& rawFile) {
    // A file plugin over the null device, so transmitted samples end up in rawFile as raw bytes
    // with no header.
    return std::string("pcm.") + kCaptureDevice + " {\n    type file\n    slave.pcm \"null\"\n" +
           "    file \"" + rawFile.string() + "\"\n    format \"raw\"\n}\n";
}

std::string configText(const EngineOptions& options) {
    std::ostringstream conf;
    // ADEVICE gives stdin as the engine's input and the capture device as its output. extraConfig
    // lines are appended after the fixed lines.
    conf << "ADEVICE stdin " << kCaptureDevice << "\nARATE " << kSampleRate
         << "\nACHANNELS 1\nCHANNEL 0\nMYCALL " << options.myCall << "\nMODEM 1200\nAGWPORT "
         << options.agwPort << "\nKISSPORT " << options.kissPort << "\n";
    for (const std::string& line : options.extraConfig) {
        conf << line << "\n";
    }
    return conf.str();
}

// A single connect to loopback: true once something listens on the port.
bool portAccepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Reads size bytes at `at` as little-endian, from the highest byte down. For example, 44 AC 00 00
// gives 0xAC44, which is 44100. at() throws if the bytes run past the end.
std::uint32_t readLE(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size; i-- > 0;) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    }
    return value;
}

// The samples of a WAV file from gen_packets, checked to be what the engine was told to read.
std::string wavSamples(const std::string& wav) {
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) {
        throw std::runtime_error("gen_packets wrote no WAV file");
    }
    bool formatOk = false;
    // Chunks are a 4-byte id, a 4-byte size and a body padded to even length. In "fmt ", body
    // offsets 2, 4 and 14 hold channels (must be 1), rate (must be 44100) and bits per sample
    // (must be 16).
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::string id = wav.substr(at, 4);
        const std::uint32_t size = readLE(wav, at + 4, 4);
        if (id == "fmt " && size >= 16) {
            formatOk = readLE(wav, at + 10, 2) == 1 && readLE(wav, at + 12, 4) == kSampleRate &&
                       readLE(wav, at + 22, 2) == 16;
        }
        if (id == "data") {
            if (!formatOk) {
                throw std::runtime_error("gen_packets audio is not 16-bit mono 44100 Hz");
            }
            // substr clamps the result if the data chunk claims more bytes than the file holds.
            return wav.substr(at + 8, size);
        }
        // Skip the 8-byte header, the body and any pad byte. A 17-byte chunk advances by 26.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error("gen_packets WAV file has no data");
}

std::string littleEndian(std::uint32_t value, int size) {
    std::string out;
    for (int i = 0; i < size; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return out;
}

// A 44-byte PCM header for the given samples: mono, 44100 Hz, 88200 bytes per second, 2-byte
// blocks, 16 bits. The RIFF size is 36 plus the data size.
std::string wavFile(const std::string& samples) {
    const auto size = static_cast<std::uint32_t>(samples.size());
    return "RIFF" + littleEndian(36 + size, 4) + "WAVEfmt " + littleEndian(16, 4) +
           littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(kSampleRate, 4) +
           littleEndian(kSampleRate * 2, 4) + littleEndian(2, 2) + littleEndian(16, 2) + "data" +
           littleEndian(size, 4) + samples;
}

// Collects the command's whole stdout up to end of file. Its exit status is not looked at.
std::string runAndRead(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw failure("popen " + command);
    }
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    ::pclose(pipe);
    return out;
}

// Drops each ESC [ sequence up to and including the first 'm' or 'J'. The continue then steps past
// that letter. A sequence with no ending drops the rest of the text.
std::string withoutColours(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            i = text.find_first_of("mJ", i);
            if (i == std::string::npos) {
                break;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// atest prints each decoded frame as "[channel] FROM>TO,PATH:info".
std::vector<std::string> decodedPackets(const std::string& atestOutput) {
    std::vector<std::string> packets;
    std::istringstream lines(withoutColours(atestOutput));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t close = line.find("] ");
        if (line.rfind("[", 0) == 0 && close != std::string::npos) {
            packets.push_back(line.substr(close + 2));
        }
    }
    return packets;
}

} // namespace

// unshare runs only outside a private namespace already, but loopback is brought up either way.
void enterPrivateNetwork() {
    if (!hasOwnNetwork() && ::unshare(CLONE_NEWNET) != 0) {
        throw failure("unshare(CLONE_NEWNET) for a private network (run as root, or inside "
                      "unshare -n)");
    }
    bringLoopbackUp();
}

// Shared by the test thread and the feeder thread: queueMutex guards queue, feeding is the
// feeder's stop flag, and pid is -1 when no child is left to reap.
struct DirewolfEngine::State {
    EngineOptions options;
    fs::path workDir;
    pid_t pid = -1;
    int audioFd = -1;
    std::thread feeder;
    std::atomic<bool> feeding{false};
    std::mutex queueMutex;
    std::string queue; // packet audio waiting for the engine

    fs::path logPath() const { return workDir / "direwolf.log"; }
    fs::path transmittedPath() const { return workDir / "transmitted.raw"; }
    void start();
    void launch(const fs::path& direwolf);
    void waitUntilAccepting();
    void feed();
    bool exited(std::chrono::milliseconds within);
    void cleanUp();
};

void DirewolfEngine::State::start() {
    // All three tools are checked before anything is created, so a missing one throws with nothing
    // to clean up.
    const fs::path direwolf = findProgram("direwolf");
    findProgram("gen_packets");
    findProgram("atest");
    char dir[] = "/tmp/velmora-e2e-XXXXXX";
    // mkdtemp replaces the XXXXXX in dir itself with a unique name.
    if (::mkdtemp(dir) == nullptr) {
        throw failure("mkdtemp");
    }
    workDir = dir;
    // Both files go into workDir, which becomes the engine's working directory and HOME, where
    // ALSA looks for .asoundrc.
    std::ofstream(workDir / "direwolf.conf") << configText(options);
    std::ofstream(workDir / ".asoundrc") << alsaCaptureConfig(transmittedPath());
    ::signal(SIGPIPE, SIG_IGN); // an engine that dies must fail the test, not kill it
    // launch sets audioFd, so it must come before the feeder starts writing. Waiting for the ports
    // comes last, since the engine needs input to keep running.
    launch(direwolf);
    feeding = true;
    feeder = std::thread([this] { feed(); });
    waitUntilAccepting();
}

void DirewolfEngine::State::launch(const fs::path& direwolf) {
    int audio[2];
    // O_CLOEXEC keeps the write end out of the engine. dup2 onto stdin clears that flag on the
    // copy, so only the read end survives exec.
    if (::pipe2(audio, O_CLOEXEC) != 0) {
        throw failure("pipe for the engine's audio");
    }
    const int logFd = ::open(logPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a crashed test
        ::dup2(audio[0], STDIN_FILENO);
        ::dup2(logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        if (::chdir(workDir.c_str()) == 0 && ::setenv("HOME", workDir.c_str(), 1) == 0) {
            // With a pseudo-terminal requested, -p is added. If that exec fails, the plain exec is
            // tried, then exit status 127.
            if (options.kissPseudoTerminal) {
                ::execl(direwolf.c_str(), "direwolf", "-t", "0", "-p", "-c", "direwolf.conf", "-",
                        static_cast<char*>(nullptr));
            }
            ::execl(direwolf.c_str(), "direwolf", "-t", "0", "-c", "direwolf.conf", "-",
                    static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    ::close(audio[0]);
    ::close(logFd);
    // The parent keeps only the write end. audioFd is set before the fork check, so cleanUp can
    // still close it after a failed fork.
    audioFd = audio[1];
    if (pid < 0) {
        throw failure("fork for direwolf");
    }
}

void DirewolfEngine::State::waitUntilAccepting() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.startSeconds);
    // Polls both ports every 50 ms until both accept. A child that has ended, or a passed
    // deadline, throws with the engine's log.
    while (!portAccepts(options.agwPort) || !portAccepts(options.kissPort)) {
        if (exited(0ms)) {
            throw std::runtime_error("direwolf ended at start-up:\n" + readFile(logPath()));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error(
                "direwolf did not open its AGW port " + std::to_string(options.agwPort) +
                " and KISS port " + std::to_string(options.kissPort) + ":\n" + readFile(logPath()));
        }
        std::this_thread::sleep_for(50ms);
    }
}

// Silence keeps the engine alive and its receiver clear; packet audio goes out as soon as it
// is queued, which the engine decodes faster than real time.
void DirewolfEngine::State::feed() {
    const std::string silence(kSilenceChunkBytes, '\0');
    while (feeding) {
        std::string audio;
        {
            std::lock_guard lock(queueMutex);
            // Taking the whole queue under the lock empties it, so play() can append while this
            // batch is written.
            audio.swap(queue);
        }
        const bool idle = audio.empty();
        if (idle) {
            audio = silence;
        }
        // Loops over partial writes, and stops mid-batch once feeding is cleared.
        for (std::size_t at = 0; at < audio.size() && feeding;) {
            const ssize_t written = ::write(audioFd, audio.data() + at, audio.size() - at);
            // SIGPIPE is ignored from start() on, so a closed pipe shows up here as a failed write
            // rather than a signal.
            if (written <= 0) {
                return; // the engine is gone; the test notices through its connection
            }
            at += static_cast<std::size_t>(written);
        }
        // Only silence waits its own 20 ms, which keeps idle input at real-time pace. Queued
        // packet audio is written back to back.
        if (idle) {
            std::this_thread::sleep_for(20ms);
        }
    }
}

// Polls every 10 ms until the deadline. The do-while makes at least one check, so a zero wait
// still checks once. A reaped child, or none at all, clears pid.
bool DirewolfEngine::State::exited(std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    do {
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return true;
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Order matters: clear the flag, close the pipe so the engine's input ends, join the feeder, then
// allow 3 s for exit before SIGTERM and 1 s more before SIGKILL. A repeat call finds audioFd at
// -1, no feeder and pid at -1.
void DirewolfEngine::State::cleanUp() {
    feeding = false;
    if (audioFd >= 0) {
        ::close(audioFd); // end of input: the engine finishes
        audioFd = -1;
    }
    if (feeder.joinable()) {
        feeder.join();
    }
    if (pid > 0 && !exited(3000ms)) {
        ::kill(pid, SIGTERM);
        if (!exited(1000ms)) {
            ::kill(pid, SIGKILL);
            exited(1000ms);
        }
    }
}

// A destructor does not run for a constructor that throws, so stop() here ends any engine and
// feeder already started before rethrowing.
DirewolfEngine::DirewolfEngine(EngineOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
    try {
        state_->start();
    } catch (...) {
        stop();
        throw;
    }
}

// The work directory and its log go with the object. Removal errors are ignored.
DirewolfEngine::~DirewolfEngine() {
    stop();
    std::error_code ignored;
    fs::remove_all(state_->workDir, ignored);
}

// Runs gen_packets once per packet into the same packet.wav, reading it back before the next run.
// Each packet's samples, followed by 250 ms of silence, are appended to the queue under the lock.
void DirewolfEngine::play(const std::vector<std::string>& tnc2Packets) {
    const fs::path wav = state_->workDir / "packet.wav";
    const std::string command = "gen_packets -r 44100 -o '" + wav.string() + "' - >/dev/null";
    for (const std::string& packet : tnc2Packets) {
        FILE* generator = ::popen(command.c_str(), "w");
        if (generator == nullptr) {
            throw failure("popen gen_packets");
        }
        std::fwrite(packet.data(), 1, packet.size(), generator); // no newline: it would be sent
        if (::pclose(generator) != 0) {
            throw std::runtime_error("gen_packets failed on: " + packet);
        }
        const std::string samples = wavSamples(readFile(wav));
        std::lock_guard lock(state_->queueMutex);
        state_->queue += samples;
        state_->queue.append(kGapBytes, '\0');
    }
}

// Decodes everything written to the capture file so far. An odd trailing byte is cut so only whole
// 16-bit samples are wrapped in a WAV for atest at 1200 baud.
std::vector<std::string> DirewolfEngine::transmitted() const {
    std::string samples = readFile(state_->transmittedPath());
    samples.resize(samples.size() & ~std::size_t{1});
    if (samples.empty()) {
        return {};
    }
    const fs::path wav = state_->workDir / "transmitted.wav";
    std::ofstream(wav, std::ios::binary) << wavFile(samples);
    return decodedPackets(runAndRead("atest -B 1200 '" + wav.string() + "' 2>/dev/null"));
}

// The packet goes to decode_aprs as one line from a file in workDir. The result includes stderr,
// with colour codes removed.
std::string DirewolfEngine::decodeAprs(const std::string& tnc2Packet) const {
    findProgram("decode_aprs");
    const fs::path input = state_->workDir / "decode_aprs.txt";
    std::ofstream(input, std::ios::binary) << tnc2Packet << '\n';
    return withoutColours(runAndRead("decode_aprs < '" + input.string() + "' 2>&1"));
}

void DirewolfEngine::stop() {
    state_->cleanUp();
}

// Reuses the options, work directory, configuration and .asoundrc from start(). The new feeder
// captures the State pointer, which stays the same for the object's life.
void DirewolfEngine::restart() {
    state_->cleanUp();
    state_->launch(findProgram("direwolf"));
    state_->feeding = true;
    state_->feeder = std::thread([state = state_.get()] { state->feed(); });
    state_->waitUntilAccepting();
}

// Ports come from the options the engine was started with, not from the running engine.
std::uint16_t DirewolfEngine::agwPort() const {
    return state_->options.agwPort;
}

std::uint16_t DirewolfEngine::kissPort() const {
    return state_->options.kissPort;
}

std::string DirewolfEngine::log() const {
    return readFile(state_->logPath());
}

const std::filesystem::path& DirewolfEngine::workDir() const {
    return state_->workDir;
}

} // namespace velmora::e2e
