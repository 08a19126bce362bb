// The program's version, set by the build from the project version.
#pragma once

#include <QString>

namespace velmora {

// major.minor.revision, as in 0.1.0.
inline QString programVersion() {
    return QStringLiteral("%1.%2.%3")
        .arg(VELMORA_VERSION_MAJOR)
        .arg(VELMORA_VERSION_MINOR)
        .arg(VELMORA_VERSION_PATCH);
}

} // namespace velmora
