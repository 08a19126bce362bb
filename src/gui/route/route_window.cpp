// Form4: the route window.
#include "gui/route/route_window.h"

#include "core/route/route_listing.h"
#include "core/route/route_saving.h"
#include "gui/common/air_text.h"
#include "gui/common/column_font.h"
#include "gui/common/twips.h"
#include "gui/lists/list_window_layout.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace velmora {

namespace {

// The client area, in map units (twips), tall enough to show Label9 with the last sentence.
constexpr int kClientWidth = 8700;
constexpr int kClientHeight = 4815;
constexpr int kIconSize = 30;

// A label is never narrower than its text: the room was measured for another font.
void place(QWidget* widget, int left, int top, int width, int height) {
    // Widths are given in twips and turned into pixels here. A label's width is raised to its size
    // hint when its text needs more pixels than its twip width allows.
    int pixels = twipsToPixels(width);
    if (qobject_cast<QLabel*>(widget) != nullptr) {
        pixels = std::max(pixels, widget->sizeHint().width());
    }
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), pixels, twipsToPixels(height));
}

QLabel* heading(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

enum class Picture { triangle, square, bars };

// Each icon is painted into a transparent kIconSize square: a green triangle for play (Command3),
// a red square for stop (Command4) and two black bars for pause (Command6).
QIcon drawnIcon(Picture kind) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (kind) {
    case Picture::triangle:
        painter.setBrush(QColor(0, 160, 0));
        painter.drawPolygon(QPolygon({QPoint(8, 5), QPoint(25, 15), QPoint(8, 25)}));
        break;
    case Picture::square:
        painter.setBrush(QColor(210, 0, 0));
        painter.drawRect(7, 7, 16, 16);
        break;
    case Picture::bars:
        painter.setBrush(Qt::black);
        painter.drawRect(8, 6, 5, 18);
        painter.drawRect(17, 6, 5, 18);
        break;
    }
    return QIcon(pixmap);
}

// A picture button: the tool tip, when the window gives one, is also its accessible name.
QToolButton* pictureButton(QWidget* parent, const char* name, Picture picture,
                           const QString& accessibleName, const QString& toolTip) {
    // The accessible name is passed separately from the tool tip, because Stop is given an empty
    // tool tip.
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(drawnIcon(picture));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAccessibleName(accessibleName);
    button->setToolTip(toolTip);
    return button;
}

QPushButton* textButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QListWidget* fixedPitchList(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(accessibleName);
    list->setFont(columnFont());
    // Only one row can be selected. The playback keeps a single selected line, and that line is
    // shown in both lists.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void fill(QListWidget* list, const std::vector<std::string>& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        texts.append(latin1(line));
    }
    // The blocker stops clear and addItems from sending currentRowChanged. Otherwise listRowChosen
    // would change the playback's selected line while the rows are being replaced.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(texts);
}

} // namespace

// QLocale() is the default locale, so the date follows the user's short format. The time is always
// HH:mm:ss on a 24-hour clock, whatever the locale.
std::string localeDateTime(const LocalDateTime& time) {
    const QLocale locale;
    const QString date =
        locale.toString(QDate(time.year, time.month, time.day), QLocale::ShortFormat);
    const QString clock = QTime(time.hour, time.minute, time.second).toString(u"HH:mm:ss");
    return (date + QLatin1Char(' ') + clock).toStdString();
}

// The playback uses the services' formatter when one is set, and localeDateTime otherwise. The
// showState call at the end sets the buttons and Timer1 from the playback's state when it starts.
Form4::Form4(RouteWindowServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)),
      playback_(services_.clock, services_.link, services_.settings,
                services_.formatDateTime ? services_.formatDateTime : localeDateTime) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QString::fromLatin1(kNewRouteCaption));
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    buildControls();
    showState();
}

Form4::~Form4() = default;

// Each heading over its field as the lists' fixed-pitch font draws it.
void Form4::placeHeadingsOverColumns() {
    // The i-th heading goes over the i-th entry of the column tables. Each heading array must
    // therefore keep the same order as its table: Label1, 2, 3, 4, 8 for List1 and Label5, 7, 6
    // for List2.
    for (std::size_t i = 0; i < list1Headings_.size(); ++i) {
        lists::placeOverColumn(list1Headings_[i], *List1, kRouteList1Columns[i]);
    }
    for (std::size_t i = 0; i < list2Headings_.size(); ++i) {
        lists::placeOverColumn(list2Headings_[i], *List2, kRouteList2Columns[i]);
    }
}

