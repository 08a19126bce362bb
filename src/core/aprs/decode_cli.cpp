// velmora-decode's work behind main(): its options, reading the inputs line by line, the output.
#include "core/aprs/decode_cli.h"

#include "core/app/error_log.h"
#include "core/aprs/line_decoder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: velmora-decode [--monitor | --raw] [--records] [FILE...]

Decodes APRS packets with Velmora's decoder and prints one JSON object per line:
  {"kind":"B","Lat":"5130.12N","Lon":"00007.45W","from":"AB1CD-9 ","digi":"WIDE1-1,WIDE2-1*",
   "other":"Test","toStation":"","symbol":"/-","errors":0}
kind is B (position or anything else), O (object), S (status), M (message) or U (bulletin).
The fields are exactly what the decoder returns (the blank after the source included); bytes
outside printable ASCII are written as \u00XX. errors counts the decoder's error records.

Input (FILE, or standard input when none is given), one packet per line:
  default     TNC2 form, SRC>DEST,PATH:info; <0xNN> stands for any byte (write CR as <0x0d>).
              Each line is turned into the monitor text an AGW engine delivers:
              " 1:Fm SRC To DEST Via PATH <UI pid=F0 Len=N PF=0 >[hh:mm:ss]\r" info "\r"
              (" Via PATH" only when there is a path; "*" marks are kept as written).
  --monitor   monitor texts, with the C escapes \r, \n, \xNN and \\.
  --raw       raw AX.25 UI frames in hex (blanks between bytes allowed), without flags and
              FCS, or as a KISS data frame beginning with C0. Each becomes the monitor text
              Direwolf gives (its path without "*" marks), decoded with the true heard path
              of the has-been-repeated bits: "*" after the last repeated digipeater, none
              when none was repeated.
Empty lines are skipped. A line that cannot be read gives {"error":"..."} and a note on
standard error; decoding goes on.

Options:
  --records   also print the decoder's error records on standard error
  --help      show this text
)";

