// The error log of the reception path.
#include "core/app/error_log.h"

#include "core/app/file_names.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

std::filesystem::path errorLogFile(const std::filesystem::path& appDir) {
    return findFileNoCase(appDir, kErrorLogFileName).value_or(appDir / kErrorLogFileName);
}

std::string formatErrorRecord(std::string_view description, ErrorSource source,
                              std::string_view data) {
    std::string record = "\"";
    record += description;
    record += source == ErrorSource::Decoder ? " error decodeRX:" : " error:";
    record += data;
    record += "\"\r\n";
    return record;
}

namespace {

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

void writeAll(int fd, const std::string& record) {
    const char* next = record.data();
    std::size_t left = record.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // a full disk drops the rest of the record
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

} // namespace

// Non-blocking, so that a FIFO without a reader fails at once instead of waiting for one.
int FileErrorLog::openLog() const {
    return ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
}

void FileErrorLog::noteNotWritten() {
    if (noted_) {
        return;
    }
    noted_ = true;
    if (notice_) {
        notice_("Error log " + file_.string() + " is not a plain file: failures are not recorded");
    }
}

void FileErrorLog::append(const std::string& record) {
    // A log that cannot be written must not stop reception: the record is dropped.
    Descriptor log(openLog());
    if (log.get() < 0) {
        if (errno == ENXIO) {
            noteNotWritten(); // a FIFO nobody reads
        }
        return;
    }
    struct stat status {};
    if (::fstat(log.get(), &status) != 0) {
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        noteNotWritten();
        return;
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > 0 && size + record.size() > limit_) {
        std::filesystem::path older = file_;
        older += ".1";
        log.reset(-1);
        if (::rename(file_.c_str(), older.c_str()) != 0) {
            return; // the log stays at its limit rather than grow
        }
        log.reset(openLog());
        if (log.get() < 0 || ::fstat(log.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
            return;
        }
    }
    writeAll(log.get(), record);
}

} // namespace velmora
