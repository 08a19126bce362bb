// What the four map windows share: layout, scrolling, calibration and the pointer read-out.
#include "gui/maps/map_window.h"

#include "gui/common/air_text.h"
#include "gui/common/twips.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/map_picture_file.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace velmora {

namespace {

// Room beside the map, in map units: the strip of the vertical scroll bar and the bottom panel.
constexpr int kStripWidth = 210;
constexpr int kPanelHeight = 825;
// What the scroll maxima and lengths leave out of the window's inner size.
constexpr int kHorizontalRoom = 255;
constexpr int kVerticalRoom = 825;
constexpr int kHorizontalLengthRoom = 220;
constexpr int kVerticalLengthRoom = 820;
constexpr int kSmallStep = 250;
constexpr int kLargeStep = 500;

int pixels(int mapUnits) {
    return mapUnits <= 0 ? 0 : twipsToPixels(mapUnits);
}

QLabel* hiddenLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

QLineEdit* readout(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* text = new QLineEdit(parent);
    text->setObjectName(QLatin1String(name));
    text->setAccessibleName(accessibleName);
    text->setReadOnly(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFocusPolicy(Qt::ClickFocus);
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(
                              QStringLiteral("Decimal Latitude -00.0000 Longitude -000.0000")) +
                          16);
    return text;
}

QScrollBar* scrollBar(Qt::Orientation orientation, QWidget* parent, const char* name,
                      const QString& accessibleName) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setAccessibleName(accessibleName);
    bar->setSingleStep(kSmallStep);
    bar->setPageStep(kLargeStep);
    bar->setRange(0, 0);
    return bar;
}

} // namespace

QToolButton* makePanelButton(QWidget* parent, const char* objectName, const QString& toolTip,
                             const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(false);
    return button;
}

MapWindow::MapWindow(const MapWindowKind& kind, MapScale& scale, QWidget* parent)
    : QWidget(parent), kind_(kind), scale_(scale) {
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

    QWidget* row = buttonRowHolder_ = new QWidget(panel_);
    row->setObjectName(QStringLiteral("buttonRow"));
    buttonRow_ = new QHBoxLayout(row);
    buttonRow_->setContentsMargins(4, 2, 4, 2);
    Command1 = makePanelButton(row, "Command1", QStringLiteral("Open A Map"),
                               style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(Command1, &QToolButton::clicked, this, &MapWindow::openMapRequested);
    buttonRow_->addWidget(Command1);
    buttonRow_->addStretch(1);
    Text1 = readout(row, "Text1", QStringLiteral("Position under the pointer"));
    Text2 = readout(row, "Text2", QStringLiteral("Decimal position under the pointer"));
    buttonRow_->addWidget(Text1);
    buttonRow_->addWidget(Text2);
    buttonRow_->addStretch(1);

    Label1 = hiddenLabel(panel_, "Label1");
    Label2 = hiddenLabel(panel_, "Label2");
    Label4 = hiddenLabel(panel_, "Label4");
    Label5 = hiddenLabel(panel_, "Label5");
}

int MapWindow::innerWidthUnits() const {
    return width() * kTwipsPerPixel;
}

int MapWindow::innerHeightUnits() const {
    return height() * kTwipsPerPixel;
}

void MapWindow::layOut() {
    const int strip = pixels(kStripWidth);
    const int panel = pixels(kPanelHeight);
    view_->setGeometry(0, 0, std::max(0, width() - strip), std::max(0, height() - panel));
    VScroll1->setGeometry(width() - strip, 0, strip,
                          pixels(innerHeightUnits() - kVerticalLengthRoom));
    panel_->setGeometry(0, height() - panel, width(), panel);
    const int barHeight = HScroll1->sizeHint().height();
    HScroll1->setGeometry(0, 0, pixels(innerWidthUnits() - kHorizontalLengthRoom), barHeight);
    buttonRowHolder_->setGeometry(0, barHeight, width(), panel - barHeight);
}

bool MapWindow::isMinimisedNow() const {
    const QWidget* frame = parentWidget();
    return window()->isMinimized() || isMinimized() || (frame != nullptr && frame->isMinimized());
}

void MapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isMinimisedNow()) {
        return;
    }
    layOut();
    setScrollRanges();
}

void MapWindow::setScrollRanges() {
    const QSize size = Picture1->size() * kTwipsPerPixel;
    HScroll1->setMaximum(scrollMaximum(size.width(), innerWidthUnits(), kHorizontalRoom));
    VScroll1->setMaximum(scrollMaximum(size.height(), innerHeightUnits(), kVerticalRoom));
}

void MapWindow::centreHorizontally() {
    if (const auto middle = centredScrollPosition(HScroll1->maximum())) {
        HScroll1->setValue(*middle);
    }
}

void MapWindow::scrolled() {
    Picture1->move(-HScroll1->value() / kTwipsPerPixel, -VScroll1->value() / kTwipsPerPixel);
}

MapWindow::PictureLoad MapWindow::loadPicture(const QString& path) {
    MapPictureRead read = readMapPicture(path);
    if (read.image.isNull()) {
        return {false, read.note};
    }
    Picture1->setPicture(std::move(read.image));
    scrolled();
    return {true, read.note};
}

void MapWindow::setCalibrationTexts(const MapInfo& info) {
    Label1->setText(latin1(info.lat1));
    Label2->setText(latin1(info.lon1));
    Label4->setText(latin1(info.lat2));
    Label5->setText(latin1(info.lon2));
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
    scale_.mapWidth = static_cast<float>(Picture1->width() * kTwipsPerPixel);
    scale_.mapHeight = static_cast<float>(Picture1->height() * kTwipsPerPixel);
}

void MapWindow::pointerMoved(int x, int y) {
    showReadout(x, y);
}

PointerReadout MapWindow::showReadout(int x, int y) {
    PointerReadout readout = pointerReadout(scale_, x, y);
    Text1->setText(QString::fromStdString(readout.Text1));
    Text2->setText(QString::fromStdString(readout.Text2));
    return readout;
}

} // namespace velmora
