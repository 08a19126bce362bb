// Form6: the Station Setup dialog.
#include "gui/app/station_setup_dialog.h"

#include "core/app/ascii_text.h"
#include "core/app/file_names.h"
#include "core/app/prompt.h"
#include "core/app/setup_fields.h"
#include "core/geo/decimal_text.h"
#include "core/geo/locator.h"
#include "core/link/aprs_is_login.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velmora {

namespace {

QString fromText(const std::string& text) {
    return QString::fromStdString(text);
}

// Focus that moves to another control or window of the program, not to another application.
bool isFocusLost(const QEvent* event) {
    if (event->type() != QEvent::FocusOut) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // Focus lost only because the whole window stopped being active, or because a popup opened,
    // does not count. Switching to another application therefore neither upper-cases the callsign
    // nor checks the map folder.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Degrees as the position fields show them: to a millionth, which places a station to 0.1 m.
QString degreesText(double degrees) {
    // Rounded half to even at six places, then written without trailing zeros. For example,
    // 51.4778123 becomes 51.477812, and 51.5 stays 51.5.
    return QString::fromStdString(shortestDecimal(roundHalfEven(degrees, 6)));
}

// The start of a locator: field letters A-R, square digits, sub-square letters A-X, any case.
bool isLocatorOnItsWay(std::string_view typed) {
    const std::string_view text = trimBlanks(typed);
    // Six characters is a full sub-square, as in IO91wm; anything longer is refused here.
    if (text.size() > 6) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = upperAscii(text[i]);
        const bool fits =
            i < 2 ? (c >= 'A' && c <= 'R') : (i < 4 ? isDigitAscii(c) : (c >= 'A' && c <= 'X'));
        if (!fits) {
            return false;
        }
    }
    return true;
}

// The engine's address and port fields are named for its kind; each keeps its access key.
QString engineAddressLabel(EngineKind kind) {
    // Any kind other than Kiss gets the AGW captions.
    return kind == EngineKind::Kiss ? QStringLiteral("&KISS TNC IP")
                                    : QStringLiteral("AGW WinSoc&k IP");
}

QString enginePortLabel(EngineKind kind) {
    return kind == EngineKind::Kiss ? QStringLiteral("KISS Por&t") : QStringLiteral("AGW Por&t");
}

// A note in small type under a field, hidden while there is nothing to say.
QLabel* fieldNote(QWidget* parent, const QString& name) {
    auto* note = new QLabel(parent);
    note->setObjectName(name);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    QFont small = note->font();
    // Nine tenths of the normal size; for example, 10 pt becomes 9 pt.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    note->setFont(small);
    return note;
}

} // namespace

// CustomizeWindowHint, together with only the title and close hints, leaves the window without
// minimise or maximise buttons.
Form6::Form6(StationSetupHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      mainWindow_(host) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Station Setup"));
    // The dialog is deleted on close. This is why the slots that can outlive a box or a reload
    // hold it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    buildContent();
    // Runs after buildContent, because it measures the scroll area's contents and the OK button.
    fitScreen();
}

// The dialog's natural size, or less on a screen too small for it: then the fields scroll and
// OK and Cancel stay in sight.
void Form6::fitScreen() {
    const QMargins margins = layout()->contentsMargins();
    const QSize fields = scroll_->widget()->sizeHint();
    // For example, fields of 600 × 900, margins of 11, a 15-pixel scroll bar, spacing 6 and a
    // 30-pixel button give 637 × 958. The vertical bar's width is counted so that the fields do
    // not shrink when it appears.
    QSize size(fields.width() + margins.left() + margins.right() +
                   scroll_->verticalScrollBar()->sizeHint().width(),
               fields.height() + margins.top() + margins.bottom() + layout()->spacing() +
                   Command1->sizeHint().height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(size);
        return;
    }
    const QRect available = screen->availableGeometry();
    // On a screen with 1080 pixels available, the height is capped at 1040 and the fields scroll.
    resize(size.boundedTo(available.size() - QSize(0, 40))); // room for the title bar
    // Centred after the resize, since it uses the new rect().
    move(available.center() - rect().center());
}

