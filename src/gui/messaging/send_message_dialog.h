// The Send Message dialog: an addressee and a text, counted against the APRS limit as it will be
// sent (with its time stamp). It stays open for the next message.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class SendMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit SendMessageDialog(QWidget* parent = nullptr);

    QLineEdit* addresseeEdit() const { return addressee_; }
    QLineEdit* textEdit() const { return text_; }
    QLabel* counter() const { return counter_; }
    // Says why a character typed into the text did not go in.
    QLabel* refusalNote() const { return note_; }
    QPushButton* sendButton() const { return send_; }

signals:
    // The addressee upper-cased and the text as typed, both within their limits.
    void sendRequested(const QString& addressee, const QString& text);

private:
    void updateCounter();
    void updateSendButton();
    void sendMessage();

    QLineEdit* addressee_;
    QLineEdit* text_;
    QLabel* note_ = nullptr;
    QLabel* counter_;
    QPushButton* send_;
};

} // namespace velmora
