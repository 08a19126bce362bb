// The font of the lists whose lines are laid out in columns of characters.
#pragma once

#include <QFont>
#include <QList>

namespace velmora {

// Whether every printable ASCII character advances the same width in `font`, as the columns of
// a list need: fontconfig may give the system's fixed font a face that Qt does not call fixed
// pitch although its letters, digits and signs line up, or one whose characters do not.
bool advancesAlike(const QFont& font);

// The first of `candidates` whose characters advance alike; the first of them when none do.
QFont firstEvenFont(const QList<QFont>& candidates);

// The lists' font: the system's fixed font, or DejaVu Sans Mono at its size when the system's
// characters do not line up.
QFont columnFont();

} // namespace velmora
