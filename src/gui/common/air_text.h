// Texts from the air and from the program's files are bytes: one character per byte both ways.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace velmora {

inline QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string latin1Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// A details box's text (UTF-8): the details from the air, then lines of the program's own.
inline std::string detailsForBox(const std::string& airDetails,
                                 const std::vector<std::string>& ownLines) {
    std::string text = latin1(airDetails).toStdString();
    for (const std::string& line : ownLines) {
        text += "\r" + line;
    }
    return text;
}

} // namespace velmora
