// Picture1 of a map window: painting the picture and its labels, and the pointer in map units.
#include "gui/maps/map_picture.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

// The box is outlined with a pen 4 pixels wide, centred on its edge.
constexpr int kLabelPenHalf = 2;

QColor colourOf(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The largest bold font, at most 11 pixels (the box is 13 high), in which a typical callsign
// fits its box of 100 map units a character.
QFont labelFont(QFont font) {
    font.setBold(true);
    const QString typical = QStringLiteral("MM3ABC-15");
    const int boxWidth = 100 * static_cast<int>(typical.size()) / kTwipsPerPixel;
    for (int size = 11; size >= 8; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(typical) <= boxWidth) {
            break;
        }
    }
    return font;
}

int toPixels(std::int32_t mapUnits) {
    return mapUnits / kTwipsPerPixel;
}

int toMapUnits(double pixels) {
    return static_cast<int>(pixels * kTwipsPerPixel);
}

constexpr int kLineWidth = 4;
// Beyond the pen's half width: the round caps and the rasteriser's rounding.
constexpr int kLineMargin = kLineWidth / 2 + 2;
// A long slanted line is repainted as strips of this length, not as its bounding box.
constexpr int kLineStrip = 32;

QLine inPixels(const QLine& line) {
    return QLine(toPixels(line.x1()), toPixels(line.y1()), toPixels(line.x2()),
                 toPixels(line.y2()));
}

QRegion lineArea(const QLine& mapLine) {
    const QLine line = inPixels(mapLine);
    const int length = std::max(std::abs(line.dx()), std::abs(line.dy()));
    const int strips = std::max(1, (length + kLineStrip - 1) / kLineStrip);
    QRegion area;
    QPoint from = line.p1();
    for (int i = 1; i <= strips; ++i) {
        const QPoint to(line.x1() + line.dx() * i / strips, line.y1() + line.dy() * i / strips);
        area += QRect(from, to).normalized().adjusted(-kLineMargin, -kLineMargin, kLineMargin,
                                                      kLineMargin);
        from = to;
    }
    return area;
}

} // namespace

MapPicture::MapPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setAccessibleName(QStringLiteral("Map"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    labelFont_ = labelFont(font());
    resize(0, 0);
}

void MapPicture::setPicture(QImage picture) {
    picture_ = std::move(picture);
    picture_.setDevicePixelRatio(1.0); // one picture pixel per pixel on any screen
    drawings_.clear(); // labels and lines drawn on the map before belong to no place here
    lines_.clear();
    rubberBand_.reset();
    resize(picture_.size());
    update();
}

QRect MapPicture::labelArea(const StationLabel& label) const {
    return QRect(toPixels(label.x), toPixels(label.y), toPixels(label.width()),
                 toPixels(StationLabel::height()))
        .adjusted(-kLabelPenHalf, -kLabelPenHalf, kLabelPenHalf, kLabelPenHalf);
}

// The callsign may run past its box in a wide font: allow for twice the box's width.
QRect MapPicture::paintedArea(const StationLabel& label) const {
    const QRect box = labelArea(label);
    return box.adjusted(0, 0, box.width(), 0);
}

void MapPicture::drawLabel(const StationLabel& label) {
    drawings_.draw(label);
    update(paintedArea(label));
}

void MapPicture::clearDrawings() {
    drawings_.clear();
    update();
}

void MapPicture::addLine(QLine line) {
    lines_.push_back(line);
    update(lineArea(line));
}

void MapPicture::clearLines() {
    for (const QLine& line : lines_) {
        update(lineArea(line));
    }
    lines_.clear();
}

QRegion MapPicture::setRubberBand(std::optional<QLine> line) {
    if (line == rubberBand_) {
        return {};
    }
    QRegion changed;
    if (rubberBand_) {
        changed += lineArea(*rubberBand_);
    }
    if (line) {
        changed += lineArea(*line);
    }
    rubberBand_ = line;
    update(changed);
    return changed;
}

void MapPicture::paintLines(QPainter& painter, const QRect& area) const {
    if (lines_.empty() && !rubberBand_) {
        return;
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, kLineWidth, Qt::SolidLine, Qt::RoundCap));
    const auto paint = [&](const QLine& line) {
        const QLine drawn = inPixels(line);
        if (QRect(drawn.p1(), drawn.p2())
                .normalized()
                .adjusted(-kLineMargin, -kLineMargin, kLineMargin, kLineMargin)
                .intersects(area)) {
            painter.drawLine(drawn);
        }
    };
    std::for_each(lines_.begin(), lines_.end(), paint);
    if (rubberBand_) {
        paint(*rubberBand_);
    }
    painter.restore();
}

void MapPicture::paintLayer(QPainter& painter, const QRect& area) const {
    painter.drawImage(area, picture_, area);
    painter.setFont(labelFont_);
    for (const StationLabel& label : drawings_.labels()) {
        if (!paintedArea(label).intersects(area)) {
            continue;
        }
        painter.fillRect(labelArea(label), Qt::black);
        painter.setPen(colourOf(label.colour));
        painter.drawText(QRect(toPixels(label.x), toPixels(label.y), width(), height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromLatin1(label.callsign.data(),
                                             static_cast<qsizetype>(label.callsign.size())));
    }
    paintLines(painter, area);
}

void MapPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (picture_.isNull()) {
        painter.fillRect(area, palette().window());
        return;
    }
    // Rectangle by rectangle, so that a rubber band's strips cost their own size only.
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        paintLayer(painter, rect);
    }
}

QImage MapPicture::renderLayer() const {
    QImage layer(picture_.size(), QImage::Format_RGB32);
    layer.fill(Qt::black);
    if (!picture_.isNull()) {
        QPainter painter(&layer);
        paintLayer(painter, layer.rect());
    }
    return layer;
}

void MapPicture::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit pointerMoved(toMapUnits(at.x()), toMapUnits(at.y()));
}

void MapPicture::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit mouseButtonPressed(event->button(), toMapUnits(at.x()), toMapUnits(at.y()));
}

} // namespace velmora
