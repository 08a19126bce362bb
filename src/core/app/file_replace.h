// Replacing a file whole: the new text goes to a temporary file beside the target, is flushed to
// disk and renamed over the target, so a crash or a full disk leaves either the old file or the
// new one, never a part.
#pragma once

#include "core/app/result.h"

#include <filesystem>
#include <string_view>

namespace velmora {

// The steps a replacement takes on the file system, so that a test can make one of them fail.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    // Creates `path` (which must not exist), writes `text`, flushes it to disk and closes it.
    // A `mode` other than 0 becomes the file's permission bits; otherwise the umask decides.
    virtual Result writeNew(const std::filesystem::path& path, std::string_view text,
                            unsigned mode) = 0;
    virtual Result rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Flushes the directory's entries (a rename) to disk.
    virtual Result syncDirectory(const std::filesystem::path& dir) = 0;
};

// Writes all of `text` to the open file `fd`, again after an interrupted call: 0, or the
// system's error number (ENOSPC when nothing more would go).
int writeWhole(int fd, std::string_view text);

// The real file system.
FileSteps& systemFileSteps();

// Who may read the new file: as the old one (the umask's for a new file), or its owner alone.
enum class FileAccess { Keep, OwnerOnly };

// Replaces `target` by a file holding `text`, going through `tempName` in the directory of the
// file that `target` finally names: a symbolic link stays and its target gets the new text. An
// existing file keeps its permission bits unless `access` says otherwise. The temporary file is
// gone afterwards, whether the replacement worked or not.
Result replaceFile(const std::filesystem::path& target, std::string_view tempName,
                   std::string_view text, FileSteps& steps = systemFileSteps(),
                   FileAccess access = FileAccess::Keep);

} // namespace velmora
