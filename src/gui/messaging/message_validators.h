// What the Send Message dialog lets the user type: upper-case callsigns, APRS message text.
#pragma once

#include <QValidator>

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
};

} // namespace velmora