// A bold caption over its control, at one place of the grid.
void Form6::addLabelled(const QString& label, const QString& name, QWidget* control, int row,
                        int column) {
    auto* title = new QLabel(label, this);
    title->setObjectName(name + QStringLiteral("Label"));
    // The buddy lets the caption's & key put the focus into the control.
    title->setBuddy(control);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    control->setObjectName(name);
    auto* pair = new QVBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(title);
    pair->addWidget(control);
    grid_->addLayout(pair, row, column, Qt::AlignTop); // level with a neighbour that has a note
}

QLineEdit* Form6::addField(const QString& label, const QString& name, int row, int column) {
    auto* box = new QLineEdit(this);
    box->setMinimumWidth(200);
    QFont bold = font();
    bold.setBold(true);
    box->setFont(bold);
    addLabelled(label, name, box, row, column);
    return box;
}

// Created in screen order (left, then right, row by row), which is also the tab order.
void Form6::buildContent() {
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("fields"));
    grid_ = new QGridLayout(fields);
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(10);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("fieldsScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The arguments are row and column of the grid; column 0 is the left side, column 1 the right.
    Text1 = addField(QStringLiteral("&Callsign"), QStringLiteral("Text1"), 0, 0);
    Text5 = addField(QStringLiteral("Route playback beacon e&very (minutes)"),
                     QStringLiteral("Text5"), 0, 1);
    Text2 = addField(QStringLiteral("&Unproto port"), QStringLiteral("Text2"), 1, 0);
    Text3 = addField(QStringLiteral("Unproto addre&ss"), QStringLiteral("Text3"), 1, 1);
    Text4 = addField(QStringLiteral("Route play&back comment"), QStringLiteral("Text4"), 2, 0);
    Text6 = addField(QStringLiteral("Map &directory"), QStringLiteral("Text6"), 2, 1);
    Text7 = addField(engineAddressLabel(EngineKind::Agw), QStringLiteral("Text7"), 3, 0);
    Text8 = addField(enginePortLabel(EngineKind::Agw), QStringLiteral("Text8"), 3, 1);
    for (QLineEdit* field : {Text1, Text5, Text2, Text3, Text4, Text6, Text7, Text8}) {
        const auto* title =
            fields->findChild<QLabel*>(field->objectName() + QStringLiteral("Label"));
        // The captions were moved into `fields` when their layouts joined grid_, which is why they
        // are looked up there. The accessible name drops the access key mark; for example,
        // "&Callsign" gives "Callsign".
        field->setAccessibleName(QString(title->text()).remove(QLatin1Char('&')));
    }
    addEngineKind(4, 0);
    messageSound_ = new QCheckBox(QStringLiteral("Sound for messa&ges to me"), this);
    messageSound_->setObjectName(QStringLiteral("MessageSound"));
    messageSound_->setAccessibleName(QStringLiteral("Sound for messages to me"));
    // Aligned to the bottom, so the check box sits level with the engine box under its caption
    // rather than with that caption.
    grid_->addWidget(messageSound_, 4, 1, Qt::AlignBottom);
    // The own position takes rows 5 to 8, below the engine row.
    addOwnPositionFields(5);
    addAprsIsSection(10);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // As the default button, OK is also pressed by Enter in a line edit.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    // Set only once the grid holds every field, so the scroll area takes the full contents.
    scroll_->setWidget(fields);
    auto* whole = new QVBoxLayout(this);
    // The stretch gives any spare height to the fields, while the buttons stay below and outside
    // the scroll area.
    whole->addWidget(scroll_, 1);
    whole->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &Form6::saveAndRestart);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    // Only the callsign and the map directory react to leaving them; see eventFilter.
    Text1->installEventFilter(this);
    Text6->installEventFilter(this);
}

void Form6::addEngineKind(int row, int column) {
    engineKind_ = new QComboBox(this);
    // Each item's data holds its EngineKind as an int; engineKind() and setEngineKind go through
    // that data, not through the index.
    engineKind_->addItem(QStringLiteral("AGW"), static_cast<int>(EngineKind::Agw));
    engineKind_->addItem(QStringLiteral("KISS over TCP"), static_cast<int>(EngineKind::Kiss));
    // Its device and speed are KISS_DEVICE= and KISS_BAUD= in the configuration file.
    engineKind_->addItem(QStringLiteral("KISS serial TNC"),
                         static_cast<int>(EngineKind::KissSerial));
    engineKind_->setAccessibleName(QStringLiteral("Engine"));
    addLabelled(QStringLiteral("&Engine"), QStringLiteral("EngineKind"), engineKind_, row, column);
    // This fires for the user's choice and for setCurrentIndex alike; setEngineKind blocks it and
    // calls the slot once itself.
    connect(engineKind_, &QComboBox::currentIndexChanged, this, &Form6::engineKindChanged);
}

