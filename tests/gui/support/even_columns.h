// What lines up a list's columns: every character its lines hold, printable ASCII, takes the
// same advance in the list's font. Measured here rather than trusting the font's fixed-pitch
// flag, which fontconfig leaves off for some monospaced faces.
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace velmora::testing {

inline ::testing::AssertionResult charactersAdvanceAlike(const QFont& font) {
    const QFontMetrics metrics(font);
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    if (space <= 0) {
        return ::testing::AssertionFailure() << "a space of no width";
    }
    for (char c = '!'; c <= '~'; ++c) {
        const int advance = metrics.horizontalAdvance(QLatin1Char(c));
        if (advance != space) {
            return ::testing::AssertionFailure()
                   << QFontInfo(font).family().toStdString() << ": '" << c << "' advances "
                   << advance << " pixels, a space " << space;
        }
    }
    return ::testing::AssertionSuccess() << QFontInfo(font).family().toStdString();
}

} // namespace velmora::testing
