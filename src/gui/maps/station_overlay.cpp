// Station markers and labels over a monitor map.
#include "gui/maps/station_overlay.h"

#include "gui/maps/symbol_icons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>
#include <cmath>
#include <unordered_map>

namespace velmora {

namespace {

// The box is outlined with a pen 4 pixels wide, centred on its edge.
constexpr int kLabelPenHalf = 2;
constexpr double kMarkerRadius = 4;
// How far round the view labels are laid out: a pan within it needs no new layout, and a label
// moved aside or a badge from beyond it reaches into the view at most this far.
constexpr int kLayoutMargin = 300;
// How near its marker a click or hover finds a station.
constexpr double kMarkerReach = 6;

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

QString callsignText(const std::string& callsign) {
    return QString::fromLatin1(callsign.data(), static_cast<qsizetype>(callsign.size()));
}

constexpr double kArrowLength = 20;
constexpr double kArrowHead = 5;

// A short arrow from the station the way it is going (degrees clockwise from north), dark on a
// white edge so that it reads on land and sea.
void paintCourseArrow(QPainter& painter, QPointF from, int headingDegrees) {
    const double angle = qDegreesToRadians(static_cast<double>(headingDegrees));
    const QPointF way(std::sin(angle), -std::cos(angle));
    const QPointF across(-way.y(), way.x());
    const QPointF tip = from + way * kArrowLength;
    const QPolygonF head{tip, tip - way * kArrowHead + across * (kArrowHead / 2),
                         tip - way * kArrowHead - across * (kArrowHead / 2)};
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(20, 20, 20), 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(colour);
        painter.drawLine(from, tip - way * (kArrowHead / 2));
        painter.drawPolygon(head);
    }
}

// The plain marker's disc, or the symbol's tile, with the course arrow when there is one.
int markerReach(const StationLabel& label) {
    if (label.heading) {
        return static_cast<int>(kArrowLength) + 4;
    }
    return label.symbol.empty() ? static_cast<int>(kMarkerRadius) + 2 : kSymbolSize / 2 + 3;
}

QRect markerArea(QPointF marker, int reach) {
    return QRect(static_cast<int>(marker.x()) - reach, static_cast<int>(marker.y()) - reach,
                 2 * reach + 1, 2 * reach + 1);
}

QRect badgeArea(const CountBadge& badge) {
    return QRectF(badge.x, badge.y, badge.width, badge.height)
        .toAlignedRect()
        .adjusted(-kLabelPenHalf, -kLabelPenHalf, kLabelPenHalf, kLabelPenHalf);
}

// A region joins each rectangle with all it holds already: many rectangles are repainted as the
// one round them, which costs less than building the region.
constexpr std::size_t kMostRectanglesApart = 64;

QRegion regionOf(const std::vector<QRect>& rects) {
    if (rects.size() > kMostRectanglesApart) {
        QRect all;
        for (const QRect& rect : rects) {
            all |= rect;
        }
        return all;
    }
    QRegion region;
    for (const QRect& rect : rects) {
        region += rect;
    }
    return region;
}

// The leader line runs from the marker to the label's box.
QRect reachOf(const QRect& box, QPointF marker) {
    return box.united(QRect(marker.toPoint(), QSize(1, 1))).adjusted(-2, -2, 2, 2);
}

} // namespace

StationOverlay::StationOverlay(const QFont& widgetFont) : font_(labelFont(widgetFont)) {}

QPointF StationOverlay::markerOf(const StationLabel& label, const MapTransform& transform) {
    return {std::floor(transform.toPicture(label.x)), std::floor(transform.toPicture(label.y))};
}

// A label's box at its default place starts at its marker, as wide as its callsign's 100 map
// units a character and 200 high, with the pen's half width round it.
std::vector<const StationLabel*> StationOverlay::labelsToShow() const {
    if (newestOnly_) {
        return layer_.newestOfEachStation();
    }
    std::vector<const StationLabel*> all;
    all.reserve(layer_.labels().size());
    for (const StationLabel& label : layer_.labels()) {
        all.push_back(&label);
    }
    return all;
}