// Three rows from `row` on; the locator is not saved, it only fills in the degrees.
void Form6::addOwnPositionFields(int row) {
    const auto field = [this](const QString& label, const QString& name, int at, int column) {
        QLineEdit* box = addField(label, name, at, column);
        box->setAccessibleName(QString(label).remove(QLatin1Char('&')));
        return box;
    };
    myLat_ = field(QStringLiteral("&Latitude (degrees, south negative)"), QStringLiteral("MyLat"),
                   row, 0);
    myLon_ = field(QStringLiteral("L&ongitude (degrees, west negative)"), QStringLiteral("MyLon"),
                   row, 1);
    locator_ = field(QStringLiteral("&Maidenhead locator"), QStringLiteral("Locator"), row + 1, 0);
    locator_->setPlaceholderText(QStringLiteral("IO91wm fills in the degrees"));
    mySymbol_ =
        field(QStringLiteral("S&ymbol (table and code)"), QStringLiteral("MySymbol"), row + 1, 1);
    mySymbol_->setMaxLength(2);
    positionBeaconMinutes_ = field(QStringLiteral("&Position beacon every (minutes, 0 = off)"),
                                   QStringLiteral("PositionBeaconMinutes"), row + 2, 0);
    myPhg_ = field(QStringLiteral("P&HG digits (power, height, gain, direction)"),
                   QStringLiteral("MyPhg"), row + 2, 1);
    myPhg_->setMaxLength(4);
    myPhg_->setPlaceholderText(QStringLiteral("5132 = 25 W, 20 ft, 3 dB, east"));
    myComment_ =
        field(QStringLiteral("Comment &with my position"), QStringLiteral("MyComment"), row + 3, 0);
    myComment_->setMaxLength(static_cast<int>(kMaxPositionCommentLength));
    locatorNote_ = fieldNote(this, QStringLiteral("LocatorNote"));
    locatorNote_->setText(QString::fromLatin1(kLocatorRule));
    locatorNote_->hide();
    // The pair layout that addLabelled put at that grid cell, so the note sits directly under the
    // locator box.
    grid_->itemAtPosition(row + 1, 0)->layout()->addWidget(locatorNote_);
    connect(locator_, &QLineEdit::textChanged, this, &Form6::locatorChanged);
    for (QLineEdit* degrees : {myLat_, myLon_}) {
        connect(degrees, &QLineEdit::textChanged, this, &Form6::positionChanged);
        // textEdited comes only from the user's typing, never from setText. Degrees filled in from
        // a locator therefore keep that locator, while degrees typed by hand clear it, and the
        // cleared, empty locator hides its note.
        connect(degrees, &QLineEdit::textEdited, locator_, &QLineEdit::clear);
    }
}

// The internet source: a box that turns it on, its server, passcode and filter, and whether the
// station's messages and acks go there too.
void Form6::addAprsIsSection(int row) {
    aprsIs_ = new QGroupBox(QStringLiteral("&Internet (APRS-IS)"), this);
    aprsIs_->setObjectName(QStringLiteral("AprsIs"));
    aprsIs_->setAccessibleName(QStringLiteral("Internet (APRS-IS)"));
    // Unchecking a checkable group box disables every control inside it.
    aprsIs_->setCheckable(true);
    auto* grid = new QGridLayout(aprsIs_);
    grid->setHorizontalSpacing(16);
    aprsIsServer_ =
        addAprsIsField(QStringLiteral("Se&rver (host:port)"), QStringLiteral("AprsIsServer"));
    aprsIsPasscode_ = addAprsIsField(QStringLiteral("P&asscode (empty: receive only)"),
                                     QStringLiteral("AprsIsPasscode"));
    aprsIsPasscode_->setEchoMode(QLineEdit::Password);
    aprsIsFilter_ = addAprsIsField(QStringLiteral("&Filter"), QStringLiteral("AprsIsFilter"));
    aprsIsSend_ = new QCheckBox(
        QStringLiteral("Se&nd my messages and acks to APRS-IS (when verified)"), aprsIs_);
    aprsIsSend_->setObjectName(QStringLiteral("AprsIsSend"));
    aprsIsSend_->setAccessibleName(QString(aprsIsSend_->text()).remove(QLatin1Char('&')));
    const auto widgets = aprsIs_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // These are the direct child widgets in creation order: server caption, server box, passcode
    // caption, passcode box, filter caption, filter box, and the send box. Indices 0, 2 and 4 are
    // the captions, so a widget created earlier in this section would shift them.
    grid->addWidget(widgets[0], 0, 0);
    grid->addWidget(aprsIsServer_, 1, 0);
    grid->addWidget(widgets[2], 0, 1);
    grid->addWidget(aprsIsPasscode_, 1, 1);
    grid->addWidget(widgets[4], 2, 0, 1, 2);
    grid->addWidget(aprsIsFilter_, 3, 0, 1, 2);
    aprsIsFilterNote_ = fieldNote(aprsIs_, QStringLiteral("AprsIsFilterNote"));
    grid->addWidget(aprsIsFilterNote_, 4, 0, 1, 2);
    grid->addWidget(aprsIsSend_, 5, 0, 1, 2);
    grid_->addWidget(aprsIs_, row, 0, 1, 2);
    for (QLineEdit* degrees : {myLat_, myLon_}) {
        // The filter placeholder and note follow the degrees as they are being typed.
        connect(degrees, &QLineEdit::textChanged, this, &Form6::showDefaultFilter);
    }
}

