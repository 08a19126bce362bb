// The program's picture: the splash picture and the windows' icon, drawn rather than shipped.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace velmora {

QPixmap appPicture(int size);
QIcon appIcon();

} // namespace velmora
