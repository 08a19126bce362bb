// Reading a map picture file: the most memory a map may take, and what to say of a picture over
// it or of one whose file ends before the picture does.
#include "gui/maps/map_picture_file.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QImageReader>
#include <QtEndian>
#include <cmath>
#include <cstdlib>

namespace velmora {

namespace {

constexpr qint64 kBytesPerPixel = 4;
constexpr qint64 kMB = qint64{1024} * 1024;

// What the header of a BMP file declares: its size in pixels, and the bytes a whole file takes
// when its rows are not run-length coded (0 when they are).
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileBytes = 0;
};

std::optional<BmpLayout> bmpLayout(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray header = file.read(34);
    if (header.size() < 26 || !header.startsWith("BM")) {
        return std::nullopt;
    }
    const char* at = header.constData();
    const qint64 dataStart = qFromLittleEndian<quint32>(at + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(at + 14);
    BmpLayout layout;
    qint64 bitsPerPixel = 0;
    bool uncompressed = true;
    if (infoSize == 12) { // the oldest header, without compression
        layout.width = qFromLittleEndian<quint16>(at + 18);
        layout.height = qFromLittleEndian<quint16>(at + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(at + 24);
    } else if (infoSize >= 40 && header.size() >= 34) {
        layout.width = std::abs(static_cast<qint64>(qFromLittleEndian<qint32>(at + 18)));
        layout.height = std::abs(static_cast<qint64>(qFromLittleEndian<qint32>(at + 22)));
        bitsPerPixel = qFromLittleEndian<quint16>(at + 28);
        const quint32 compression = qFromLittleEndian<quint32>(at + 30);
        uncompressed = compression == 0 || compression == 3; // plain rows, or with colour masks
    } else {
        return std::nullopt;
    }
    if (uncompressed) {
        layout.fileBytes = dataStart + (layout.width * bitsPerPixel + 31) / 32 * 4 * layout.height;
    }
    return layout;
}

// Qt's JPEG reader shows a file cut short with the rest of the picture grey and reports nothing.
// A whole JPEG ends with its end-of-image marker, after which the reader stops and leaves the
// file; one cut short runs out of data first.
bool jpegCutShort(QIODevice* file) {
    const qint64 end = file == nullptr ? 0 : file->pos();
    if (end < 2 || !file->seek(end - 2)) {
        return false;
    }
    return file->read(2) != QByteArrayLiteral("\xff\xd9");
}

// Qt's BMP reader leaves the rows it finds no data for blank and reports nothing.
bool bmpCutShort(const QString& path) {
    const std::optional<BmpLayout> layout = bmpLayout(path);
    return layout && QFile(path).size() < layout->fileBytes;
}

// After the picture of `reader` has been read: told apart by their first bytes.
bool cutShort(QImageReader& reader) {
    QFile file(reader.fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray start = file.read(2);
    if (start == QByteArrayLiteral("\xff\xd8")) {
        return jpegCutShort(reader.device());
    }
    if (start == "BM") {
        return bmpCutShort(reader.fileName());
    }
    return false;
}

} // namespace

void allowMapPicturesUpToTheLimit() {
    QImageReader::setAllocationLimit(kMapPictureLimitMB);
}

std::optional<QString> tooLargeForAMap(QImageReader& reader) {
    const qint64 limitMB = QImageReader::allocationLimit();
    const QSize size = reader.size();
    qint64 width = size.width();
    qint64 height = size.height();
    if (!size.isValid()) {
        // Qt's BMP reader tells no size of a picture over 16384 x 16384 pixels.
        const std::optional<BmpLayout> bmp = bmpLayout(reader.fileName());
        if (!bmp) {
            return std::nullopt;
        }
        width = bmp->width;
        height = bmp->height;
    }
    const double bytes = static_cast<double>(width) * static_cast<double>(height) * kBytesPerPixel;
    if (limitMB <= 0 || bytes <= static_cast<double>(limitMB * kMB)) {
        return std::nullopt;
    }
    return QStringLiteral("%1 x %2 pixels, %3 MB once decoded, over the %4 MB a map window "
                          "can hold")
        .arg(width)
        .arg(height)
        .arg(static_cast<qint64>(std::ceil(bytes / kMB)))
        .arg(limitMB);
}

MapPictureRead readMapPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    if (const std::optional<QString> tooLarge = tooLargeForAMap(reader)) {
        return {{}, QStringLiteral("Map picture too large: %1 is %2").arg(path, *tooLarge)};
    }
    MapPictureRead read{reader.read(), {}};
    if (read.image.isNull()) {
        read.note = QStringLiteral("Map picture could not be loaded: %1").arg(path);
    } else if (cutShort(reader)) {
        read.note = QStringLiteral("Map picture incomplete, its file ends early: %1").arg(path);
    }
    return read;
}

} // namespace velmora
