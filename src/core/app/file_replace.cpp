// Replacing a file whole through a temporary file.
#include "core/app/file_replace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velmora {

namespace {

Result failure(const std::string& what, const std::filesystem::path& path, int error) {
    return Result::failure(what + " " + path.string() + ": " + std::strerror(error));
}

} // namespace

int writeWhole(int fd, std::string_view text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : ENOSPC;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

namespace {

class SystemFileSteps final : public FileSteps {
public:
    Result writeNew(const std::filesystem::path& path, std::string_view text,
                    unsigned mode) override {
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            return failure("Cannot create", path, errno);
        }
        if (mode != 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
            const int error = errno;
            ::close(fd);
            return failure("Cannot create", path, error);
        }
        if (const int error = writeWhole(fd, text); error != 0) {
            ::close(fd);
            return failure("Cannot write", path, error);
        }
        if (::fsync(fd) != 0) {
            const int error = errno;
            ::close(fd);
            return failure("Cannot write", path, error);
        }
        if (::close(fd) != 0) {
            return failure("Cannot write", path, errno);
        }
        return {};
    }

    Result rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return failure("Cannot replace", to, errno);
        }
        return {};
    }

    Result syncDirectory(const std::filesystem::path& dir) override {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return failure("Cannot open", dir, errno);
        }
        const int synced = ::fsync(fd);
        const int error = errno;
        ::close(fd);
        // Some file systems cannot sync a directory; the rename itself has happened.
        if (synced != 0 && error != EINVAL && error != ENOTSUP) {
            return failure("Cannot write", dir, error);
        }
        return {};
    }
};

// The file a path finally names once every symbolic link is followed; the path itself when it
// is no link (or names nothing yet).
std::filesystem::path finalTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return path;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved;
}

} // namespace

FileSteps& systemFileSteps() {
    static SystemFileSteps steps;
    return steps;
}

Result replaceFile(const std::filesystem::path& target, std::string_view tempName,
                   std::string_view text, FileSteps& steps, FileAccess access) {
    const std::filesystem::path file = finalTarget(target);
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    const std::filesystem::path temp = dir / tempName;

    unsigned mode = 0;
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    }
    if (access == FileAccess::OwnerOnly) {
        mode = 0600; // set before the text is written: the secret is never readable by others
    }
    std::error_code fsError;
    // A stale temporary file may be a link left by anyone: it goes, and the new one is made
    // afresh, never written through.
    std::filesystem::remove(temp, fsError);
    Result result = steps.writeNew(temp, text, mode);
    if (!result.ok) {
        result.error += " (replacing " + file.string() + ")";
    } else {
        result = steps.rename(temp, file);
    }
    if (!result.ok) {
        std::filesystem::remove(temp, fsError); // a failed attempt leaves nothing behind
        return result;
    }
    return steps.syncDirectory(dir);
}

} // namespace velmora