// A bold caption and its box inside the internet section, in that order among its children.
QLineEdit* Form6::addAprsIsField(const QString& label, const QString& name) {
    auto* title = new QLabel(label, aprsIs_);
    title->setObjectName(name + QStringLiteral("Label"));
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    auto* box = new QLineEdit(aprsIs_);
    box->setObjectName(name);
    box->setFont(bold);
    box->setAccessibleName(QString(label).remove(QLatin1Char('&')));
    title->setBuddy(box);
    return box;
}

// An empty filter follows the own position; without one the server cannot know what is near.
void Form6::showDefaultFilter() {
    const std::string lat = myLat_->text().toStdString();
    const std::string lon = myLon_->text().toStdString();
    // The degrees are taken as typed, untrimmed.
    aprsIsFilter_->setPlaceholderText(QString::fromStdString(defaultAprsIsFilter(lat, lon)));
    aprsIsFilterNote_->setText(
        isOwnPositionSet(lat, lon)
            ? QStringLiteral("Empty: stations within %1 km of my position.")
                  .arg(kDefaultFilterKilometres)
            : QStringLiteral("Empty: messages only (t/m). Without my position the server cannot "
                             "tell which stations are near, so a range filter (m/) hears "
                             "nothing: set Latitude and Longitude to hear stations within %1 km.")
                  .arg(kDefaultFilterKilometres));
}

void Form6::setAprsIs(bool on, const std::string& server, const std::string& passcode,
                      const std::string& filter, bool send) {
    aprsIs_->setChecked(on);
    aprsIsServer_->setText(fromText(server));
    aprsIsPasscode_->setText(fromText(passcode));
    aprsIsFilter_->setText(fromText(filter));
    aprsIsSend_->setChecked(send);
    // Called here because setOwnPosition sends no textChanged when the degrees were already those
    // texts, for example both empty. Without it, the note could be left blank on the first
    // opening.
    showDefaultFilter();
}

void Form6::setMessageSound(bool on) {
    messageSound_->setChecked(on);
}

void Form6::appendAprsIsChanges(std::vector<ConfigChange>& changes) const {
    // Trimmed, so " host:14580 " is saved as "host:14580". The final false keeps each value's case
    // as typed.
    const auto text = [](const QLineEdit* box) { return box->text().trimmed().toStdString(); };
    changes.push_back({kAprsIsKey, onOffText(aprsIs_->isChecked()), false});
    changes.push_back({kAprsIsServerKey, text(aprsIsServer_), false});
    changes.push_back({kAprsIsPasscodeKey, text(aprsIsPasscode_), false});
    changes.push_back({kAprsIsFilterKey, text(aprsIsFilter_), false});
    changes.push_back({kAprsIsSendKey, onOffText(aprsIsSend_->isChecked()), false});
}