void Form4::buildControls() {
    list1Headings_ = {heading(this, "Label1", QStringLiteral("Actual Time")),
                      heading(this, "Label2", QStringLiteral("Mins")),
                      heading(this, "Label3", QStringLiteral("Latitude")),
                      heading(this, "Label4", QStringLiteral("Longitude")),
                      heading(this, "Label8", QStringLiteral("Distance"))};
    // Only the first heading, Actual Time, is bold.
    QFont bold = list1Headings_[0]->font();
    bold.setBold(true);
    list1Headings_[0]->setFont(bold);
    place(list1Headings_[0], 120, 120, 1095, 255);
    place(list1Headings_[1], 2640, 120, 495, 255);
    place(list1Headings_[2], 3360, 120, 855, 255);
    place(list1Headings_[3], 4920, 120, 855, 255);
    place(list1Headings_[4], 6360, 120, 1335, 255);
    List1 = fixedPitchList(this, "List1", QStringLiteral("Arrival times and positions"));
    place(List1, 120, 360, 8415, 1410);
    list2Headings_ = {heading(this, "Label5", QStringLiteral("Speed")),
                      heading(this, "Label7", QStringLiteral("Bear.")),
                      heading(this, "Label6", QStringLiteral("Destination"))};
    place(list2Headings_[0], 360, 1800, 615, 255);
    place(list2Headings_[1], 1080, 1800, 615, 255);
    place(list2Headings_[2], 1680, 1800, 1335, 255);
    List2 = fixedPitchList(this, "List2", QStringLiteral("Speeds, bearings and destinations"));
    place(List2, 120, 2040, 8415, 1410);
    // This runs after both lists are created and placed, because each heading is placed with its
    // list passed in.
    placeHeadingsOverColumns();

    Command3 = pictureButton(this, "Command3", Picture::triangle,
                             QStringLiteral("Playback the waypoints live"),
                             QStringLiteral("Playback the waypoints live"));
    place(Command3, 120, 3600, 615, 495);
    // Stop gets no tool tip, only an accessible name.
    Command4 = pictureButton(this, "Command4", Picture::square, QStringLiteral("Stop"), QString());
    place(Command4, 840, 3600, 615, 495);
    Command6 = pictureButton(this, "Command6", Picture::bars,
                             QStringLiteral("Pause the playback of the waypoints"),
                             QStringLiteral("Pause the playback of the waypoints"));
    place(Command6, 1560, 3600, 615, 495);
    Command5 = textButton(this, "Command5", QStringLiteral("Reverse"));
    Command5->setToolTip(
        QStringLiteral("Reverse the current waypoint so that the start becomes the destination"));
    place(Command5, 2280, 3600, 735, 495);
    Command7 = textButton(this, "Command7", QStringLiteral("Here"));
    place(Command7, 3120, 3600, 855, 495);
    Command1 = textButton(this, "Command1", QStringLiteral("Save WayPoints"));
    place(Command1, 5280, 3600, 1575, 495);
    Command2 = textButton(this, "Command2", QStringLiteral("Close"));
    place(Command2, 6960, 3600, 1455, 495);
    Label9 = heading(this, "Label9", QString());
    Label9->setAccessibleDescription(QStringLiteral("Last sentence"));
    place(Label9, 120, 4440, 5295, 255);

    // Timer1 is created stopped. Only followTimer starts and stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    connect(Command3, &QToolButton::clicked, this, &Form4::play);
    connect(Command4, &QToolButton::clicked, this, &Form4::stop);
    connect(Command6, &QToolButton::clicked, this, &Form4::pause);
    connect(Command5, &QPushButton::clicked, this, &Form4::reverse);
    connect(Command7, &QPushButton::clicked, this, &Form4::here);
    connect(Command1, &QPushButton::clicked, this, &Form4::saveWayPoints);
    connect(Command2, &QPushButton::clicked, this, &Form4::closeWindow);
    // Both lists send their row choice to the same slot. showSelection then moves both lists to
    // the playback's line, so they stay on the same row.
    connect(List1, &QListWidget::currentRowChanged, this, &Form4::listRowChosen);
    connect(List2, &QListWidget::currentRowChanged, this, &Form4::listRowChosen);
    connect(Timer1, &QTimer::timeout, this, &Form4::Timer1_Timer);
}

void Form4::Form_Load() {
    // loaded_ records that remote control was handed to this window. closeEvent takes it back only
    // if Form_Load ran.
    loaded_ = true;
    if (services_.setPlayRemote) {
        services_.setPlayRemote(true, this);
    }
}

