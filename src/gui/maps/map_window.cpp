// What the four map windows share: layout, scrolling, calibration and the pointer read-out.
#include "gui/maps/map_window.h"

#include "gui/common/air_text.h"
#include "gui/common/twips.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_picture_cache.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Room beside the map, in map units: the strip of the vertical scroll bar and the bottom panel.
constexpr int kStripWidth = 210;
// Sizes here are in map units; pixels() turns them into pixels for the widgets' geometry, and this
// one is the height of the bottom panel, taken off the bottom of the window.
constexpr int kPanelHeight = 825;
// What the scroll maxima and lengths leave out of the window's inner size.
constexpr int kHorizontalRoom = 255;
// Passed to scrollMaximum by setScrollRanges, together with the window's inner size in map units.
constexpr int kVerticalRoom = 825;
// Taken off the window's inner size in layOut to give the lengths of the two scroll bars.
constexpr int kHorizontalLengthRoom = 220;
constexpr int kVerticalLengthRoom = 820;
// Set on both scroll bars as their single and page steps; scroll values are in map units, not
// pixels.
constexpr int kSmallStep = 250;
constexpr int kLargeStep = 500;

// A zero or negative amount gives 0, so a length worked out from a room larger than the window
// never becomes a negative widget size.
int pixels(int mapUnits) {
    return mapUnits <= 0 ? 0 : twipsToPixels(mapUnits);
}

// These hold the calibration texts that setCalibrationTexts writes; they are created hidden and
// never shown.
QLabel* hiddenLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

// The longest text a read-out shows, and the least share of it a narrow window leaves a box.
const QString kLongestReadout = QStringLiteral("Decimal Latitude -00.0000 Longitude -000.0000");
// A read-out box may shrink to a third of the width its longest text needs, and its type no
// smaller than these sizes.
constexpr int kNarrowestReadoutShare = 3; // a third
constexpr qreal kSmallestReadoutPoints = 6.0;
constexpr int kSmallestReadoutPixels = 8;

// Its whole text at its full size, or in smaller type when a narrow window squeezes the box:
// the boxes stay inside the window and their text inside the boxes.
void fitReadoutText(QLineEdit* box) {
    // Starts each time from the parent's font, not the box's own, so a box that widens again
    // returns to full size.
    QFont font = box->parentWidget()->font();
    // Eight pixels are kept clear of the contents; while the box has no width yet, room is zero or
    // less and the text stays at full size.
    const int room = box->contentsRect().width() - 8;
    const int needed = QFontMetrics(font).horizontalAdvance(box->text());
    if (needed > room && room > 0) {
        // The type shrinks in proportion: with 150 pixels of room for text needing 300, a 10 point
        // font becomes 5 points and is raised to the 6 point floor.
        const qreal share = static_cast<qreal>(room) / needed;
        // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(std::max(kSmallestReadoutPoints, font.pointSizeF() * share));
        } else {
            font.setPixelSize(
                std::max(kSmallestReadoutPixels, static_cast<int>(font.pixelSize() * share)));
        }
    }
    // The font is set only when it changes, since this runs on every pointer move.
    if (box->font() != font) {
        box->setFont(font);
    }
}

QLineEdit* readout(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* text = new QLineEdit(parent);
    text->setObjectName(QLatin1String(name));
    text->setAccessibleName(accessibleName);
    text->setReadOnly(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFocusPolicy(Qt::ClickFocus);
    // The full width is the longest read-out text plus 16 pixels; the box may stretch up to it and
    // shrink to a third of it, at a fixed height.
    const int full = text->fontMetrics().horizontalAdvance(kLongestReadout) + 16;
    text->setMinimumWidth(full / kNarrowestReadoutShare);
    text->setMaximumWidth(full);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return text;
}

QScrollBar* scrollBar(Qt::Orientation orientation, QWidget* parent, const char* name,
                      const QString& accessibleName) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setAccessibleName(accessibleName);
    bar->setSingleStep(kSmallStep);
    bar->setPageStep(kLargeStep);
    // The range stays empty until setScrollRanges gives the bar its maximum for a picture.
    bar->setRange(0, 0);
    return bar;
}

} // namespace

QToolButton* makePanelButton(QWidget* parent, const char* objectName, const QString& toolTip,
                             const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(toolTip);
    // The tool tip also serves as the accessible name.
    button->setAccessibleName(toolTip);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(false);
    return button;
}

