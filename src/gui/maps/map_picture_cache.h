// The decoded pictures of the map files in use: a file shown in several windows is decoded once
// and its picture shared, for as long as some window shows it.
#pragma once

#include "gui/maps/zoomed_picture.h"

#include <QString>
#include <memory>

namespace velmora {

struct SharedMapPicture {
    std::shared_ptr<const PictureLevels> levels; // null when the picture cannot be shown
    QString note; // for the status line, when it is refused or shown incomplete
};

// The picture of the file at `path`: the one already decoded while a window shows it and the
// file has not changed since, or else read anew.
SharedMapPicture sharedMapPicture(const QString& path);

} // namespace velmora