// Half a locator is on its way while being typed; what cannot become one is said at once.
void Form6::locatorChanged() {
    const std::string typed = locator_->text().toStdString();
    // A complete locator writes its centre into the degrees. That setText in turn runs
    // positionChanged and showDefaultFilter.
    const auto centre = locatorPosition(typed);
    if (centre) {
        myLat_->setText(degreesText(centre->lat));
        myLon_->setText(degreesText(centre->lon));
    }
    // For example, "IO9" shows no note because it is still on its way; "IZ" shows the rule at
    // once; a complete locator hides it.
    locatorNote_->setVisible(!centre && !isLocatorOnItsWay(typed));
}

// Once per opening, so that a beacon the user then turns off again stays off.
void Form6::positionChanged() {
    // The latch is set once per opening, on the first change that makes a position set.
    if (positionWasSet_ ||
        !isOwnPositionSet(myLat_->text().toStdString(), myLon_->text().toStdString())) {
        return;
    }
    positionWasSet_ = true;
    const std::string minutes = positionBeaconMinutes_->text().toStdString();
    // A beacon left at 0 minutes gets kNewPositionBeaconMinutes; any other count the user typed is
    // kept.
    if (parseWholeNumber(minutes, kMaxPositionBeaconMinutes) == 0U) {
        positionBeaconMinutes_->setText(QString::number(kNewPositionBeaconMinutes));
    }
}

void Form6::setOwnPosition(const std::string& lat, const std::string& lon) {
    positionWasSet_ = true; // filling in is not typing in
    myLat_->setText(fromText(lat));
    myLon_->setText(fromText(lon));
    // Clearing the locator runs locatorChanged with an empty text, which hides the note.
    locator_->clear();
    // A saved position keeps the latch shut. With none saved, the first position typed or filled
    // from a locator turns the beacon on.
    positionWasSet_ = isOwnPositionSet(lat, lon);
}

void Form6::setMySymbol(const std::string& symbol) {
    mySymbol_->setText(fromText(symbol));
}

void Form6::setPositionBeaconMinutes(const std::string& minutes) {
    positionBeaconMinutes_->setText(fromText(minutes));
}

void Form6::setOwnBeacon(const std::string& phg, const std::string& comment) {
    myPhg_->setText(fromText(phg));
    myComment_->setText(fromText(comment));
}

void Form6::focusCallsign() {
    Text1->setFocus(Qt::OtherFocusReason);
}

void Form6::showSettings(const Settings& current) {
    setCallsign(current.ownCallsign);
    setUnprotoAddress(current.unprotoAddress);
    setUnprotoPort(std::to_string(current.unprotoPort));
    setAGWwinsockIP(current.agwWinsockIP);
    // The port is filled in before setEngineKind, which passes it through portForEngineKind for
    // the saved kind.
    setAGWport(current.agwPort);
    setBeaconText(current.beaconComment);
    setBeaconInterval(current.beaconInterval);
    setMapDir(current.mapDir);
    setEngineKind(current.engineKind);
    // Comes before setAprsIs, whose showDefaultFilter reads these degrees.
    setOwnPosition(current.myLat, current.myLon);
    setMySymbol(current.mySymbol);
    setPositionBeaconMinutes(std::to_string(current.positionBeaconMinutes));
    setOwnBeacon(current.myPhg, current.myComment);
    setMessageSound(current.messageSound);
    setAprsIs(current.aprsIsOn, current.aprsIsServer, current.aprsIsPasscode, current.aprsIsFilter,
              current.aprsIsSend);
    // Last, so that no setter moves the focus afterwards.
    focusCallsign();
}

EngineKind Form6::engineKind() const {
    return static_cast<EngineKind>(engineKind_->currentData().toInt());
}

// The address fields name the kind of engine, and a port left at the other kind's usual one
// moves to this kind's.
void Form6::engineKindChanged() {
    const bool kiss = engineKind() == EngineKind::Kiss;
    // A serial KISS TNC keeps the AGW captions, but portForEngineKind below still gets the real
    // kind.
    const EngineKind kind = kiss ? EngineKind::Kiss : EngineKind::Agw;
    findChild<QLabel*>(QStringLiteral("Text7Label"))->setText(engineAddressLabel(kind));
    findChild<QLabel*>(QStringLiteral("Text8Label"))->setText(enginePortLabel(kind));
    Text7->setAccessibleName(engineAddressLabel(kind).remove(QLatin1Char('&')));
    Text8->setAccessibleName(enginePortLabel(kind).remove(QLatin1Char('&')));
    Text8->setText(
        QString::fromStdString(portForEngineKind(engineKind(), Text8->text().toStdString())));
}

