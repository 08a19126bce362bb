// What the Send Message dialog lets the user type: upper-case callsigns, APRS message text.
#pragma once

#include <QValidator>
#include <functional>

class QLabel;
class QLineEdit;

namespace velmora {

// Up to 9 letters, digits and "-", upper-cased as they are typed.
class AddresseeValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

// Characters a message text may hold (isMessageTextChar); the length is the edit's.
class MessageTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
    // Why the last input it refused was refused, for the user; empty when it refused none.
    const QString& refusal() const { return refusal_; }

private:
    mutable QString refusal_;
};

// The text of a refusal: "{", "|" and "~" have a note of their own, anything else outside
// printable ASCII another.
QString messageTextRefusal(QChar refused);

// A note under `edit` (which has a MessageTextValidator) that says why a typed or pasted
// character did not go in; hidden again at the next edit that goes in. `shown` is told when the
// note appears or goes, so that a layout can make room for it.
QLabel* makeRefusalNote(QLineEdit& edit, const MessageTextValidator& validator, QWidget* parent,
                        std::function<void(bool)> shown = {});

} // namespace velmora
