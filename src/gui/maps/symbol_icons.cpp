// APRS symbol icons.
#include "gui/maps/symbol_icons.h"

#include "core/aprs/symbol.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace velmora {

namespace {

// Where Debian's fonts-font-awesome puts the font.
constexpr const char* kIconFontFiles[] = {
    "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
    "/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf"};

// Pairs a symbol's code character with the icon font's code point; each table below is scanned in
// order and its first entry for a code wins.
struct Glyph {
    char code;
    char16_t glyph;
};

// Font Awesome 4 code points by symbol code; the alternate table falls back to the primary one.
constexpr Glyph kPrimaryGlyphs[] = {
    {'!', 0xf132}, {'#', 0xf005}, {'$', 0xf095}, {'%', 0xf0e8}, {'&', 0xf0ec}, {'\'', 0xf072},
    {'(', 0xf135}, {')', 0xf193}, {'*', 0xf2dc}, {'+', 0xf0fe}, {',', 0xf024}, {'-', 0xf015},
    {'.', 0xf00d}, {':', 0xf06d}, {';', 0xf1bb}, {'<', 0xf21c}, {'=', 0xf238}, {'>', 0xf1b9},
    {'?', 0xf233}, {'A', 0xf0fa}, {'B', 0xf233}, {'C', 0xf21a}, {'E', 0xf06e}, {'F', 0xf0d1},
    {'H', 0xf236}, {'I', 0xf0ac}, {'K', 0xf19d}, {'L', 0xf108}, {'M', 0xf108}, {'N', 0xf0e0},
    {'P', 0xf132}, {'R', 0xf207}, {'S', 0xf197}, {'T', 0xf26c}, {'U', 0xf207}, {'V', 0xf03d},
    {'W', 0xf0c2}, {'X', 0xf072}, {'Y', 0xf21a}, {'Z', 0xf108}, {'[', 0xf183}, {']', 0xf0e0},
    {'^', 0xf072}, {'_', 0xf0c2}, {'`', 0xf09e}, {'a', 0xf0f9}, {'b', 0xf206}, {'c', 0xf024},
    {'d', 0xf06d}, {'e', 0xf1b0}, {'f', 0xf06d}, {'g', 0xf072}, {'h', 0xf0f8}, {'i', 0xf13d},
    {'j', 0xf1b9}, {'k', 0xf0d1}, {'l', 0xf109}, {'m', 0xf130}, {'n', 0xf0e8}, {'o', 0xf1ad},
    {'p', 0xf1b0}, {'r', 0xf012}, {'s', 0xf21a}, {'t', 0xf0d1}, {'u', 0xf0d1}, {'v', 0xf207},
    {'w', 0xf043}, {'x', 0xf108}, {'y', 0xf015}, {'z', 0xf015},
};

// Looked up only for symbols whose table character is not '/'; a code missing here falls back to
// kPrimaryGlyphs in symbolGlyph, so entries are needed only where the alternate icon differs.
constexpr Glyph kAlternateGlyphs[] = {
    {'!', 0xf071}, {'$', 0xf155}, {'%', 0xf0e7}, {'\'', 0xf071}, {'(', 0xf0c2}, {'+', 0xf067},
    {'/', 0xf041}, {'8', 0xf1eb}, {';', 0xf1bb}, {'<', 0xf024},  {'?', 0xf05a}, {'C', 0xf21a},
    {'J', 0xf0e7}, {'K', 0xf10b}, {'L', 0xf0eb}, {'N', 0xf13d},  {'O', 0xf135}, {'R', 0xf0f5},
    {'S', 0xf135}, {'T', 0xf0e7}, {'U', 0xf185}, {'X', 0xf0fa},  {'Y', 0xf10b}, {'`', 0xf0e9},
    {'c', 0xf132}, {'h', 0xf07a}, {'i', 0xf005}, {'j', 0xf0ad},  {'k', 0xf1b9}, {'m', 0xf041},
    {'r', 0xf183}, {'s', 0xf21a}, {'w', 0xf043}, {'z', 0xf015},
};

// The tile's border and glyph colour tell the tables apart: a primary-table symbol gets the first
// ink, every other symbol the second.
const QColor kPrimaryInk(20, 50, 120);
const QColor kAlternateInk(140, 25, 25);

// The font's family, loaded once; empty when the font is not installed.
const QString& iconFamily() {
    // The static local runs the lambda once, on first use; the first listed file that loads gives
    // the family. If none loads, the empty family makes symbolGlyph return 0, so every symbol
    // falls back to its drawn code character.
    static const QString family = [] {
        for (const char* file : kIconFontFiles) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id >= 0) {
                return QFontDatabase::applicationFontFamilies(id).value(0);
            }
        }
        return QString();
    }();
    return family;
}

// Linear scan of a table small enough that a map would buy nothing; 0 means "no entry" and is what
// callers test for.
template <std::size_t N> char16_t find(const Glyph (&glyphs)[N], char code) {
    for (const Glyph& glyph : glyphs) {
        if (glyph.code == code) {
            return glyph.glyph;
        }
    }
    return 0;
}