void Form6::setEngineKind(EngineKind kind) {
    // The blocker avoids a second call. The explicit call after unblocking makes the captions and
    // the port follow even when the index does not change, in which case no signal would fire.
    QSignalBlocker quiet(engineKind_);
    engineKind_->setCurrentIndex(engineKind_->findData(static_cast<int>(kind)));
    quiet.unblock();
    engineKindChanged();
}

void Form6::setCallsign(const std::string& callsign) {
    Text1->setText(fromText(callsign));
}
void Form6::setUnprotoAddress(const std::string& unprotoAddress) {
    Text3->setText(fromText(unprotoAddress));
}
void Form6::setUnprotoPort(const std::string& unprotoPort) {
    Text2->setText(fromText(unprotoPort));
}
void Form6::setAGWwinsockIP(const std::string& agwWinsockIP) {
    Text7->setText(fromText(agwWinsockIP));
}
void Form6::setAGWport(const std::string& agwPort) {
    Text8->setText(fromText(agwPort));
}
void Form6::setBeaconText(const std::string& beaconText) {
    Text4->setText(fromText(beaconText));
}
void Form6::setBeaconInterval(const std::string& interval) {
    Text5->setText(fromText(interval));
}
void Form6::setMapDir(const std::string& mapDir) {
    Text6->setText(fromText(mapDir));
}

QLineEdit* Form6::box(SetupField field) const {
    switch (field) {
    case SetupField::Callsign:
        return Text1;
    case SetupField::UnprotoPort:
        return Text2;
    case SetupField::UnprotoAddress:
        return Text3;
    case SetupField::BeaconComment:
        return Text4;
    case SetupField::BeaconInterval:
        return Text5;
    case SetupField::MapDir:
        return Text6;
    case SetupField::AgwWinsockIP:
        return Text7;
    case SetupField::AgwPort:
        return Text8;
    case SetupField::MyLat:
        return myLat_;
    case SetupField::MyLon:
        return myLon_;
    case SetupField::MySymbol:
        return mySymbol_;
    case SetupField::PositionBeaconMinutes:
        return positionBeaconMinutes_;
    case SetupField::MyPhg:
        return myPhg_;
    case SetupField::MyComment:
        return myComment_;
    }
    // Reached only for a value outside the enumeration.
    return Text1;
}

