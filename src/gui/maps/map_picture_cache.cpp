// The decoded pictures of the map files in use.
#include "gui/maps/map_picture_cache.h"

#include "gui/maps/map_picture_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <map>
#include <tuple>

namespace velmora {

namespace {

// A file is the same while its path, size and modification time are.
struct FileKey {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;

    bool operator<(const FileKey& other) const {
        return std::tie(path, size, modified) < std::tie(other.path, other.size, other.modified);
    }
};

struct CachedPicture {
    std::weak_ptr<const PictureLevels> levels;
    QString note;
};

std::map<FileKey, CachedPicture>& cache() {
    static std::map<FileKey, CachedPicture> pictures;
    return pictures;
}

FileKey keyOf(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return {canonical.isEmpty() ? file.absoluteFilePath() : canonical, file.size(),
            file.lastModified().toMSecsSinceEpoch()};
}

// Entries whose picture no window shows any more.
void forgetUnused() {
    std::erase_if(cache(), [](const auto& entry) { return entry.second.levels.expired(); });
}

} // namespace

SharedMapPicture sharedMapPicture(const QString& path) {
    const FileKey key = keyOf(path);
    forgetUnused();
    if (const auto found = cache().find(key); found != cache().end()) {
        return {found->second.levels.lock(), found->second.note};
    }
    MapPictureRead read = readMapPicture(path);
    if (read.image.isNull()) {
        return {nullptr, read.note};
    }
    auto levels = std::make_shared<const PictureLevels>(std::move(read.image));
    cache()[key] = {levels, read.note};
    return {std::move(levels), read.note};
}

} // namespace velmora