// Needs a non-empty symbol; both callers check for a size of 2 first. Only '/' picks the primary
// table, and any other first character picks the alternate one.
bool isPrimary(std::string_view symbol) {
    return symbol[0] == '/';
}

// Drawn for "/O" in place of a font glyph: a filled ellipse lifted 2 px above the centre, with a
// string line below it from y+4 to y+8.
void paintBalloon(QPainter& painter, QPointF centre) {
    painter.setBrush(QColor(220, 40, 40));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(centre + QPointF(0, -2), 5, 6);
    painter.drawLine(centre + QPointF(0, 4), centre + QPointF(0, 8));
}

// An 18 px square centred on `centre`, rounded by 3 px, white with a border in the table's ink.
void paintTile(QPainter& painter, QPointF centre, const QColor& ink) {
    const QRectF tile(centre.x() - kSymbolSize / 2.0, centre.y() - kSymbolSize / 2.0, kSymbolSize,
                      kSymbolSize);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(tile, 3, 3);
}

void paintText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
               const QColor& ink) {
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

// The overlay character, small and bold in the tile's lower right corner, outlined in white.
void paintOverlay(QPainter& painter, QPointF centre, char overlay) {
    // The outline pass comes first with a 2.5 px white pen and no brush. The fill pass then covers
    // its inner half in black with no pen, so only a white halo is left round the character, which
    // keeps it readable over the glyph beneath.
    QFont font;
    font.setPixelSize(9);
    font.setBold(true);
    QPainterPath path;
    path.addText(centre + QPointF(2, kSymbolSize / 2.0 - 1), font, QString(QLatin1Char(overlay)));
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
}

void drawSymbol(QPainter& painter, QPointF centre, std::string_view symbol) {
    // save() and restore() keep the render hints, pens, brushes and fonts set here from reaching
    // the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink = isPrimary(symbol) ? kPrimaryInk : kAlternateInk;
    paintTile(painter, centre, ink);
    const QRectF box(centre.x() - kSymbolSize / 2.0, centre.y() - kSymbolSize / 2.0, kSymbolSize,
                     kSymbolSize);
    // The order of choice: the balloon shape, then a font glyph, then the code character in bold
    // on its own.
    if (symbol == "/O") {
        paintBalloon(painter, centre);
    } else if (const char16_t glyph = symbolGlyph(symbol); glyph != 0) {
        QFont font(iconFamily());
        font.setPixelSize(12);
        paintText(painter, box, QString(QChar(glyph)), font, ink);
    } else {
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        // symbol[1] is the code character within its table, so a symbol with no glyph still shows
        // which code it is.
        paintText(painter, box, QString(QLatin1Char(symbol[1])), font, ink);
    }
    // The overlay goes on last, so it sits above whatever the tile shows.
    if (const char overlay = symbolOverlay(symbol); overlay != 0) {
        paintOverlay(painter, centre, overlay);
    }
    painter.restore();
}

QImage iconImage(std::string_view symbol, qreal ratio) {
    // Two pixels wider than the tile, so the border stroke at the tile's edge is not cut off. At a
    // ratio of 2 the image is 40 × 40 device pixels, and it still counts as 20 × 20 logical
    // pixels.
    const int side = kSymbolSize + 2;
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawSymbol(painter, QPointF(side / 2.0, side / 2.0), symbol);
    return image;
}

} // namespace

char16_t symbolGlyph(std::string_view symbol) {
    // Both the size check and the font check come before the table is read, so isPrimary never
    // sees an empty view.
    if (symbol.size() != 2 || iconFamily().isEmpty()) {
        return 0;
    }
    if (isPrimary(symbol)) {
        return find(kPrimaryGlyphs, symbol[1]);
    }
    const char16_t alternate = find(kAlternateGlyphs, symbol[1]);
    return alternate != 0 ? alternate : find(kPrimaryGlyphs, symbol[1]);
}

// The icon is drawn once for each symbol and device pixel ratio, then copied wherever it goes.
void paintSymbol(QPainter& painter, QPointF centre, std::string_view symbol) {
    // Anything but a two-character symbol draws nothing, which also keeps iconImage from indexing
    // past the end.
    if (symbol.size() != 2) {
        return;
    }
    // A painter with no device draws at a ratio of 1.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    static QHash<QString, QImage> icons;
    // One entry for each symbol and ratio: "/>" at a ratio of 2 has the key "/>2", and at 1.5 it
    // has "/>1.5". A screen with a different ratio therefore gets its own sharp image. Entries are
    // never removed.
    const QString key = QString::fromLatin1(symbol.data(), 2) + QString::number(ratio);
    auto found = icons.constFind(key);
    if (found == icons.constEnd()) {
        found = icons.insert(key, iconImage(symbol, ratio));
    }
    // Dividing the device-pixel size by the ratio gives the logical size, 20 × 20 at any ratio,
    // and the rectangle centres that on `centre`.
    const QSizeF size = QSizeF(found->size()) / ratio;
    painter.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), *found);
}

} // namespace velmora