MapWindow::MapWindow(const MapWindowKind& kind, MapScale& scale, QWidget* parent)
    : QWidget(parent), kind_(kind), scale_(scale) {
    // HScroll1 is created inside buildPanel, so buildPanel must run before HScroll1 is connected.
    setObjectName(latin1(std::string(kind.formName)));
    setWindowTitle(latin1(std::string(kind.emptyCaption)));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);

    view_ = new QWidget(this);
    view_->setObjectName(QStringLiteral("mapView"));
    Picture1 = new MapPicture(view_);
    VScroll1 =
        scrollBar(Qt::Vertical, this, "VScroll1", QStringLiteral("Scroll the map up and down"));
    buildPanel();
    connect(HScroll1, &QScrollBar::valueChanged, this, &MapWindow::scrolled);
    connect(VScroll1, &QScrollBar::valueChanged, this, &MapWindow::scrolled);
    connect(Picture1, &MapPicture::pointerMoved, this,
            [this](int x, int y) { pointerMoved(x, y); });
    connect(Picture1, &MapPicture::dragged, this, &MapWindow::panBy);
    // Each wheel step multiplies the zoom by kZoomStep, so two steps give its square; the point is
    // mapped into the view's pixels so zoomAbout keeps the map point under the pointer in place.
    connect(Picture1, &MapPicture::wheelTurned, this, [this](double steps, QPointF at) {
        zoomAbout(zoom() * std::pow(kZoomStep, steps), Picture1->mapTo(view_, at));
    });
    connect(Picture1, &MapPicture::stationClicked, this,
            [this](const StationLabel& label) { emit stationClicked(label.callsign); });
    setMinimumSize(320, 200);
}

void MapWindow::buildPanel() {
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panel"));
    panel_->setAutoFillBackground(true);
    QPalette light = panel_->palette();
    light.setColor(QPalette::Window, QColor(224, 224, 224));
    panel_->setPalette(light);
    HScroll1 = scrollBar(Qt::Horizontal, panel_, "HScroll1",
                         QStringLiteral("Scroll the map left and right"));

    // The row holds the open button and the two read-outs between two stretches; the read-outs
    // have stretch factor 1, so they take the room first and share it equally.
    QWidget* row = buttonRowHolder_ = new QWidget(panel_);
    row->setObjectName(QStringLiteral("buttonRow"));
    buttonRow_ = new QHBoxLayout(row);
    buttonRow_->setContentsMargins(4, 2, 4, 2);
    Command1 = makePanelButton(row, "Command1", QStringLiteral("Open A Map"),
                               style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(Command1, &QToolButton::clicked, this, &MapWindow::openMapRequested);
    buttonRow_->addWidget(Command1);
    buttonRow_->addStretch(0);
    Text1 = readout(row, "Text1", QStringLiteral("Position under the pointer"));
    Text2 = readout(row, "Text2", QStringLiteral("Decimal position under the pointer"));
    buttonRow_->addWidget(Text1, 1);
    buttonRow_->addWidget(Text2, 1);
    buttonRow_->addStretch(0); // the room the read-outs leave centres them

    Label1 = hiddenLabel(panel_, "Label1");
    Label2 = hiddenLabel(panel_, "Label2");
    Label4 = hiddenLabel(panel_, "Label4");
    Label5 = hiddenLabel(panel_, "Label5");
}

// The window's inner width in map units: its pixel width times kTwipsPerPixel.
int MapWindow::innerWidthUnits() const {
    return width() * kTwipsPerPixel;
}

int MapWindow::innerHeightUnits() const {
    return height() * kTwipsPerPixel;
}

void MapWindow::layOut() {
    // The view fills the window but for the strip at the right and the panel at the bottom;
    // VScroll1 runs down the strip, HScroll1 across the top of the panel at its hinted height, and
    // the button row takes the rest of the panel.
    const int strip = pixels(kStripWidth);
    const int panel = pixels(kPanelHeight);
    view_->setGeometry(0, 0, std::max(0, width() - strip), std::max(0, height() - panel));
    VScroll1->setGeometry(width() - strip, 0, strip,
                          pixels(innerHeightUnits() - kVerticalLengthRoom));
    panel_->setGeometry(0, height() - panel, width(), panel);
    const int barHeight = HScroll1->sizeHint().height();
    HScroll1->setGeometry(0, 0, pixels(innerWidthUnits() - kHorizontalLengthRoom), barHeight);
    buttonRowHolder_->setGeometry(0, barHeight, width(), panel - barHeight);
    // The layout is applied at once so the read-out boxes already have their new widths when
    // fitReadoutText measures them.
    buttonRow_->activate();
    fitReadoutText(Text1);
    fitReadoutText(Text2);
}

bool MapWindow::isMinimisedNow() const {
    const QWidget* frame = parentWidget();
    // The window, this widget and its parent frame are each checked, since any of them may be the
    // one minimised.
    return window()->isMinimized() || isMinimized() || (frame != nullptr && frame->isMinimized());
}

// A fitted map is fitted again; otherwise the map point in the middle of the view stays there.
void MapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // While minimised nothing is laid out or scrolled again.
    if (isMinimisedNow()) {
        return;
    }
    // The centre is read before layOut, because layOut changes the view's size and viewCentre
    // measures the view.
    const MapPoint centre = viewCentre();
    layOut();
    setScrollRanges();
    if (!Picture1->hasPicture()) {
        return;
    }
    if (fitted_) {
        zoomToFit();
    } else {
        centreOn(centre, zoom());
    }
}

