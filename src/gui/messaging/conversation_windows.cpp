// The conversations, their window, notices and the kept message number.
#include "gui/messaging/conversation_windows.h"

#include "core/app/config_file.h"
#include "gui/messaging/desktop_notifier.h"
#include "gui/messaging/message_windows.h"
#include "gui/messaging/sent_messages_model.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>

namespace velmora {

// Ties the book to this object and the outbox's table to the book, then starts two timers; notify_
// and beep_ start as the desktop notice and the application beep, and setNotify and setBeep can
// replace them.
ConversationWindows::ConversationWindows(QMdiArea& area, QMainWindow& mainWindow,
                                         const Clock& clock, MessageWindows& messages,
                                         const Settings& settings, Remember remember)
    : area_(area), mainWindow_(mainWindow), clock_(clock), messages_(messages), settings_(settings),
      remember_(std::move(remember)), book_(clock, messages.outbox().schedule().sends()),
      notify_([](const QString& summary, const QString& body) {
          DesktopNotifier().notify(summary, body);
      }),
      beep_([] { QApplication::beep(); }) {
    book_.setChangeListener(
        [this](const ConversationChange& change) { conversationsChanged(change); });
    SentMessagesModel& model = messages_.model();
    // New rows and changed rows of the sent-messages table both reach the book, row by row,
    // through sentChanged.
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { sentRowsChanged(first, last); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                sentRowsChanged(from.row(), to.row());
            });
    tick_ = new QTimer(this);
    // window_ is a QPointer, so once the Messages window is closed and deleted it reads null and
    // the tick does nothing.
    connect(tick_, &QTimer::timeout, this, [this] {
        if (window_) {
            window_->updateStates();
        }
    });
    tick_->start(1000);
    save_ = new QTimer(this);
    connect(save_, &QTimer::timeout, this, &ConversationWindows::saveMessageNumber);
    save_->start(kSaveMilliseconds);
    // Saving on quit as well keeps the last minute's numbering from being lost when the program
    // ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ConversationWindows::saveMessageNumber);
    // Bringing the Messages window's frame forward marks the thread it shows as read.
    connect(&area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (window_ && frame == window_->parentWidget()) {
            window_->markShownRead();
        }
    });
}

ConversationWindows::~ConversationWindows() {
    // The listener captures this, so it is cleared before the members go, and the book cannot call
    // back into a half-destroyed object.
    book_.setChangeListener({});
}

void ConversationWindows::sentRowsChanged(int first, int last) {
    const auto& sent = messages_.outbox().messages();
    // Rows are held to 0 and to the outbox's length, so a range reaching past its messages is cut
    // short rather than indexed.
    for (int row = std::max(first, 0); row <= last && static_cast<std::size_t>(row) < sent.size();
         ++row) {
        book_.sentChanged(sent[static_cast<std::size_t>(row)]);
    }
}

QString ConversationWindows::mainTitle(int unread) {
    // Any count of 0 or below gives the bare name; exactly 1 gets the singular wording.
    if (unread <= 0) {
        return QStringLiteral("Velmora");
    }
    return unread == 1 ? QStringLiteral("Velmora - 1 unread message")
                       : QStringLiteral("Velmora - %1 unread messages").arg(unread);
}

void ConversationWindows::conversationsChanged(const ConversationChange& change) {
    // The open window is told first; then a notice is raised only for a newly added entry that was
    // received and is still unread.
    if (window_) {
        window_->conversationsChanged(change);
    }
    const std::size_t thread = change.thread;
    if (change.what == ConversationChange::EntryAdded &&
        book_.threads()[thread].entries[change.entry].direction == EntryDirection::Received &&
        book_.threads()[thread].entries[change.entry].unread) {
        messageToMe(thread);
    }
    // The title is set again on every change, so reading a thread lowers the count as well.
    mainWindow_.setWindowTitle(mainTitle(book_.unreadMessages()));
}

void ConversationWindows::messageToMe(std::size_t thread) {
    const Conversation& conversation = book_.threads()[thread];
    // The notice shows the thread's last entry, not the one at change.entry.
    const ThreadEntry& entry = conversation.entries.back();
    const auto text = [](const std::string& value) {
        // Texts are taken as Latin-1, one byte to one character.
        return QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()));
    };
    if (notify_) {
        notify_(QStringLiteral("Message from %1").arg(text(conversation.correspondent)),
                text(entry.text));
    }
    // The sound depends on the messageSound setting; the notice does not.
    if (settings_.messageSound && beep_) {
        beep_();
    }
}

void ConversationWindows::menuMessages_Click() {
    if (!window_) {
        // The window is made once and reused while it lives; the function handed to it reads the
        // clock afresh at each call.
        window_ = new MessagesWindow(book_, [this] { return secondsSinceEpoch(clock_.now()); });
        connect(window_, &MessagesWindow::replyRequested, this, &ConversationWindows::reply);
        connect(window_, &MessagesWindow::resendRequested, this,
                [this](const QString& addressee, int number) {
                    MessageOutbox& outbox = messages_.outbox();
                    // A message no longer in the outbox under that addressee and number is passed
                    // over without a word.
                    if (const auto index = outbox.find(addressee.toStdString(), number)) {
                        outbox.resendNow(*index);
                    }
                });
        connect(window_, &MessagesWindow::cancelRequested, this,
                [this](const QString& addressee, int number) {
                    MessageOutbox& outbox = messages_.outbox();
                    if (const auto index = outbox.find(addressee.toStdString(), number)) {
                        outbox.cancel(*index);
                    }
                });
        QMdiSubWindow* frame = area_.addSubWindow(window_);
        // Deleted on close, the frame takes the window with it, window_ turns null, and the next
        // click builds a fresh window.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // At most 760 wide, at least 360 high, whatever the area's size.
        frame->resize(std::min(area_.width(), 760), std::max(area_.height() / 2, 360));
        // The frame is kept inside the area, and pinned at 0 on an axis where it is larger than
        // the area.
        frame->move(std::clamp(frame->x(), 0, std::max(0, area_.width() - frame->width())),
                    std::clamp(frame->y(), 0, std::max(0, area_.height() - frame->height())));
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
    frame->show();
    area_.setActiveSubWindow(frame);
    window_->markShownRead();
    // Focus goes to the reply edit only when it is enabled.
    if (window_->replyEdit()->isEnabled()) {
        window_->replyEdit()->setFocus(Qt::OtherFocusReason);
    }
}

// The Send Message dialog's way, without bringing Messages Sent forward: the thread shows it.
void ConversationWindows::reply(const QString& addressee, const QString& text) {
    messages_.model().send(addressee, text);
}

void ConversationWindows::settingsLoaded() {
    if (numberRestored_) {
        return; // Station Setup's restart must not take numbering back to what the file says
    }
    // numberRestored_ also keeps saveMessageNumber from writing anything before this point, so a
    // save cannot overwrite the kept number with the default.
    numberRestored_ = true;
    messages_.outbox().setNextNumber(settings_.nextMessageNumber);
    // savedNumber_ takes what the outbox actually holds after setNextNumber, so a save writes only
    // a real change.
    savedNumber_ = messages_.outbox().nextNumber();
}

void ConversationWindows::saveMessageNumber() {
    const int next = messages_.outbox().nextNumber();
    // Nothing is written before the number is restored, when it is unchanged since the last write,
    // or when no remember function was given.
    if (!numberRestored_ || next == savedNumber_ || !remember_) {
        return;
    }
    savedNumber_ = next;
    remember_(kNextMessageNumberKey, std::to_string(next));
}

} // namespace velmora
