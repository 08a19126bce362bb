// The first-start dialog.
#include "gui/app/first_start_dialog.h"

#include "core/geo/decimal_text.h"
#include "core/geo/locator.h"
#include "gui/app/station_setup_dialog.h"
#include "gui/link/engine_probe.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

namespace {

// Spaces around the text are dropped, so " AB1CD " counts as "AB1CD".
std::string trimmedField(const QLineEdit* box) {
    return box->text().trimmed().toStdString();
}

} // namespace

FirstStartDialog::FirstStartDialog(const FirstStartAnswers& proposed, QWidget* parent)
    : QDialog(parent), probe_(new EngineProbe(this)) {
    setObjectName(QStringLiteral("FirstStartDialog"));
    setWindowTitle(QStringLiteral("Welcome to Velmora"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Velmora needs your callsign and the packet engine (Direwolf or another "
                       "AGW or KISS engine) it listens through. Setup changes all of it later."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // The form goes into layout(), so the vertical layout must already be in place.
    buildFields(proposed);
    // Hidden until refuse() gives it a reason.
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #b00020"));
    refusal_->hide();
    layout->addWidget(refusal_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstStartDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FirstStartDialog::reject);
    layout->addWidget(buttons);
    // The Test button comes back on every result. The outcome shows only while the fields still
    // name the engine that was tested, so a late answer for an engine since edited is dropped.
    connect(probe_, &EngineProbe::finished, this, [this](const QString& outcome) {
        test_->setEnabled(true);
        if (testedEngine_ == engineText()) {
            showTestOutcome(outcome);
        }
    });
    // The starting width comes from the first contents; fitContents later grows the dialog from
    // there.
    setMinimumWidth(sizeHint().width());
}

// The engine as the fields name it; a test's outcome belongs to that engine alone.
QString FirstStartDialog::engineText() const {
    return engineKind_->currentText() + QLatin1Char(' ') + address_->text().trimmed() +
           QLatin1Char(':') + port_->text().trimmed();
}

void FirstStartDialog::engineFieldsChanged() {
    // Once the fields name another engine, the shown outcome is cleared. Typing the tested engine
    // back in does not bring it back.
    if (testedEngine_ != engineText()) {
        showTestOutcome(QString());
    }
}

void FirstStartDialog::showTestOutcome(const QString& text) {
    testOutcome_->setText(text);
    fitContents();
}

// Notes wrap onto more lines: the dialog grows (never shrinks) so that every line shows.
void FirstStartDialog::fitContents() {
    // Activating first makes the layout take in the new text's wrapped lines before it is
    // measured.
    layout()->activate();
    const int width = std::max(this->width(), minimumWidth());
    // Word-wrapped labels need more height when narrower, so the height for the actual width is
    // used when the layout can give it.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    if (height > this->height()) {
        resize(width, height);
    }
}

QLineEdit* FirstStartDialog::addLine(const QString& label, const QString& name,
                                     const QString& text) {
    auto* box = new QLineEdit(text, this);
    box->setObjectName(name);
    // "&Callsign:" becomes the accessible name "Callsign:", without the shortcut mark.
    box->setAccessibleName(QString(label).remove(QLatin1Char('&')));
    form_->addRow(label, box);
    return box;
}

void FirstStartDialog::buildFields(const FirstStartAnswers& proposed) {
    form_ = new QFormLayout;
    // This cast holds because the constructor set a QVBoxLayout on the dialog before calling here.
    static_cast<QVBoxLayout*>(layout())->addLayout(form_);
    callsign_ = addLine(QStringLiteral("&Callsign:"), QStringLiteral("callsign"),
                        QString::fromStdString(proposed.callsign));
    callsign_->setPlaceholderText(QStringLiteral("AB1CD-9"));
    engineKind_ = new QComboBox(this);
    engineKind_->setObjectName(QStringLiteral("engineKind"));
    engineKind_->setAccessibleName(QStringLiteral("Engine"));
    engineKind_->addItem(QStringLiteral("AGW"), static_cast<int>(EngineKind::Agw));
    engineKind_->addItem(QStringLiteral("KISS over TCP"), static_cast<int>(EngineKind::Kiss));
    engineKind_->setCurrentIndex(engineKind_->findData(static_cast<int>(proposed.engineKind)));
    form_->addRow(QStringLiteral("&Engine:"), engineKind_);
    address_ = addLine(QStringLiteral("&Address:"), QStringLiteral("engineAddress"),
                       QString::fromStdString(proposed.engineAddress));
    port_ = addLine(QStringLiteral("&Port:"), QStringLiteral("enginePort"),
                    QString::fromStdString(proposed.enginePort));
    test_ = new QPushButton(QStringLiteral("&Test"), this);
    test_->setObjectName(QStringLiteral("testButton"));
    // Not auto-default, so when the button has the focus Enter still goes to the button box and
    // does not start a test.
    test_->setAutoDefault(false);
    testOutcome_ = new QLabel(this);
    testOutcome_->setObjectName(QStringLiteral("testOutcome"));
    testOutcome_->setWordWrap(true);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(test_);
    // Stretch 1 gives the outcome the rest of the row, where it wraps.
    testRow->addWidget(testOutcome_, 1);
    form_->addRow(QString(), testRow);
    lat_ = addLine(QStringLiteral("&Latitude (optional):"), QStringLiteral("latitude"),
                   QString::fromStdString(proposed.lat));
    lat_->setPlaceholderText(QStringLiteral("degrees, south negative"));
    lon_ = addLine(QStringLiteral("L&ongitude (optional):"), QStringLiteral("longitude"),
                   QString::fromStdString(proposed.lon));
    lon_->setPlaceholderText(QStringLiteral("degrees, west negative"));
    locator_ =
        addLine(QStringLiteral("&Maidenhead locator:"), QStringLiteral("locator"), QString());
    locator_->setPlaceholderText(QStringLiteral("IO91wm fills in the degrees"));
    auto* beaconNote =
        new QLabel(QStringLiteral("With a position, your station beacons it every %1 minutes.")
                       .arg(kNewPositionBeaconMinutes),
                   this);
    beaconNote->setWordWrap(true);
    form_->addRow(QString(), beaconNote);
    // Connected before engineFieldsChanged, so the port already suits the new kind when the fields
    // are compared with the tested engine.
    connect(engineKind_, &QComboBox::currentIndexChanged, this,
            &FirstStartDialog::engineKindChanged);
    connect(locator_, &QLineEdit::textChanged, this, &FirstStartDialog::locatorChanged);
    connect(test_, &QPushButton::clicked, this, &FirstStartDialog::testConnection);
    connect(engineKind_, &QComboBox::currentIndexChanged, this,
            &FirstStartDialog::engineFieldsChanged);
    // An edit of the address or the port can also end the shown outcome's relevance.
    for (QLineEdit* field : {address_, port_}) {
        connect(field, &QLineEdit::textChanged, this, &FirstStartDialog::engineFieldsChanged);
    }
}

void FirstStartDialog::engineKindChanged() {
    const auto kind = static_cast<EngineKind>(engineKind_->currentData().toInt());
    // The port text is replaced by what portForEngineKind makes of the current port for the new
    // kind.
    port_->setText(QString::fromStdString(portForEngineKind(kind, port_->text().toStdString())));
}

void FirstStartDialog::locatorChanged() {
    // Only a locator that locatorPosition reads fills in the degrees. Any other text leaves the
    // latitude and longitude as typed.
    if (const auto centre = locatorPosition(locator_->text().toStdString())) {
        // The centre is rounded half to even at six decimal places before it is written.
        lat_->setText(QString::fromStdString(shortestDecimal(roundHalfEven(centre->lat, 6))));
        lon_->setText(QString::fromStdString(shortestDecimal(roundHalfEven(centre->lon, 6))));
    }
}

void FirstStartDialog::testConnection() {
    const FirstStartAnswers typed = answers();
    // The check gets a fixed callsign and an empty position, so only the engine's kind, address
    // and port can refuse a test.
    const auto refused = firstStartRefusal(
        {"N0CALL", typed.engineKind, typed.engineAddress, typed.enginePort, "", ""});
    // The engine is recorded before the check, so a refusal's text is tied to this engine too and
    // is cleared when the fields change.
    testedEngine_ = engineText();
    if (refused) {
        showTestOutcome(QString::fromStdString(refused->text));
        return;
    }
    // The button stays off until the probe's finished signal, so only one test runs at a time.
    test_->setEnabled(false);
    showTestOutcome(QStringLiteral("Trying %1:%2\u2026")
                        .arg(QString::fromStdString(typed.engineAddress),
                             QString::fromStdString(typed.enginePort)));
    // The port text has passed firstStartRefusal, so it is converted straight to a number here.
    probe_->probe(typed.engineKind, QString::fromStdString(typed.engineAddress),
                  static_cast<quint16>(std::stoul(typed.enginePort)));
}

FirstStartAnswers FirstStartDialog::answers() const {
    // These follow FirstStartAnswers' member order: callsign, kind, address, port, latitude,
    // longitude. testConnection builds its answers in the same order.
    return {trimmedField(callsign_), static_cast<EngineKind>(engineKind_->currentData().toInt()),
            trimmedField(address_),  trimmedField(port_),
            trimmedField(lat_),      trimmedField(lon_)};
}

QLineEdit* FirstStartDialog::fieldOf(SetupField field) const {
    switch (field) {
    case SetupField::AgwWinsockIP:
        return address_;
    case SetupField::AgwPort:
        return port_;
    case SetupField::MyLat:
        return lat_;
    case SetupField::MyLon:
        return lon_;
    // Any other field, the callsign included, puts the focus on the callsign.
    default:
        return callsign_;
    }
}

void FirstStartDialog::accept() {
    // firstStartRefusal is asked first. The locator is judged only after every other answer
    // passes.
    if (const auto refused = firstStartRefusal(answers())) {
        refuse(QString::fromStdString(refused->text), fieldOf(refused->field));
        return;
    }
    const std::string locator = trimmedField(locator_);
    // An empty locator is allowed. A non-empty one that locatorPosition cannot read is refused,
    // even if the degrees are already filled.
    if (!locator.empty() && !locatorPosition(locator)) {
        refuse(QString::fromLatin1(kLocatorRule), locator_);
        return;
    }
    QDialog::accept();
}

void FirstStartDialog::refuse(const QString& text, QLineEdit* field) {
    refusal_->setText(text);
    refusal_->show();
    fitContents();
    field->setFocus(Qt::OtherFocusReason);
    // The field's text is selected, so what the user types replaces it.
    field->selectAll();
}

} // namespace velmora
