// The error log of the reception path: one quoted record per failing step.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr const char* kErrorLogFileName = "velmora.err";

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

// Appends each record to a file, opening and closing it every time.
class FileErrorLog : public ErrorLog {
public:
    explicit FileErrorLog(std::filesystem::path file) : file_(std::move(file)) {}
    void append(const std::string& record) override;

private:
    std::filesystem::path file_;
};

// Discards every record (for callers that have nowhere to write them).
class NullErrorLog : public ErrorLog {
public:
    void append(const std::string&) override {}
};

} // namespace velmora
