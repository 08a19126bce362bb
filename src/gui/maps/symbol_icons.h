// APRS symbols drawn as icons: a glyph of the Font Awesome font (installed with the program's
// Debian dependencies) on a white tile, the overlay character of an alternate-table symbol over
// it, and a plain tile with the code for a symbol that has no icon.
#pragma once

#include <QPointF>
#include <string_view>

class QPainter;

namespace velmora {

// The tile's side in pixels, at every zoom.
inline constexpr int kSymbolSize = 18;

// The glyph of a symbol, or 0 when it has none (or the font is missing) and the code is drawn.
[[nodiscard]] char16_t symbolGlyph(std::string_view symbol);

// Paints the symbol centred on `centre`.
void paintSymbol(QPainter& painter, QPointF centre, std::string_view symbol);

} // namespace velmora
