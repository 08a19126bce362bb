// What the Send Message dialog lets the user type.
#include "gui/messaging/message_validators.h"

#include "core/messaging/message_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// Latin-1 is enough to tell: whatever lies beyond it is refused as any non-ASCII character is.
bool allAccepted(const QString& text, bool (*accepted)(std::string_view)) {
    // Any character at 0x80 or above fails before conversion, so toLatin1 only ever sees ASCII and
    // never has to replace a character.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
           accepted(text.toLatin1().toStdString());
}

bool isAddressee(std::string_view text) {
    // An empty addressee is accepted, so the field can be cleared while typing.
    return text.empty() || isAddresseeText(text);
}

bool isMessageText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isMessageTextChar);
}

} // namespace

QValidator::State AddresseeValidator::validate(QString& input, int& /*position*/) const {
    // Upper-casing comes before the check, so a lower-case letter typed goes in upper-cased rather
    // than being refused.
    input = input.toUpper();
    return allAccepted(input, isAddressee) ? Acceptable : Invalid;
}

QValidator::State MessageTextValidator::validate(QString& input, int& /*position*/) const {
    if (allAccepted(input, isMessageText)) {
        return Acceptable;
    }
    // The first refused character chooses the note; if none is found, refusal_ is emptied.
    const auto refused = std::find_if(input.begin(), input.end(), [](QChar c) {
        return c.unicode() >= 0x80 || !isMessageTextChar(static_cast<char>(c.unicode()));
    });
    refusal_ = refused == input.end() ? QString() : messageTextRefusal(*refused);
    return Invalid;
}

QString messageTextRefusal(QChar refused) {
    if (refused == QLatin1Char('{') || refused == QLatin1Char('|') || refused == QLatin1Char('~')) {
        return QStringLiteral("\u201C%1\u201D cannot be sent: APRS keeps {, | and ~ out of "
                              "messages")
            .arg(refused);
    }
    return QStringLiteral("Only the printable ASCII characters can be sent in a message");
}

QLabel* makeRefusalNote(QLineEdit& edit, const MessageTextValidator& validator, QWidget* parent,
                        std::function<void(bool)> shown) {
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("RefusalNote"));
    note->setAccessibleDescription(QStringLiteral("Why a character was not taken"));
    note->setTextFormat(Qt::PlainText);
    note->hide();
    const auto show = [note, shown = std::move(shown)](bool visible) {
        // Visibility is judged against the parent, so a note is counted as shown even before its
        // window is on screen; when the state does not change, the note is left alone and `shown`
        // is not told.
        if (note->isVisibleTo(note->parentWidget()) == visible) {
            return;
        }
        note->setVisible(visible);
        if (shown) {
            shown(visible);
        }
    };
    // The validator has already refused the input when this arrives, so refusal() gives the reason
    // for this rejection; with no reason, no note appears.
    QObject::connect(&edit, &QLineEdit::inputRejected, note, [note, show, &validator] {
        if (!validator.refusal().isEmpty()) {
            note->setText(validator.refusal());
            show(true);
        }
    });
    // Any change that goes in hides the note again.
    QObject::connect(&edit, &QLineEdit::textChanged, note, [show] { show(false); });
    return note;
}

} // namespace velmora