void Form4::closeEvent(QCloseEvent* event) {
    // The timer stops first, so no tick reaches the playback after closing. The unloaded signal is
    // sent last, after remote control has been taken back.
    Timer1->stop();
    if (loaded_ && services_.setPlayRemote) {
        services_.setPlayRemote(false, nullptr);
    }
    loaded_ = false;
    event->accept();
    emit unloaded();
}

void Form4::closeWindow() {
    // Inside an MDI area the frame is closed, not the widget alone. A window without a frame
    // closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->close();
    } else {
        close();
    }
}

void Form4::setDestinationName(const std::string& destinationName, std::int16_t index) {
    playback_.route().setDestinationName(destinationName, index);
}

void Form4::hidePlaybackButtons() {
    Command3->hide();
    Command4->hide();
    Command5->hide();
    Command6->hide();
}

void Form4::hideSaveButton() {
    Command1->hide();
}

void Form4::setEntries(const Route& route) {
    sendRouteEntries(route, playback_.route());
}

void Form4::setWayCount(std::int16_t in_wayCount) {
    playback_.route().setWayCount(in_wayCount);
}

std::optional<std::string> Form4::getDestinationName(int index) const {
    return playback_.getDestinationName(index);
}

void Form4::populateList1() {
    // The playback builds the listing first, and the caption and both lists are copied from it.
    // The selection is then applied again, because fill cleared the rows.
    playback_.populateList1();
    const RouteListing& listing = playback_.listing();
    setWindowTitle(latin1(listing.caption));
    fill(List1, listing.list1);
    fill(List2, listing.list2);
    showSelection();
}

void Form4::play() {
    playback_.play();
    showState();
}

void Form4::stop() {
    playback_.stop();
    showState();
}

void Form4::pause() {
    playback_.pause();
    showState();
}

void Form4::reverse() {
    playback_.reverse();
    // Reversing changes the route's order, so both lists are rebuilt before the buttons are
    // updated.
    populateList1();
    showState();
}

void Form4::setTimerInterval(int milliseconds) {
    playback_.setTimerInterval(milliseconds);
    showState();
}

// The question box may stay open across ticks: the line selected when it is answered counts.
void Form4::here() {
    if (services_.prompt.askYesNo(kHereQuestion, playback_.hereQuestionTitle())) {
        playback_.here();
    }
    // showState runs whatever the answer, because ticks may have changed the playback while the
    // box was open.
    showState();
}

void Form4::Timer1_Timer() {
    // Each timeout is one playback minute. followTimer leaves an active timer running, so the
    // ticks keep coming at the same interval.
    playback_.tick();
    showState();
}

void Form4::saveWayPoints() {
    const SaveOutcome outcome = velmora::saveWayPoints(services_.prompt, services_.wayPointDir(),
                                                       playback_.route().route());
    // Only a successful save closes the window. Any other outcome keeps it open with its route.
    if (outcome == SaveOutcome::Saved) {
        closeWindow();
    }
}

void Form4::listRowChosen(int row) {
    playback_.selectLine(row);
    showSelection();
}

void Form4::showSelection() {
    const int line = playback_.selectedLineIndex();
    for (QListWidget* list : {List1, List2}) {
        // Blocking signals stops setCurrentRow from calling listRowChosen back with the row just
        // set.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(line);
    }
}

void Form4::showState() {
    Command3->setEnabled(playback_.isPlayEnabled());
    Command4->setEnabled(playback_.isStopEnabled());
    Command6->setEnabled(playback_.isPauseEnabled());
    Command5->setEnabled(playback_.isReverseEnabled());
    Command7->setEnabled(playback_.isHereEnabled());
    Label9->setText(latin1(playback_.lastSentence()));
    showSelection();
    followTimer();
}

// Timer1 runs while the interval is not 0; starting it again (Play, Pause released) gives a
// full minute until the next tick.
void Form4::followTimer() {
    const int interval = playback_.timerInterval();
    if (interval == 0) {
        Timer1->stop();
        return;
    }
    // The product is computed in long long so a large interval cannot overflow int. Example:
    // interval 60000, minuteMilliseconds 500 and a kPlaybackTickMilliseconds of 60000 give 60000 *
    // 500 / 60000 = 500 ms. max(1LL, …) stops a tiny result from becoming 0.
    const long long scaled =
        static_cast<long long>(interval) * services_.minuteMilliseconds / kPlaybackTickMilliseconds;
    // A running timer is left alone. A new interval only takes effect after the timer has been
    // stopped and started again.
    if (!Timer1->isActive()) {
        Timer1->start(static_cast<int>(std::max(1LL, scaled)));
    }
}

} // namespace velmora
