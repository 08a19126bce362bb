// The Messages window: the conversations, one per correspondent, and the bulletins; a reply to
// the conversation shown, and Resend now and Cancel for a sent message still waiting.
#pragma once

#include "core/messaging/conversations.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace velmora {

class MessagesWindow : public QWidget {
    Q_OBJECT
public:
    // `now` gives the clock's seconds (secondsSinceEpoch) for the countdowns of waiting messages.
    MessagesWindow(Conversations& book, std::function<long long()> now, QWidget* parent = nullptr);

    // The first row of the list is the bulletins; conversation i is row i + 1.
    static constexpr int kBulletinsRow = 0;

    // Follows a change of the conversations.
    void conversationsChanged(const ConversationChange& change);
    // Whether the user can be taken to have read what it shows: shown and the active window.
    bool isBeingRead() const;
    // Marks what it shows read when it is being read; the program calls it when the window
    // comes to the front.
    void markShownRead();
    // The texts of waiting messages count down; the program calls it about every second.
    void updateStates();

    QListWidget* threadList() const { return threads_; }
    QListWidget* entryList() const { return entries_; }
    QLineEdit* replyEdit() const { return reply_; }
    QPushButton* resendButton() const { return resend_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* refusalNote() const { return note_; }

signals:
    void replyRequested(const QString& addressee, const QString& text);
    void resendRequested(const QString& addressee, int number);
    void cancelRequested(const QString& addressee, int number);

protected:
    bool event(QEvent* event) override;

private:
    void fillThreads();
    void fillEntries();
    void threadChosen();
    void updateButtons();
    void sendReply();
    QString threadLabel(int row) const;
    QString entryText(const ThreadEntry& entry) const;
    const ThreadEntry* chosenSentEntry() const;
    std::size_t shownThread() const; // threads().size() for the bulletins or none
    void updateCaption();

    Conversations& book_;
    std::function<long long()> now_;
    QListWidget* threads_;
    QListWidget* entries_;
    QLineEdit* reply_;
    QPushButton* send_;
    QPushButton* resend_;
    QPushButton* cancel_;
    QLabel* note_;
};

} // namespace velmora
