// The bundled sample maps, the default value of MAPS_DIR=.
#include "gui/app/maps_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {

std::string defaultMapsDir() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    // cleanPath resolves the "..", so a program in /usr/bin looks in /usr/share/velmora/maps.
    const QString installedBeside =
        QDir::cleanPath(programDir.absoluteFilePath(QStringLiteral("../share/velmora/maps")));
    // The first of these that exists as a folder wins; the installed one is tried first.
    for (const QString& dir : {installedBeside, QStringLiteral(VELMORA_SOURCE_MAPS_DIR)}) {
        if (QFileInfo(dir).isDir()) {
            return dir.toStdString();
        }
    }
    // This is returned even if the folder does not exist.
    return QStringLiteral(VELMORA_INSTALLED_MAPS_DIR).toStdString();
}

} // namespace velmora
