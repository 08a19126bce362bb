// Picture1 of a map window: painting the picture and its overlays, and the pointer over it.
#include "gui/maps/map_picture.h"

#include "gui/maps/own_station_overlay.h"
#include "gui/maps/ring_overlay.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

namespace velmora {

namespace {

constexpr int kRingMilliseconds = 3000;
// One notch of a common mouse wheel.
constexpr double kWheelNotch = 120;
constexpr int kMostPiecesPaintedApart = 8;

} // namespace

MapPicture::MapPicture(QWidget* parent)
    : QWidget(parent), stations_(font()), own_(std::make_unique<OwnStationOverlay>(font())),
      ring_(std::make_unique<RingOverlay>()) {
    setObjectName(QStringLiteral("Picture1"));
    setAccessibleName(QStringLiteral("Map"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    overlays_ = {&tracks_, &stations_, own_.get(), &lines_, ring_.get()};
    ringTimer_ = new QTimer(this);
    ringTimer_->setSingleShot(true);
    ringTimer_->setInterval(kRingMilliseconds);
    connect(ringTimer_, &QTimer::timeout, this, [this] { update(ring_->hide(transform())); });
    resize(0, 0);
}

MapPicture::~MapPicture() = default;

void MapPicture::setPicture(QImage picture) {
    setPicture(std::make_shared<const PictureLevels>(std::move(picture)));
}

void MapPicture::setPicture(std::shared_ptr<const PictureLevels> picture) {
    picture_.setLevels(std::move(picture));
    stations_.clear(); // labels and lines drawn on the map before belong to no place here
    tracks_.setTracks({});
    lines_.forgetAll();
    ring_->hide(transform());
    setZoom(zoom_);
}

void MapPicture::setZoom(double zoom) {
    zoom_ = MapTransform::clampedZoom(zoom);
    const MapTransform now = transform();
    resize(now.zoomedLength(picture().width()), now.zoomedLength(picture().height()));
    stations_.invalidate(); // laid out for the view the window scrolls to
    update();
}

void MapPicture::drawLabels(std::span<const StationLabel> labels) {
    layOutStationsFor(visibleArea());
    update(stations_.draw(labels, transform(), size()));
}

QRect MapPicture::visibleArea() const {
    const QRect visible = isVisible() ? visibleRegion().boundingRect() : QRect();
    return visible.isEmpty() ? rect() : visible;
}

bool MapPicture::layOutStationsFor(const QRect& area) const {
    if (!stations_.needsLayout(area)) {
        return false;
    }
    stations_.layOut(transform(), size(), area);
    return true;
}

std::vector<QRectF> MapPicture::shownLabelBoxes() const {
    layOutStationsFor(visibleArea());
    return stations_.shownBoxes();
}

// A pan beyond the labels laid out lays them out for the new view.
void MapPicture::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (layOutStationsFor(visibleArea())) {
        update();
    }
}

void MapPicture::clearDrawings() {
    stations_.clear();
    update();
}

std::optional<StationLabel> MapPicture::stationAt(QPointF point) const {
    layOutStationsFor(visibleArea());
    return stations_.labelAt(point);
}

void MapPicture::addLine(QLine line) {
    update(lines_.addLine(line, transform()));
}

void MapPicture::clearLines() {
    update(lines_.clearLines(transform()));
}

QRegion MapPicture::setRubberBand(std::optional<QLine> line) {
    QRegion changed = lines_.setRubberBand(line, transform());
    update(changed);
    return changed;
}

// Tracks that are as they were, with no place passing the age limit, are not painted again.
void MapPicture::setTracks(std::vector<StationTrack> tracks, long long oldest) {
    const bool changed = tracks != tracks_.tracks();
    tracks_.setTracks(std::move(tracks));
    if (tracks_.shown() && changed) {
        update();
    }
    setOldestTrackPlace(oldest);
}

void MapPicture::setOldestTrackPlace(long long oldest) {
    const bool changed = tracks_.anyHeardBetween(tracks_.oldest(), oldest);
    tracks_.setOldest(oldest);
    if (tracks_.shown() && changed) {
        update();
    }
}

void MapPicture::setTracksShown(bool shown) {
    tracks_.setShown(shown);
    stations_.setNewestOnly(shown);
    stations_.invalidate();
    update();
}

void MapPicture::setOwnStation(std::optional<StationLabel> label) {
    update(own_->set(std::move(label), transform()));
}

const std::optional<StationLabel>& MapPicture::ownStation() const {
    return own_->label();
}

void MapPicture::showRing(MapPoint point) {
    update(ring_->show(point, transform()));
    ringTimer_->start();
}

bool MapPicture::ringShown() const {
    return ring_->shown();
}

void MapPicture::paintLayer(QPainter& painter, const QRect& area) const {
    picture_.paint(painter, area, zoom_);
    const MapTransform now = transform();
    for (const MapOverlay* overlay : overlays_) {
        overlay->paint(painter, now, area);
    }
}

void MapPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (!hasPicture()) {
        painter.fillRect(area, palette().window());
        return;
    }
    // Rectangle by rectangle, so that a rubber band's strips cost their own size only; a region
    // of many pieces, as labels moving all over the view leave, is painted in one go, since
    // each pass goes through every overlay.
    if (layOutStationsFor(visibleArea())) {
        update(); // the labels of all of the view, not only of this part
    }
    const QRegion& region = event->region();
    if (region.rectCount() > kMostPiecesPaintedApart) {
        painter.setClipRegion(region);
        paintLayer(painter, region.boundingRect());
        return;
    }
    for (const QRect& rect : region) {
        painter.setClipRect(rect);
        paintLayer(painter, rect);
    }
}

QImage MapPicture::renderLayer() const {
    QImage layer(size(), QImage::Format_RGB32);
    layer.fill(Qt::black);
    if (hasPicture()) {
        layOutStationsFor(rect());
        QPainter painter(&layer);
        paintLayer(painter, layer.rect());
    }
    return layer;
}

bool MapPicture::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        showToolTip(static_cast<QHelpEvent&>(*event));
        return true;
    }
    return QWidget::event(event);
}

