// Reading a map picture file: the most memory a map may take, and what to say of a picture over
// it or of one whose file ends before the picture does.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

class QImageReader;

namespace velmora {

// What a map window can hold, in MB: the largest picture Qt's readers decode once the program
// has started, counted as they count it, at four bytes a pixel (16384 x 16384 pixels, say).
inline constexpr int kMapPictureLimitMB = 1024;

// Raises Qt's readers from their own 128 MB to that limit; done once, at the program's start.
void allowMapPicturesUpToTheLimit();

// When the picture of `reader` is over the readers' limit: its size and the memory it needs, as
// "40000 x 40000 pixels, 6104 MB once decoded, over the 1024 MB a map window can hold".
std::optional<QString> tooLargeForAMap(QImageReader& reader);

struct MapPictureRead {
    QImage image; // null when the picture cannot be shown
    QString note; // for the status line, when it is refused or shown incomplete
};

// Reads the picture file at `path` for a map window.
MapPictureRead readMapPicture(const QString& path);

} // namespace velmora
