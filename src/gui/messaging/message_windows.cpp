// Sending messages: the outbox, its timer and its windows.
#include "gui/messaging/message_windows.h"

#include "gui/messaging/messages_sent_window.h"
#include "gui/messaging/send_message_dialog.h"
#include "gui/messaging/sent_messages_model.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace velmora {

MessageWindows::MessageWindows(QMdiArea& area, QWidget& dialogParent, const Clock& clock,
                               AgwSender& sender, RetrySchedule schedule)
    : area_(area), dialogParent_(dialogParent), outbox_(clock, sender, std::move(schedule)) {
    model_ = new SentMessagesModel(outbox_, this);
    tick_ = new QTimer(this);
    tick_->setInterval(kTickMilliseconds);
    connect(tick_, &QTimer::timeout, this, [this] { outbox_.tick(); });
    tick_->start();
}

MessageWindows::~MessageWindows() {
    outbox_.setChangeListener({});
}

void MessageWindows::menuSendMessage_Click() {
    if (!dialog_) {
        dialog_ = new SendMessageDialog(&dialogParent_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog_, &SendMessageDialog::sendRequested, this, &MessageWindows::send);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

// The list comes up behind the dialog, which keeps the keyboard for the next message.
void MessageWindows::send(const QString& addressee, const QString& text) {
    model_->send(addressee, text);
    menuMessagesSent_Click();
    if (dialog_) {
        dialog_->activateWindow();
    }
}

void MessageWindows::menuMessagesSent_Click() {
    if (!window_) {
        window_ = new MessagesSentWindow(*model_);
        QMdiSubWindow* frame = area_.addSubWindow(window_);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->resize(std::min(area_.width(), 900), std::max(area_.height() / 3, 250));
        // The area places a new window beside the others; a wide list must not run off its edge.
        frame->move(std::clamp(frame->x(), 0, std::max(0, area_.width() - frame->width())),
                    std::clamp(frame->y(), 0, std::max(0, area_.height() - frame->height())));
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
    frame->show();
    area_.setActiveSubWindow(frame);
}

} // namespace velmora