// Passes the decoder's records on to the error stream, or drops them.
class StreamLog : public ErrorLog {
public:
    // When disabled, records are dropped and the error stream is not touched.
    StreamLog(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    void append(const std::string& record) override {
        if (enabled_) {
            err_.write(record.data(), static_cast<std::streamsize>(record.size()));
        }
    }

private:
    std::ostream& err_;
    bool enabled_;
};

struct Options {
    LineDecoder::Input input = LineDecoder::Input::Tnc2;
    bool records = false;
    bool help = false;
    std::vector<std::string> files;
    // Each unknown option overwrites the one before, so only the last is reported.
    std::string badOption; // the last one given
};

// Later --monitor or --raw override earlier ones. A lone "-" is a file name that reads standard
// input. Any other argument starting with '-' is unknown, and there is no end-of-options marker.
Options parseOptions(std::span<const std::string_view> args) {
    Options options;
    for (const std::string_view arg : args) {
        if (arg == "--monitor") {
            options.input = LineDecoder::Input::Monitor;
        } else if (arg == "--raw") {
            options.input = LineDecoder::Input::Raw;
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

// Cuts input streams into lines and writes the JSON lines in large blocks.
class StreamDecoder {
public:
    StreamDecoder(const Options& options, std::string timeOfDay, ErrorLog& records,
                  std::ostream& out, std::ostream& err)
        : lines_(options.input, std::move(timeOfDay), records), out_(out), err_(err) {
        // Output grows past kFlushSize by at most one decoded line before it is flushed. The extra
        // room lets most of those lines fit without growing the buffer.
        pending_.reserve(kFlushSize + 4096);
    }
    // Whatever is still pending is written when the decoder goes out of scope at the end of
    // runDecodeCli.
    ~StreamDecoder() { flush(); }
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // Reads in 64 KiB blocks and carries a partial line across blocks in `line`. The last call
    // handles a final line without a newline. When the input ends with a newline, that call sees
    // an empty line, which is skipped. Line numbers restart for each stream.
    void decodeStream(std::istream& in, std::string_view name) {
        lineNumber_ = 0;
        std::string line;
        std::vector<char> block(kBlockSize);
        // A short final block fails the read but still has a gcount, so it is processed. The next
        // pass reads nothing and ends the loop.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) ||
               in.gcount() > 0) {
            std::string_view data(block.data(), static_cast<std::size_t>(in.gcount()));
            for (auto newline = data.find('\n'); newline != std::string_view::npos;
                 newline = data.find('\n')) {
                line.append(data.substr(0, newline));
                decodeLine(withoutCr(line), name);
                line.clear();
                data.remove_prefix(newline + 1);
            }
            line.append(data);
        }
        decodeLine(withoutCr(line), name);
    }

private:
    static constexpr std::size_t kBlockSize = 1 << 16;
    static constexpr std::size_t kFlushSize = 1 << 16;

    // A CR before the newline belongs to the line end (write <0x0d> for a CR in a packet).
    static std::string_view withoutCr(std::string_view line) {
        return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    }

    void decodeLine(std::string_view line, std::string_view name) {
        ++lineNumber_;
        if (line.empty()) {
            return;
        }
        // The decoder adds its output to pending_. A line it cannot read also gets a note on the
        // error stream with the stream's name and line number.
        const Result read = lines_.decode(line, pending_);
        if (!read.ok) {
            note(name, read.error);
        }
        if (pending_.size() >= kFlushSize) {
            flush();
        }
    }

    // One write per note: the error stream is usually unbuffered.
    void note(std::string_view name, std::string_view error) {
        // The note takes the form "velmora-decode: NAME:LINE: error". note_ is reused so each note
        // costs no new buffer.
        note_.assign("velmora-decode: ").append(name).append(":");
        note_.append(std::to_string(lineNumber_)).append(": ").append(error).append("\n");
        err_.write(note_.data(), static_cast<std::streamsize>(note_.size()));
    }

    void flush() {
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        pending_.clear();
    }

    LineDecoder lines_;
    std::ostream& out_;
    std::ostream& err_;
    std::string pending_;
    std::string note_;
    std::size_t lineNumber_ = 0;
};

// Decodes every file in turn; one that cannot be opened is reported and skipped.
int decodeFiles(const Options& options, StreamDecoder& decoder, std::istream& in,
                std::ostream& err) {
    // A file that cannot be opened sets status 1, but the remaining files are still decoded.
    int status = 0;
    for (const std::string& file : options.files) {
        // "-" reads the given input stream and may be listed more than once.
        if (file == "-") {
            decoder.decodeStream(in, file);
            continue;
        }
        // Binary mode keeps CR bytes as they are; withoutCr strips the line-end CR itself.
        std::ifstream stream(file, std::ios::binary);
        if (!stream.is_open()) {
            err << "velmora-decode: cannot open " << file << ": " << std::strerror(errno) << '\n';
            status = 1;
            continue;
        }
        decoder.decodeStream(stream, file);
    }
    return status;
}

} // namespace

// Returns 0 after help or decoding, 2 for an unknown option, and 1 when a file could not be
// opened. --help wins over an unknown option. Lines that fail to decode do not change the status.
int runDecodeCli(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                 std::ostream& err, const Clock& clock) {
    const Options options = parseOptions(args);
    if (options.help) {
        out << kHelp;
        return 0;
    }
    if (!options.badOption.empty()) {
        err << "velmora-decode: unknown option " << options.badOption << " (see --help)\n";
        return 2;
    }
    StreamLog records(err, options.records);
    // The clock is read once, so every line decoded in this run gets the same time of day.
    StreamDecoder decoder(options, formatTimeOfDay(clock.now()), records, out, err);
    if (options.files.empty()) {
        decoder.decodeStream(in, "stdin");
        return 0;
    }
    return decodeFiles(options, decoder, in, err);
}

} // namespace velmora