void MapWindow::setScrollRanges() {
    // The picture widget's pixel size turned into map units, to compare with the window's inner
    // size.
    const QSize size = Picture1->size() * kTwipsPerPixel;
    HScroll1->setMaximum(scrollMaximum(size.width(), innerWidthUnits(), kHorizontalRoom));
    VScroll1->setMaximum(scrollMaximum(size.height(), innerHeightUnits(), kVerticalRoom));
}

void MapWindow::centreHorizontally() {
    // When centredScrollPosition gives nothing, the scroll position is left as it is.
    if (const auto middle = centredScrollPosition(HScroll1->maximum())) {
        HScroll1->setValue(*middle);
    }
}

QSize MapWindow::viewSize() const {
    return view_->size();
}

// Zoomed out, a picture smaller than the view sits in its middle; at 1:1 it keeps to the
// top-left corner, as it always has.
void MapWindow::scrolled() {
    const QSize view = viewSize();
    const QSize picture = Picture1->size();
    const bool centred = Picture1->zoom() != 1;
    // At zoom 0.5 a picture 300 pixels wide in a 500 pixel view sits at x = 100; otherwise a
    // scroll value of 100 times kTwipsPerPixel puts the picture at x = -100.
    const int x = centred && picture.width() < view.width() ? (view.width() - picture.width()) / 2
                                                            : -HScroll1->value() / kTwipsPerPixel;
    const int y = centred && picture.height() < view.height()
                      ? (view.height() - picture.height()) / 2
                      : -VScroll1->value() / kTwipsPerPixel;
    Picture1->move(x, y);
}

double MapWindow::zoom() const {
    return Picture1->zoom();
}

MapTransform MapWindow::viewTransform() const {
    // The offset comes from where the picture widget actually sits, not from the scroll values, so
    // it also holds for a picture centred in the view.
    return MapTransform(zoom(),
                        {-static_cast<double>(Picture1->x()), -static_cast<double>(Picture1->y())});
}

void MapWindow::scrollTo(ViewPoint offset) {
    // Both bars are blocked so that scrolled runs once, after both values are set, rather than
    // once per bar; each value is rounded to whole map units and kept within the bar's range.
    const QSignalBlocker blockH(HScroll1);
    const QSignalBlocker blockV(VScroll1);
    HScroll1->setValue(static_cast<int>(std::lround(offset.x * kTwipsPerPixel)));
    VScroll1->setValue(static_cast<int>(std::lround(offset.y * kTwipsPerPixel)));
    scrolled();
    emit viewChanged();
}

void MapWindow::zoomAbout(double newZoom, QPointF viewPoint) {
    // A zoom chosen by hand ends the fitting, so resizing stops fitting the map again.
    fitted_ = false;
    // The transform is taken before the zoom changes; offsetKeeping works out the offset that
    // keeps the map point under viewPoint in place at the new zoom.
    const MapTransform from = viewTransform();
    const ViewPoint offset = offsetKeeping({viewPoint.x(), viewPoint.y()}, from, newZoom);
    Picture1->setZoom(newZoom);
    // The ranges are set for the new zoom before scrolling, so the new values are not clamped to
    // the old ranges.
    setScrollRanges();
    scrollTo(offset);
}

void MapWindow::zoomIn() {
    zoomAbout(zoomedIn(zoom()), QRectF(QPointF(), viewSize()).center());
}

void MapWindow::zoomOut() {
    zoomAbout(zoomedOut(zoom()), QRectF(QPointF(), viewSize()).center());
}

void MapWindow::zoomToActualSize() {
    zoomAbout(1, QRectF(QPointF(), viewSize()).center());
}

void MapWindow::zoomToFit() {
    const QImage& picture = Picture1->picture();
    const QSize view = viewSize();
    // The fitting zoom is applied, the ranges follow it, and the view goes to the top-left corner;
    // fitted_ makes a later resize fit again.
    Picture1->setZoom(fittingZoom(picture.width(), picture.height(), view.width(), view.height()));
    setScrollRanges();
    scrollTo({0, 0});
    fitted_ = true;
}

void MapWindow::panBy(QPoint delta) {
    const ViewPoint offset = viewTransform().offset();
    // Dragging right by 10 pixels lowers the offset by 10, so the map moves with the pointer.
    scrollTo({offset.x - delta.x(), offset.y - delta.y()});
}

