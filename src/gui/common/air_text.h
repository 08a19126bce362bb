// Texts from the air and from the program's files are bytes: one character per byte both ways.
#pragma once

#include <QString>
#include <string>

namespace velmora {

inline QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string latin1Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

} // namespace velmora
