// velmora-decode: APRS packets in, one JSON line per packet out, through the program's decoder.
#include "core/aprs/line_decoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kHelp =
    R"(Usage: velmora-decode [--monitor] [--records] [FILE...]

Decodes APRS packets with Velmora's decoder and prints one JSON object per line:
  {"kind":"B","Lat":"5130.12N","Lon":"00007.45W","from":"AB1CD-9 ","digi":"WIDE1-1,WIDE2-1*",
   "other":"Test","toStation":"","errors":0}
kind is B (position or anything else), O (object), S (status), M (message) or U (bulletin).
The fields are exactly what the decoder returns (the blank after the source included); bytes
outside printable ASCII are written as \u00XX. errors counts the decoder's error records.

Input (FILE, or standard input when none is given), one packet per line:
  default     TNC2 form, SRC>DEST,PATH:info; <0xNN> stands for any byte (write CR as <0x0d>).
              Each line is turned into the monitor text an AGW engine delivers:
              " 1:Fm SRC To DEST Via PATH <UI pid=F0 Len=N PF=0 >[hh:mm:ss]\r" info "\r"
              (" Via PATH" only when there is a path; "*" marks are kept as written).
  --monitor   monitor texts, with the C escapes \r, \n, \xNN and \\.
Empty lines are skipped. A line that cannot be read gives {"error":"..."} and a note on
standard error; decoding goes on.

Options:
  --records   also print the decoder's error records on standard error
  --help      show this text
)";

// Writes the decoder's records to standard error, or nowhere.
class StderrLog : public velmora::ErrorLog {
public:
    explicit StderrLog(bool enabled) : enabled_(enabled) {}
    void append(const std::string& record) override {
        if (enabled_) {
            std::fwrite(record.data(), 1, record.size(), stderr);
        }
    }

private:
    bool enabled_;
};

std::string currentTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

struct Options {
    velmora::LineDecoder::Input input = velmora::LineDecoder::Input::Tnc2;
    bool records = false;
    bool help = false;
    std::vector<std::string> files;
    std::string badOption;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--monitor") {
            options.input = velmora::LineDecoder::Input::Monitor;
        } else if (arg == "--records") {
            options.records = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg.starts_with("-") && arg != "-") {
            options.badOption = arg;
        } else {
            options.files.emplace_back(arg);
        }
    }
    return options;
}

class Decoder {
public:
    Decoder(const Options& options, velmora::ErrorLog& records)
        : lines_(options.input, currentTimeOfDay(), records) {
        out_.reserve(kFlushSize + 4096);
    }
    ~Decoder() { flush(); }

    void decodeLine(std::string_view line, const char* name) {
        ++lineNumber_;
        if (line.empty()) {
            return;
        }
        const velmora::MonitorTextResult read = lines_.decode(line, out_);
        if (!read.ok) {
            std::fprintf(stderr, "velmora-decode: %s:%zu: %.*s\n", name, lineNumber_,
                         static_cast<int>(read.error.size()), read.error.data());
        }
        if (out_.size() >= kFlushSize) {
            flush();
        }
    }

    // Reads the whole stream in large blocks and cuts it into lines.
    void decodeStream(std::FILE* in, const char* name) {
        lineNumber_ = 0;
        std::string pending;
        std::vector<char> block(1 << 16);
        std::size_t got = 0;
        while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) {
            std::string_view data(block.data(), got);
            for (auto newline = data.find('\n'); newline != std::string_view::npos;
                 newline = data.find('\n')) {
                pending.append(data.substr(0, newline));
                decodeLine(withoutCr(pending), name);
                pending.clear();
                data.remove_prefix(newline + 1);
            }
            pending.append(data);
        }
        decodeLine(withoutCr(pending), name);
    }

private:
    static constexpr std::size_t kFlushSize = 1 << 16;

    // A CR before the newline belongs to the line end (write <0x0d> for a CR in a packet).
    static std::string_view withoutCr(std::string_view line) {
        return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    }

    void flush() {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
    }

    velmora::LineDecoder lines_;
    std::string out_;
    std::size_t lineNumber_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
        return 0;
    }
    if (!options.badOption.empty()) {
        std::fprintf(stderr, "velmora-decode: unknown option %s (see --help)\n",
                     options.badOption.c_str());
        return 2;
    }
    StderrLog records(options.records);
    Decoder decoder(options, records);
    if (options.files.empty()) {
        decoder.decodeStream(stdin, "stdin");
        return 0;
    }
    int status = 0;
    for (const std::string& file : options.files) {
        std::FILE* in = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
        if (in == nullptr) {
            std::fprintf(stderr, "velmora-decode: cannot open %s: %s\n", file.c_str(),
                         std::strerror(errno));
            status = 1;
            continue;
        }
        decoder.decodeStream(in, file.c_str());
        if (in != stdin) {
            std::fclose(in);
        }
    }
    return status;
}
