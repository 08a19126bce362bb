// Form6: the Station Setup dialog.
#include "gui/app/station_setup_dialog.h"

#include "core/app/file_names.h"
#include "core/app/prompt.h"
#include "core/app/setup_fields.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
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
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

Form6::Form6(StationSetupHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      mainWindow_(host) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Station Setup"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildContent();
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// A bold caption over its control, at one place of the grid.
void Form6::addLabelled(const QString& label, const QString& name, QWidget* control, int row,
                        int column) {
    auto* title = new QLabel(label, this);
    title->setObjectName(name + QStringLiteral("Label"));
    title->setBuddy(control);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    control->setObjectName(name);
    auto* pair = new QVBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(title);
    pair->addWidget(control);
    static_cast<QGridLayout*>(layout())->addLayout(pair, row, column);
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
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    Text1 = addField(QStringLiteral("Callsign"), QStringLiteral("Text1"), 0, 0);
    Text5 = addField(QStringLiteral("Beacon interval"), QStringLiteral("Text5"), 0, 1);
    Text2 = addField(QStringLiteral("Unproto port"), QStringLiteral("Text2"), 1, 0);
    Text3 = addField(QStringLiteral("Unproto address"), QStringLiteral("Text3"), 1, 1);
    Text4 = addField(QStringLiteral("Beacon comment"), QStringLiteral("Text4"), 2, 0);
    Text6 = addField(QStringLiteral("Map directory"), QStringLiteral("Text6"), 2, 1);
    Text7 = addField(QStringLiteral("AGW WinSock IP"), QStringLiteral("Text7"), 3, 0);
    Text8 = addField(QStringLiteral("AGW Port"), QStringLiteral("Text8"), 3, 1);
    addEngineKind(4, 0);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 4, 1, Qt::AlignBottom | Qt::AlignRight);

    connect(Command1, &QPushButton::clicked, this, &Form6::saveAndRestart);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    Text1->installEventFilter(this);
    Text6->installEventFilter(this);
}

void Form6::addEngineKind(int row, int column) {
    engineKind_ = new QComboBox(this);
    engineKind_->addItem(QStringLiteral("AGW"), static_cast<int>(EngineKind::Agw));
    engineKind_->addItem(QStringLiteral("KISS over TCP"), static_cast<int>(EngineKind::Kiss));
    engineKind_->setAccessibleName(QStringLiteral("Engine"));
    addLabelled(QStringLiteral("&Engine"), QStringLiteral("EngineKind"), engineKind_, row, column);
    connect(engineKind_, &QComboBox::currentIndexChanged, this, &Form6::engineKindChanged);
}

EngineKind Form6::engineKind() const {
    return static_cast<EngineKind>(engineKind_->currentData().toInt());
}

// The address fields name the kind of engine, and a port left at the other kind's usual one
// moves to this kind's.
void Form6::engineKindChanged() {
    const bool kiss = engineKind() == EngineKind::Kiss;
    findChild<QLabel*>(QStringLiteral("Text7Label"))
        ->setText(kiss ? QStringLiteral("KISS TNC IP") : QStringLiteral("AGW WinSock IP"));
    findChild<QLabel*>(QStringLiteral("Text8Label"))
        ->setText(kiss ? QStringLiteral("KISS Port") : QStringLiteral("AGW Port"));
    const char* from = kiss ? kAgwDefaultPort : kKissDefaultPort;
    if (Text8->text().trimmed() == QLatin1String(from)) {
        Text8->setText(QLatin1String(kiss ? kKissDefaultPort : kAgwDefaultPort));
    }
}

void Form6::setEngineKind(EngineKind kind) {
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
    }
    return Text1;
}

bool Form6::eventFilter(QObject* watched, QEvent* event) {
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
    Text1->setText(Text1->text().toUpper());
}

void Form6::mapDirectoryLostFocus() {
    const std::string typed = Text6->text().toStdString();
    const std::optional<std::string> dir = trimMapDirectory(typed);
    if (!dir) {
        return;
    }
    if (*dir != typed) {
        Text6->setText(fromText(*dir));
        mainWindow_.showStatusNote(QString::fromLatin1(kSlashRemovedNote));
    }
    checkMapDirectory();
}

void Form6::checkMapDirectory() {
    if (!hasFileWithExtensionNoCase(Text6->text().toStdString(), ".inf")) {
        mainWindow_.prompt().showMessage(kNoMapsMessage);
    }
}

// Every key in one rewrite, so that the file holds all of them or none. When that fails the
// main window has said why, and the dialog stays open with the user's edits.
bool Form6::saveFields() {
    std::vector<ConfigChange> changes;
    changes.reserve(std::size(kSetupKeys) + 1);
    for (const SetupKey& setup : kSetupKeys) {
        changes.push_back({setup.key, box(setup.field)->text().toStdString(), setup.upCase});
    }
    changes.push_back({kEngineKindKey, engineKindText(engineKind()), false});
    return mainWindow_.changeConfigKeys(changes);
}

// A refused value is said and the dialog stays open with every edit; nothing is saved.
void Form6::saveAndRestart() {
    const auto text = [this](SetupField field) { return box(field)->text().toStdString(); };
    if (const auto refusal = setupRefusal(text(SetupField::Callsign), text(SetupField::AgwPort),
                                          text(SetupField::BeaconInterval))) {
        mainWindow_.prompt().showMessage(*refusal);
        return;
    }
    if (!saveFields()) {
        return;
    }
    QPointer<Form6> self(this);
    mainWindow_.MDIForm_Load();
    if (self) {
        close();
    }
}

} // namespace velmora
