// The Send Message dialog.
#include "gui/messaging/send_message_dialog.h"

#include "core/messaging/message_texts.h"
#include "gui/messaging/message_validators.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

SendMessageDialog::SendMessageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SendMessageDialog"));
    setWindowTitle(QStringLiteral("Send Message"));
    // The dialog is modeless, so the main window stays usable while it remains open for further
    // messages.
    setModal(false);

    addressee_ = new QLineEdit(this);
    addressee_->setObjectName(QStringLiteral("Addressee"));
    addressee_->setAccessibleName(QStringLiteral("Addressee callsign"));
    addressee_->setValidator(new AddresseeValidator(addressee_));
    // Nine characters are allowed, enough for a callsign with an SSID such as "AB1CD-9".
    addressee_->setMaxLength(9);
    addressee_->setPlaceholderText(QStringLiteral("Callsign, as AB1CD-9"));

    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("MessageText"));
    text_->setAccessibleName(QStringLiteral("Message text"));
    auto* textValidator = new MessageTextValidator(text_);
    text_->setValidator(textValidator);
    text_->setMaxLength(static_cast<int>(kTypedTextLimit));
    // The edit is made wide enough for the typed-text limit plus four average characters, so a
    // full text fits without scrolling.
    text_->setMinimumWidth(text_->fontMetrics().averageCharWidth() *
                           static_cast<int>(kTypedTextLimit + 4));

    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("Counter"));
    counter_->setAccessibleDescription(QStringLiteral("Characters used"));
    counter_->setToolTip(QStringLiteral("The text and the time stamp sent with it"));
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* buttons = new QDialogButtonBox(this);
    send_ = buttons->addButton(QStringLiteral("&Send"), QDialogButtonBox::ActionRole);
    send_->setObjectName(QStringLiteral("Send"));
    send_->setAccessibleName(QStringLiteral("Send"));
    send_->setDefault(true);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&To:"), addressee_);
    form->addRow(QStringLiteral("T&ext:"), text_);
    // The callback shows or hides the note's form row, and when the note appears it grows the
    // dialog to its size hint so the note is not cut off; it never shrinks the dialog.
    note_ = makeRefusalNote(*text_, *textValidator, this, [this, form](bool shown) {
        form->setRowVisible(note_, shown);
        if (shown && height() < sizeHint().height()) {
            resize(width(), sizeHint().height());
        }
    });
    form->addRow(QString(), note_);
    // The row starts hidden until the note has something to say.
    form->setRowVisible(note_, false);
    form->addRow(QString(), counter_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(text_, &QLineEdit::textChanged, this, &SendMessageDialog::updateCounter);
    connect(text_, &QLineEdit::textChanged, this, &SendMessageDialog::updateSendButton);
    connect(addressee_, &QLineEdit::textChanged, this, &SendMessageDialog::updateSendButton);
    connect(send_, &QPushButton::clicked, this, &SendMessageDialog::sendMessage);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Both are called once here so the counter and the Send button are right before anything is
    // typed.
    updateCounter();
    updateSendButton();
}

void SendMessageDialog::updateCounter() {
    // The count includes the time stamp that goes out with the text: empty text shows
    // kTimeStampLength alone, and each typed character adds one.
    const auto used = static_cast<qsizetype>(kTimeStampLength) + text_->text().size();
    counter_->setText(QStringLiteral("%1 of %2").arg(used).arg(kMessageTextLimit));
}

void SendMessageDialog::updateSendButton() {
    send_->setEnabled(!addressee_->text().isEmpty() && !text_->text().isEmpty());
}

// The text goes; the addressee stays for the next message to the same station.
void SendMessageDialog::sendMessage() {
    // Applies the same test that enables the button, so the signal never carries an empty
    // addressee or an empty text.
    if (!send_->isEnabled()) {
        return;
    }
    emit sendRequested(addressee_->text(), text_->text());
    // Clearing the text fires textChanged, which resets the counter and disables Send until new
    // text is typed.
    text_->clear();
    text_->setFocus();
}

} // namespace velmora