StationOverlay::Laid StationOverlay::laidOut(const MapTransform& transform, QSize size) const {
    Laid laid;
    laid.drawn = labelsToShow();
    const QRectF area(laidArea_);
    for (const StationLabel* shown : laid.drawn) {
        const StationLabel& label = *shown;
        const QPointF marker = markerOf(label, transform);
        if (!area.contains(marker)) {
            continue;
        }
        // Whole pixels, as the box has always been drawn.
        const int width = label.width() / kTwipsPerPixel + 2 * kLabelPenHalf;
        const int height = StationLabel::height() / kTwipsPerPixel + 2 * kLabelPenHalf;
        // Beside a symbol's tile, or with its corner at a plain marker.
        const QPointF corner = label.symbol.empty()
                                   ? marker - QPointF(kLabelPenHalf, kLabelPenHalf)
                                   : marker + QPointF(kSymbolSize / 2.0 + 2, -height / 2.0);
        laid.labels.push_back(&label);
        laid.markers.push_back(marker);
        laid.requests.push_back(
            {corner.x(), corner.y(), static_cast<double>(width), static_cast<double>(height)});
    }
    LabelLayoutOptions options;
    options.viewWidth = size.width();
    options.viewHeight = size.height();
    laid.layout = layOutLabels(laid.requests, options);
    return laid;
}

QRect StationOverlay::boxOf(const LabelPlacement& placement, const LabelRequest& request) const {
    return QRect(static_cast<int>(std::floor(placement.x)),
                 static_cast<int>(std::floor(placement.y)), static_cast<int>(request.width),
                 static_cast<int>(request.height));
}

// The callsign may run past its box in a wide font: allow for twice the box's width.
QRegion StationOverlay::areaOf(const Laid& laid) const {
    QRegion area;
    for (std::size_t i = 0; i < laid.labels.size(); ++i) {
        const LabelRequest& request = laid.requests[i];
        const QPointF marker = laid.markers[i];
        area += markerArea(marker, markerReach(*laid.labels[i]));
        const LabelPlacement& placement = laid.layout.placements[i];
        if (placement.shown) {
            const QRect box = boxOf(placement, request);
            area += box.adjusted(0, 0, box.width(), 0);
            if (placement.moved) {
                area += QRect(marker.toPoint(), box.center()).normalized().adjusted(-2, -2, 2, 2);
            }
        }
    }
    for (const CountBadge& badge : laid.layout.badges) {
        area += badgeArea(badge);
    }
    return area;
}

// What moved is repainted: the old and the new place of each label whose place changed, and
// every badge. A label drawn again where it was changes nothing.
QRegion StationOverlay::draw(std::span<const StationLabel> labels, const MapTransform& transform,
                             QSize size) {
    std::unordered_map<const StationLabel*, std::size_t> before;
    for (std::size_t i = 0; i < laid_.labels.size(); ++i) {
        before.emplace(laid_.labels[i], i);
    }
    for (const StationLabel& label : labels) {
        layer_.draw(label);
    }
    if (labelsToShow() == laid_.drawn) {
        return {}; // nothing new: each label drawn again where it was, in the same order
    }
    const Laid old = std::move(laid_);
    laid_ = laidOut(transform, size);

    std::vector<QRect> changed;
    const auto addAreaOf = [this, &changed](const Laid& laid, std::size_t i) {
        Laid one;
        one.labels = {laid.labels[i]};
        one.markers = {laid.markers[i]};
        one.requests = {laid.requests[i]};
        one.layout.placements = {laid.layout.placements[i]};
        const QRegion area = areaOf(one);
        changed.insert(changed.end(), area.begin(), area.end());
    };
    for (std::size_t i = 0; i < laid_.labels.size(); ++i) {
        const auto found = before.find(laid_.labels[i]);
        const LabelPlacement& now = laid_.layout.placements[i];
        if (found != before.end()) {
            const LabelPlacement& was = old.layout.placements[found->second];
            if (was.shown == now.shown && was.x == now.x && was.y == now.y) {
                continue;
            }
            addAreaOf(old, found->second);
        }
        addAreaOf(laid_, i);
    }
    for (const Laid* laid : {&old, static_cast<const Laid*>(&laid_)}) {
        for (const CountBadge& badge : laid->layout.badges) {
            changed.push_back(badgeArea(badge));
        }
    }
    return regionOf(changed);
}

QRegion StationOverlay::clear() {
    QRegion area = areaOf(laid_);
    layer_.clear();
    laid_ = Laid{};
    stale_ = true;
    return area;
}