MapPoint MapWindow::viewCentre() const {
    const QSize view = viewSize();
    // The map point at the middle of the view, as resizeEvent keeps it in place.
    return viewTransform().fromView({view.width() / 2.0, view.height() / 2.0});
}

void MapWindow::centreOn(MapPoint point, double newZoom) {
    fitted_ = false;
    Picture1->setZoom(newZoom);
    setScrollRanges();
    // The scroll offset puts the point's pixel position in the middle of the view.
    const MapTransform transform = Picture1->transform();
    const QSize view = viewSize();
    scrollTo({transform.toPicture(point.x) - view.width() / 2.0,
              transform.toPicture(point.y) - view.height() / 2.0});
}

// The WayPoint window's right button ends a route: only the monitor windows have this menu.
void MapWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (kind_.id == kWayPointWindow || !Picture1->hasPicture()) {
        return;
    }
    // The click's place goes from window pixels to picture pixels to map units; the lambda keeps
    // its own copy of that place, for use when the menu item is chosen.
    const QPoint onPicture = Picture1->mapFrom(this, event->pos());
    const MapTransform transform = Picture1->transform();
    const PointerReadout place = pointerReadout(scale_, transform.fromPicture(onPicture.x()),
                                                transform.fromPicture(onPicture.y()));
    QMenu menu(this);
    menu.addActions(contextActions_);
    menu.addSeparator();
    QAction* here = menu.addAction(QStringLiteral("Set &My Position Here"));
    here->setObjectName(QStringLiteral("menuSetMyPosition"));
    connect(here, &QAction::triggered, this,
            [this, place] { emit setMyPositionRequested(place.latitude, place.longitude); });
    menu.exec(event->globalPos());
}

// Arrows move an eighth of the view, Page Up and Page Down most of its height.
void MapWindow::keyPressEvent(QKeyEvent* event) {
    const QSize view = viewSize();
    // In an 800 by 600 view an arrow pans 100 pixels across or 75 down, and a page 525; each is at
    // least 1 pixel, so a tiny view still moves.
    const int across = std::max(1, view.width() / 8);
    const int down = std::max(1, view.height() / 8);
    const int page = std::max(1, view.height() * 7 / 8);
    switch (event->key()) {
    case Qt::Key_Left:
        panBy({across, 0});
        break;
    case Qt::Key_Right:
        panBy({-across, 0});
        break;
    case Qt::Key_Up:
        panBy({0, down});
        break;
    case Qt::Key_Down:
        panBy({0, -down});
        break;
    case Qt::Key_PageUp:
        panBy({0, page});
        break;
    case Qt::Key_PageDown:
        panBy({0, -page});
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

MapWindow::PictureLoad MapWindow::loadPicture(const QString& path) {
    SharedMapPicture read = sharedMapPicture(path);
    // When the picture cannot be shown, the current one is kept and only the note is returned.
    if (!read.levels) {
        return {false, read.note};
    }
    Picture1->setPicture(std::move(read.levels));
    // Once the new picture is in place, the window updates for it and then places the picture
    // widget.
    pictureLoaded();
    scrolled();
    return {true, read.note};
}

void MapWindow::setCalibrationTexts(const MapInfo& info) {
    Label1->setText(latin1(info.lat1));
    Label2->setText(latin1(info.lon1));
    Label4->setText(latin1(info.lat2));
    Label5->setText(latin1(info.lon2));
    // The scale gets the corners first and the picture's size next, before calibrationChanged
    // runs.
    scale_.setCorners(info.lat1, info.lon1, info.lat2, info.lon2);
    readMapSize();
    calibrationChanged();
}

void MapWindow::setMapTitle(const std::string& title) {
    setWindowTitle(latin1(std::string(kind_.captionPrefix)) + latin1(title));
}

void MapWindow::Form_Activate() {
    layOut();
    readMapSize();
    activated();
}

void MapWindow::readMapSize() {
    // The picture's pixel size in map units, kept in the scale that turns positions into the
    // read-outs.
    scale_.mapWidth = static_cast<float>(Picture1->picture().width() * kTwipsPerPixel);
    scale_.mapHeight = static_cast<float>(Picture1->picture().height() * kTwipsPerPixel);
}

void MapWindow::pointerMoved(int x, int y) {
    showReadout(x, y);
}

PointerReadout MapWindow::showReadout(int x, int y) {
    // The readout is returned as well as shown; each box's type is fitted again, since its text
    // length changes with the position.
    PointerReadout readout = pointerReadout(scale_, x, y);
    Text1->setText(QString::fromStdString(readout.Text1));
    Text2->setText(QString::fromStdString(readout.Text2));
    fitReadoutText(Text1);
    fitReadoutText(Text2);
    return readout;
}

} // namespace velmora
