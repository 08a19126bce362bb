// The font of the lists whose lines are laid out in columns of characters.
#include "gui/common/column_font.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace velmora {

bool advancesAlike(const QFont& font) {
    // Every character from '!' to '~' must match the space's advance.
    const QFontMetrics metrics(font);
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (char c = '!'; c <= '~'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) != space) {
            return false;
        }
    }
    // A font whose space advances zero pixels does not count, even if all the others match it.
    return space > 0;
}

QFont firstEvenFont(const QList<QFont>& candidates) {
    for (const QFont& font : candidates) {
        if (advancesAlike(font)) {
            return font;
        }
    }
    // An empty list gives a default-constructed QFont.
    return candidates.value(0);
}

QFont columnFont() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A copy of the system font, so DejaVu Sans Mono keeps the system font's size and other
    // attributes.
    QFont dejaVu = system;
    dejaVu.setFamilies({QStringLiteral("DejaVu Sans Mono")});
    return firstEvenFont({system, dejaVu});
}

} // namespace velmora