void StationOverlay::layOut(const MapTransform& transform, QSize size, const QRect& area) {
    laidArea_ = area.adjusted(-kLayoutMargin, -kLayoutMargin, kLayoutMargin, kLayoutMargin);
    stale_ = false;
    laid_ = laidOut(transform, size);
}

std::optional<StationLabel> StationOverlay::labelAt(QPointF point) const {
    for (std::size_t i = laid_.labels.size(); i-- > 0;) {
        const LabelRequest& request = laid_.requests[i];
        const LabelPlacement& placement = laid_.layout.placements[i];
        const QPointF marker = laid_.markers[i];
        const double reach = laid_.labels[i]->symbol.empty() ? kMarkerReach : kSymbolSize / 2.0;
        const bool onMarker =
            std::abs(point.x() - marker.x()) <= reach && std::abs(point.y() - marker.y()) <= reach;
        if (onMarker || (placement.shown && QRectF(boxOf(placement, request)).contains(point))) {
            return *laid_.labels[i];
        }
    }
    return std::nullopt;
}

std::vector<QRectF> StationOverlay::shownBoxes() const {
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < laid_.labels.size(); ++i) {
        const LabelPlacement& placement = laid_.layout.placements[i];
        if (placement.shown) {
            boxes.emplace_back(placement.x, placement.y, laid_.requests[i].width,
                               laid_.requests[i].height);
        }
    }
    for (const CountBadge& badge : laid_.layout.badges) {
        boxes.emplace_back(badge.x, badge.y, badge.width, badge.height);
    }
    return boxes;
}

void StationOverlay::paintLabel(QPainter& painter, std::size_t index) const {
    const LabelPlacement& placement = laid_.layout.placements[index];
    const LabelRequest& request = laid_.requests[index];
    const StationLabel& label = *laid_.labels[index];
    const QRect box = boxOf(placement, request);
    const QColor colour = colourOf(label.colour);
    if (placement.moved) {
        painter.setPen(QPen(colour, 1));
        const QPointF marker = laid_.markers[index];
        const QPointF nearest(std::clamp(marker.x(), double(box.left()), double(box.right())),
                              std::clamp(marker.y(), double(box.top()), double(box.bottom())));
        painter.drawLine(marker, nearest);
    }
    painter.fillRect(box, Qt::black);
    painter.setPen(colour);
    const QPoint text = box.topLeft() + QPoint(kLabelPenHalf, kLabelPenHalf);
    painter.drawText(QRect(text, QSize(box.width() * 2, box.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     callsignText(label.callsign));
}

void StationOverlay::paintBadge(QPainter& painter, const CountBadge& badge) const {
    const QRect box = QRectF(badge.x, badge.y, badge.width, badge.height).toAlignedRect();
    painter.fillRect(box.adjusted(-kLabelPenHalf, -kLabelPenHalf, kLabelPenHalf, kLabelPenHalf),
                     Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("+%1").arg(badge.count()));
}

void StationOverlay::paint(QPainter& painter, const MapTransform& /*transform*/,
                           const QRect& area) const {
    if (laid_.labels.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < laid_.labels.size(); ++i) {
        const StationLabel& label = *laid_.labels[i];
        const QPointF marker = laid_.markers[i];
        if (!markerArea(marker, markerReach(label)).intersects(area)) {
            continue;
        }
        if (label.heading) {
            paintCourseArrow(painter, marker, *label.heading);
        }
        if (label.symbol.empty()) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(colourOf(label.colour));
            painter.drawEllipse(marker, kMarkerRadius, kMarkerRadius);
        } else {
            paintSymbol(painter, marker, label.symbol);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font_);
    for (std::size_t i = 0; i < laid_.labels.size(); ++i) {
        const LabelPlacement& placement = laid_.layout.placements[i];
        if (!placement.shown) {
            continue;
        }
        const QRect box = boxOf(placement, laid_.requests[i]);
        // The callsign may run past its box in a wide font.
        const QRect text = box.adjusted(0, 0, box.width() + kLabelPenHalf, 0);
        const QRect reach = placement.moved ? reachOf(text, laid_.markers[i]) : text;
        if (reach.intersects(area)) {
            paintLabel(painter, i);
        }
    }
    for (const CountBadge& badge : laid_.layout.badges) {
        if (badgeArea(badge).intersects(area)) {
            paintBadge(painter, badge);
        }
    }
    painter.restore();
}

} // namespace velmora
