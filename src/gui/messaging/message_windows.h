// Sending messages: the outgoing messages and their resend timer, the Send Message dialog and
// the Messages Sent window, opened from the Action menu.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/messaging/message_outbox.h"
#include "gui/messaging/messages_sent_window.h"
#include "gui/messaging/send_message_dialog.h"

#include <QObject>
#include <QPointer>

class QMdiArea;
class QTimer;
class QWidget;

namespace velmora {

class SentMessagesModel;

class MessageWindows : public QObject {
    Q_OBJECT
public:
    // The dialog is a window of its own over `dialogParent`; the list opens in `area`.
    MessageWindows(QMdiArea& area, QWidget& dialogParent, const Clock& clock, AgwSender& sender,
                   RetrySchedule schedule);
    ~MessageWindows() override;

    MessageOutbox& outbox() { return outbox_; }
    SentMessagesModel& model() { return *model_; }

    void menuSendMessage_Click();
    void menuMessagesSent_Click();
    SendMessageDialog* dialog() const { return dialog_; }
    MessagesSentWindow* window() const { return window_; }

    static constexpr int kTickMilliseconds = 250; // well within the clock's one second

private:
    void send(const QString& addressee, const QString& text);

    QMdiArea& area_;
    QWidget& dialogParent_;
    MessageOutbox outbox_;
    SentMessagesModel* model_;
    QTimer* tick_;
    QPointer<SendMessageDialog> dialog_;
    QPointer<MessagesSentWindow> window_;
};

} // namespace velmora
