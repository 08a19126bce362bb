// The error log of the reception path: one quoted record per failing step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr const char* kErrorLogFileName = "velmora.err";
// The log starts afresh once it would grow past this; the full one is kept as velmora.err.1
// (the log's name + ".1"), replacing the one before, so the two never take much more than twice
// as much.
inline constexpr std::uintmax_t kErrorLogLimit = std::uintmax_t{10} * 1024 * 1024;

// The error log of `appDir`: the file under any case of its name, else a new kErrorLogFileName.
std::filesystem::path errorLogFile(const std::filesystem::path& appDir);

// Where failing steps of the reception path are recorded. The program appends to
// kErrorLogFileName; tests collect the records.
class ErrorLog {
public:
    virtual ~ErrorLog() = default;
    virtual void append(const std::string& record) = 0;
};

// Who recorded the failure: the reception handler or the decoder.
enum class ErrorSource { Reception, Decoder };

// A record: a double quote, the description, " error:" (reception handler) or
// " error decodeRX:" (decoder), the frame's data text, a double quote, CR LF.
std::string formatErrorRecord(std::string_view description, ErrorSource source,
                              std::string_view data);

// Appends each record to a file, opening and closing it every time. Opening never waits: a
// FIFO or a device under the log's name is not written to, and the notice says so once.
class FileErrorLog : public ErrorLog {
public:
    explicit FileErrorLog(std::filesystem::path file, std::uintmax_t limit = kErrorLogLimit)
        : file_(std::move(file)), limit_(limit) {}
    void append(const std::string& record) override;

    // Where the log says that it cannot be written (the status line).
    void setNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }

private:
    int openLog() const;
    void noteNotWritten();

    std::filesystem::path file_;
    std::uintmax_t limit_;
    std::function<void(const std::string&)> notice_;
    bool noted_ = false;
};

// Discards every record (for callers that have nowhere to write them).
class NullErrorLog : public ErrorLog {
public:
    void append(const std::string&) override {}
};

} // namespace velmora