void MapPicture::showToolTip(const QHelpEvent& event) {
    const auto station = stationAt(event.pos());
    if (!station || !describe_) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event.globalPos(), describe_(*station), this);
}

bool MapPicture::startsPan(const QMouseEvent& event) const {
    return event.button() == Qt::MiddleButton ||
           (event.button() == Qt::LeftButton && (leftButtonPans_ || spaceHeld_) &&
            !event.modifiers().testFlag(Qt::ControlModifier));
}

void MapPicture::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (panFrom_) {
        const QPoint delta = (at - *panFrom_).toPoint();
        if (panMoved_ || delta.manhattanLength() >= QApplication::startDragDistance()) {
            panMoved_ = true;
            // The widget moves under the pointer: where it was grabbed stays the same point.
            emit dragged(delta);
            return;
        }
    }
    const MapTransform now = transform();
    emit pointerMoved(now.fromPicture(at.x()), now.fromPicture(at.y()));
}

void MapPicture::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (startsPan(*event)) {
        panFrom_ = at;
        panMoved_ = false;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier)) {
        if (const auto station = stationAt(at)) {
            emit stationClicked(*station);
        }
        return;
    }
    const MapTransform now = transform();
    emit mouseButtonPressed(event->button(), now.fromPicture(at.x()), now.fromPicture(at.y()));
}

// A left press that pans and was released without moving is a click on what is under it.
void MapPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (!panFrom_) {
        return;
    }
    const bool clicked = !panMoved_ && event->button() == Qt::LeftButton && leftButtonPans_;
    panFrom_.reset();
    unsetCursor();
    if (clicked) {
        if (const auto station = stationAt(event->position())) {
            emit stationClicked(*station);
        }
    }
}

void MapPicture::wheelEvent(QWheelEvent* event) {
    wheelSteps_ += event->angleDelta().y() / kWheelNotch;
    // Touchpads send small deltas: zoom by whole steps once they add up to one.
    const double whole = wheelSteps_ >= 1 || wheelSteps_ <= -1 ? std::trunc(wheelSteps_) : 0;
    if (whole != 0) {
        wheelSteps_ -= whole;
        emit wheelTurned(whole, event->position());
    }
    event->accept();
}

void MapPicture::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = true;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MapPicture::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = false;
        if (!panFrom_) {
            unsetCursor();
        }
        return;
    }
    QWidget::keyReleaseEvent(event);
}

} // namespace velmora