bool Form6::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on, so the line edit still gets its own FocusOut.
    if (isFocusLost(event)) {
        if (watched == Text1) {
            callsignLostFocus();
        } else if (watched == Text6) {
            mapDirectoryLostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form6::callsignLostFocus() {
    // For example, "ab1cd" becomes "AB1CD"; blanks are left as they are.
    Text1->setText(Text1->text().toUpper());
}

void Form6::mapDirectoryLostFocus() {
    const std::string typed = Text6->text().toStdString();
    // No directory means nothing to correct or check, and the field stays as typed.
    const std::optional<std::string> dir = trimMapDirectory(typed);
    if (!dir) {
        return;
    }
    if (*dir != typed) {
        Text6->setText(fromText(*dir));
        // The status note appears only when trimming changed what was typed.
        mainWindow_.showStatusNote(QString::fromLatin1(kSlashRemovedNote));
    }
    checkMapDirectory();
}

void Form6::checkMapDirectory() {
    // The extension is compared without case, so a folder with only MAP.INF passes.
    if (!hasFileWithExtensionNoCase(Text6->text().toStdString(), ".inf")) {
        mainWindow_.prompt().showMessage(kNoMapsMessage);
    }
}

// Every key in one rewrite, so that the file holds all of them or none. When that fails the
// main window has said why, and the dialog stays open with the user's edits.
bool Form6::saveFields() {
    std::vector<ConfigChange> changes;
    // Seven changes beyond kSetupKeys: the engine kind, the five internet keys and the message
    // sound.
    changes.reserve(std::size(kSetupKeys) + 7);
    for (const SetupKey& setup : kSetupKeys) {
        // Each value is written as typed; whether it is upper-cased is the key's own upCase.
        changes.push_back({setup.key, box(setup.field)->text().toStdString(), setup.upCase});
    }
    changes.push_back({kEngineKindKey, engineKindText(engineKind()), false});
    appendAprsIsChanges(changes);
    changes.push_back({kMessageSoundKey, onOffText(messageSound_->isChecked()), false});
    return mainWindow_.changeConfigKeys(changes);
}

std::optional<Form6::Refused> Form6::refusal() const {
    const auto text = [this](SetupField field) { return box(field)->text().toStdString(); };
    const std::string callsign = text(SetupField::Callsign);
    const std::string unprotoPort = text(SetupField::UnprotoPort);
    const std::string path = text(SetupField::UnprotoAddress);
    const std::string address = text(SetupField::AgwWinsockIP);
    const std::string port = text(SetupField::AgwPort);
    const std::string interval = text(SetupField::BeaconInterval);
    // The checks run in order and the first refusal wins: the setup fields, then the position, the
    // own beacon and the map directory.
    auto refused =
        setupRefusal({callsign, unprotoPort, path, address, port, interval, engineKind()});
    if (!refused) {
        const std::string lat = text(SetupField::MyLat);
        const std::string lon = text(SetupField::MyLon);
        const std::string symbol = text(SetupField::MySymbol);
        const std::string minutes = text(SetupField::PositionBeaconMinutes);
        refused = ownPositionRefusal({lat, lon, symbol, minutes});
    }
    if (!refused) {
        refused = ownBeaconRefusal(text(SetupField::MyPhg), text(SetupField::MyComment));
    }
    if (!refused) {
        refused = mapDirRefusal(text(SetupField::MapDir));
    }
    if (refused) {
        // The field named by the refusal becomes its box, to take the focus.
        return Refused{box(refused->field), std::move(refused->text)};
    }
    const std::string locator = locator_->text().toStdString();
    // A blank locator is allowed; any other text must be a complete locator.
    if (!trimBlanks(locator).empty() && !locatorPosition(locator)) {
        return Refused{locator_, kLocatorRule};
    }
    if (!aprsIs_->isChecked()) {
        return std::nullopt; // kept as typed for when it is turned on
    }
    const std::string server = aprsIsServer_->text().toStdString();
    if (auto said = aprsIsRefusal(server, aprsIsPasscode_->text().toStdString())) {
        // When the server parses, the fault lies in the passcode, and the focus goes there. For
        // example, "host:14580" with a refused passcode focuses the passcode.
        return Refused{parseAprsIsServer(server) ? aprsIsPasscode_ : aprsIsServer_,
                       std::move(*said)};
    }
    return std::nullopt;
}

// The box is said over the dialog; then the field that holds the refused value has the focus.
void Form6::refuse(const Refused& refused) {
    QPointer<Form6> self(this);
    mainWindow_.prompt().showMessage(refused.text);
    // If the dialog is gone by the time the box returns, nothing of it is touched.
    if (!self) {
        return;
    }
    // The window is activated again because the box took the activation away from it.
    activateWindow();
    refused.field->setFocus(Qt::OtherFocusReason);
    // Selected, so that typing replaces the refused value.
    refused.field->selectAll();
}

// A beacon too often for a fixed station is saved only when the user says so; otherwise the
// minutes are there to change.
bool Form6::confirmOwnPosition() {
    const std::string lat = myLat_->text().toStdString();
    const std::string lon = myLon_->text().toStdString();
    const std::string symbol = mySymbol_->text().toStdString();
    const std::string minutes = positionBeaconMinutes_->text().toStdString();
    const auto warning = ownPositionWarning({lat, lon, symbol, minutes});
    if (!warning) {
        return true;
    }
    QPointer<Form6> self(this);
    const bool confirmed = mainWindow_.prompt().askYesNo(*warning, "Station Setup");
    // No puts the focus on the minutes. If the dialog has gone, nothing is focused and false is
    // returned.
    if (self && !confirmed) {
        positionBeaconMinutes_->setFocus(Qt::OtherFocusReason);
        positionBeaconMinutes_->selectAll();
    }
    return self && confirmed;
}

// A refused value is said and the dialog stays open with every edit; nothing is saved.
void Form6::saveAndRestart() {
    if (const auto refused = refusal()) {
        refuse(*refused);
        return;
    }
    // The order matters: nothing is written while a refusal stands or when the user answers No,
    // thanks to the short-circuit.
    if (!confirmOwnPosition() || !saveFields()) {
        return;
    }
    QPointer<Form6> self(this);
    mainWindow_.MDIForm_Load();
    // The dialog closes only if it still exists after the main window's reload.
    if (self) {
        close();
    }
}

} // namespace velmora
