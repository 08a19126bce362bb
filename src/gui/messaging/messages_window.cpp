// The Messages window.
#include "gui/messaging/messages_window.h"

#include "core/messaging/message_texts.h"
#include "gui/messaging/message_validators.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

namespace velmora {

namespace {

// Latin-1 maps each byte to one character, so the bytes come through as they are without any
// decoding; the size is passed because a string_view need not end in a null.
QString threadText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Every '&' is dropped from the accessible name, so "Resend &now" is announced as "Resend now"
    // while the visible text keeps its keyboard mnemonic.
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return button;
}

} // namespace

// The conversations are held by reference and read on every refill; `now` is called each time an
// entry's state text is built, so countdowns move on.
MessagesWindow::MessagesWindow(Conversations& book, std::function<long long()> now, QWidget* parent)
    : QWidget(parent), book_(book), now_(std::move(now)) {
    setObjectName(QStringLiteral("MessagesWindow"));
    threads_ = new QListWidget(this);
    threads_->setObjectName(QStringLiteral("ThreadList"));
    threads_->setAccessibleName(QStringLiteral("Conversations"));
    entries_ = new QListWidget(this);
    entries_->setObjectName(QStringLiteral("EntryList"));
    entries_->setAccessibleName(QStringLiteral("Messages of the conversation"));
    entries_->setWordWrap(true);
    entries_->setSelectionMode(QAbstractItemView::SingleSelection);

    reply_ = new QLineEdit(this);
    reply_->setObjectName(QStringLiteral("ReplyText"));
    reply_->setAccessibleName(QStringLiteral("Reply text"));
    reply_->setPlaceholderText(QStringLiteral("Reply"));
    // The length limit and the validator both act on typing; the note built from them sits under
    // the reply row.
    reply_->setMaxLength(static_cast<int>(kTypedTextLimit));
    auto* validator = new MessageTextValidator(reply_);
    reply_->setValidator(validator);
    note_ = makeRefusalNote(*reply_, *validator, this);
    send_ = namedButton(QStringLiteral("&Reply"), QStringLiteral("Reply"), this);
    resend_ = namedButton(QStringLiteral("Resend &now"), QStringLiteral("ResendNow"), this);
    cancel_ = namedButton(QStringLiteral("&Cancel sending"), QStringLiteral("CancelSending"), this);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(resend_);
    actions->addWidget(cancel_);
    auto* replyRow = new QHBoxLayout;
    replyRow->addWidget(reply_, 1);
    replyRow->addWidget(send_);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(entries_, 1);
    rightLayout->addLayout(actions);
    rightLayout->addLayout(replyRow);
    rightLayout->addWidget(note_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(threads_);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 520});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    // Choosing a thread refills the entries; moving within the entries or typing a reply only
    // re-tests the buttons.
    connect(threads_, &QListWidget::currentRowChanged, this, &MessagesWindow::threadChosen);
    connect(entries_, &QListWidget::currentRowChanged, this, &MessagesWindow::updateButtons);
    connect(reply_, &QLineEdit::textChanged, this, &MessagesWindow::updateButtons);
    // Enter and the button share sendReply, which makes its own check, so Enter does nothing while
    // the button is disabled.
    connect(reply_, &QLineEdit::returnPressed, this, &MessagesWindow::sendReply);
    connect(send_, &QPushButton::clicked, this, &MessagesWindow::sendReply);
    connect(resend_, &QPushButton::clicked, this, [this] {
        // chosenSentEntry returns non-null only when a conversation is shown, so indexing
        // threads() with shownThread() is in range here. The number is stored as text, and toInt
        // gives 0 if it is not a number.
        if (const ThreadEntry* entry = chosenSentEntry()) {
            emit resendRequested(threadText(book_.threads()[shownThread()].correspondent),
                                 threadText(entry->number).toInt());
        }
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (const ThreadEntry* entry = chosenSentEntry()) {
            emit cancelRequested(threadText(book_.threads()[shownThread()].correspondent),
                                 threadText(entry->number).toInt());
        }
    });
    fillThreads();
    // Opens on the first conversation (row 1) when there is one, otherwise on the bulletins; the
    // row change fires threadChosen, which fills the entries.
    threads_->setCurrentRow(book_.threads().empty() ? kBulletinsRow : 1);
    updateCaption();
}

// Row 0 (bulletins) and -1 (nothing chosen) both map to threads().size(), the value callers test
// for "no conversation"; row 3 maps to conversation 2.
std::size_t MessagesWindow::shownThread() const {
    const int row = threads_->currentRow();
    return row > kBulletinsRow ? static_cast<std::size_t>(row - 1) : book_.threads().size();
}

// A conversation with 2 unread messages is labelled with its callsign followed by " (2)"; with
// none, the callsign alone.
QString MessagesWindow::threadLabel(int row) const {
    if (row == kBulletinsRow) {
        const int unread = book_.unreadBulletins();
        return unread > 0 ? QStringLiteral("Bulletins (%1)").arg(unread)
                          : QStringLiteral("Bulletins");
    }
    const Conversation& thread = book_.threads()[static_cast<std::size_t>(row - 1)];
    const QString call = threadText(thread.correspondent);
    return thread.unread > 0 ? QStringLiteral("%1 (%2)").arg(call).arg(thread.unread) : call;
}

// Items are reused and only their texts and fonts rewritten, so a refill does not clear the list
// and the current row stays where it is.
void MessagesWindow::fillThreads() {
    const int rows = static_cast<int>(book_.threads().size()) + 1;
    while (threads_->count() < rows) {
        threads_->addItem(QString());
    }
    for (int row = 0; row < rows; ++row) {
        QListWidgetItem* item = threads_->item(row);
        item->setText(threadLabel(row));
        QFont font = item->font();
        // Bold marks a row with something unread; the bulletins row is always italic, which sets
        // it apart from the callsigns.
        font.setBold(row == kBulletinsRow
                         ? book_.unreadBulletins() > 0
                         : book_.threads()[static_cast<std::size_t>(row - 1)].unread > 0);
        font.setItalic(row == kBulletinsRow);
        item->setFont(font);
    }
}

// A sent text ends in the time stamp it went with, which the line shows in front already; so
// does a text from a station that stamps its messages as this one does, with the time it went.
QString MessagesWindow::entryText(const ThreadEntry& entry) const {
    // A received text is trimmed only when it ends in a space and a hh:mm:ss stamp with something
    // before it, so a text that is nothing but a stamp is never emptied.
    QString body = threadText(entry.text);
    const QString stamp = QLatin1Char(' ') + threadText(entry.time);
    if (entry.direction == EntryDirection::Received) {
        static const QRegularExpression senderStamp(QStringLiteral(".+ \\d\\d:\\d\\d:\\d\\d$"));
        if (senderStamp.match(body).hasMatch()) {
            body.chop(static_cast<qsizetype>(kTimeStampLength));
        }
        return QStringLiteral("%1  %2").arg(threadText(entry.time), body);
    }
    // The stamp is removed only when it matches this entry's own time exactly: with time 12:04:31
    // and text "HELLO 12:04:31", the line reads "12:04:31  HELLO  [state]".
    if (body.endsWith(stamp)) {
        body.chop(stamp.size());
    }
    return QStringLiteral("%1  %2  [%3]")
        .arg(threadText(entry.time), body, threadText(book_.stateText(entry, now_())));
}

// The list is cleared and rebuilt, so the entry that was chosen is lost; the sentinel from
// shownThread selects the bulletins, which also covers the case of no row being chosen.
void MessagesWindow::fillEntries() {
    entries_->clear();
    const std::size_t shown = shownThread();
    if (shown == book_.threads().size()) {
        for (const Bulletin& bulletin : book_.bulletins()) {
            entries_->addItem(QStringLiteral("%1  %2 to %3: %4")
                                  .arg(threadText(bulletin.time), threadText(bulletin.from),
                                       threadText(bulletin.addressee), threadText(bulletin.text)));
        }
    } else {
        const QString call = threadText(book_.threads()[shown].correspondent);
        for (const ThreadEntry& entry : book_.threads()[shown].entries) {
            auto* item = new QListWidgetItem(entryText(entry), entries_);
            const bool sent = entry.direction == EntryDirection::Sent;
            // Sent entries align right and received ones align left, so the two sides of a
            // conversation can be told apart at a glance.
            item->setTextAlignment(sent ? Qt::AlignRight | Qt::AlignVCenter
                                        : Qt::AlignLeft | Qt::AlignVCenter);
            item->setToolTip(
                sent ? QStringLiteral("Sent to %1, number %2").arg(call, threadText(entry.number))
                     : QStringLiteral("From %1").arg(call));
        }
    }
    // After a rebuild the newest entry is brought into view, and the buttons are re-tested because
    // no entry is chosen any more.
    entries_->scrollToBottom();
    updateButtons();
}

void MessagesWindow::threadChosen() {
    fillEntries();
    // A reply needs a correspondent, so the edit is disabled while the bulletins are shown.
    reply_->setEnabled(shownThread() < book_.threads().size());
    markShownRead();
    updateCaption();
}

bool MessagesWindow::isBeingRead() const {
    // Inside an MDI area the frame must hold the active window and also be the area's active
    // subwindow; a frame that is not yet in an area, or a window that stands alone, needs only to
    // be active.
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    const QWidget* top = frame != nullptr ? static_cast<const QWidget*>(frame) : this;
    return isVisible() && top->isActiveWindow() &&
           (frame == nullptr || frame->mdiArea() == nullptr ||
            frame->mdiArea()->activeSubWindow() == frame);
}

void MessagesWindow::markShownRead() {
    if (!isBeingRead()) {
        return;
    }
    const std::size_t shown = shownThread();
    // The current row is tested rather than the sentinel, because the sentinel also stands for
    // "nothing chosen", which must not mark the bulletins read.
    if (threads_->currentRow() == kBulletinsRow) {
        book_.markBulletinsRead();
    } else if (shown < book_.threads().size()) {
        book_.markRead(shown);
    }
}

// Coming to the front reads what is shown.
bool MessagesWindow::event(QEvent* event) {
    // The base class handles the event first and its result is returned unchanged; marking as read
    // only follows activation or showing.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        markShownRead();
    }
    return handled;
}

void MessagesWindow::conversationsChanged(const ConversationChange& change) {
    // The labels and unread counts are refreshed first, whatever the change, so the thread list
    // matches the book before the rows are compared.
    fillThreads();
    const std::size_t shown = shownThread();
    const bool bulletinsShown = threads_->currentRow() == kBulletinsRow;
    switch (change.what) {
    case ConversationChange::ThreadAdded:
        // When the first conversation arrives while an empty bulletins list is on show, the window
        // moves to that conversation.
        if (book_.threads().size() == 1 && bulletinsShown && book_.bulletins().empty()) {
            threads_->setCurrentRow(1); // the first conversation rather than no bulletins
        }
        break;
    case ConversationChange::EntryAdded:
        if (change.thread == shown) {
            fillEntries();
            markShownRead();
        }
        break;
    case ConversationChange::BulletinAdded:
        if (bulletinsShown) {
            fillEntries();
            markShownRead();
        }
        break;
    case ConversationChange::EntryChanged:
        // Only the changed item's text is rewritten, which keeps the chosen row; the count test
        // skips an index the list does not hold.
        if (change.thread == shown && change.entry < static_cast<std::size_t>(entries_->count())) {
            entries_->item(static_cast<int>(change.entry))
                ->setText(entryText(book_.threads()[shown].entries[change.entry]));
            updateButtons();
        }
        break;
    // A read change needs nothing beyond the relabelling above and the caption below.
    case ConversationChange::ReadChanged:
        break;
    }
    updateCaption();
}

// Only waiting entries are rewritten, because their state text depends on `now`; nothing happens
// while the bulletins are shown.
void MessagesWindow::updateStates() {
    const std::size_t shown = shownThread();
    if (shown == book_.threads().size()) {
        return;
    }
    const auto& entries = book_.threads()[shown].entries;
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(entries_->count());
         ++i) {
        if (Conversations::isWaiting(entries[i])) {
            entries_->item(static_cast<int>(i))->setText(entryText(entries[i]));
        }
    }
}

// Returns null unless a conversation is shown, an entry within it is chosen, and that entry was
// sent rather than received.
const ThreadEntry* MessagesWindow::chosenSentEntry() const {
    const std::size_t shown = shownThread();
    const int row = entries_->currentRow();
    if (shown == book_.threads().size() || row < 0 ||
        static_cast<std::size_t>(row) >= book_.threads()[shown].entries.size()) {
        return nullptr;
    }
    const ThreadEntry& entry = book_.threads()[shown].entries[static_cast<std::size_t>(row)];
    return entry.direction == EntryDirection::Sent ? &entry : nullptr;
}

void MessagesWindow::updateButtons() {
    const ThreadEntry* entry = chosenSentEntry();
    // Resend needs a try left; Cancel needs the message still waiting; Reply needs a conversation
    // and some text.
    resend_->setEnabled(entry != nullptr && book_.hasTryLeft(*entry));
    cancel_->setEnabled(entry != nullptr && Conversations::isWaiting(*entry));
    send_->setEnabled(shownThread() < book_.threads().size() && !reply_->text().isEmpty());
}

void MessagesWindow::sendReply() {
    // Guards Enter in the edit, which arrives even while the button is disabled.
    if (!send_->isEnabled()) {
        return;
    }
    emit replyRequested(threadText(book_.threads()[shownThread()].correspondent), reply_->text());
    // The reply is cleared only after the signal has gone out, so receivers get the text as typed.
    reply_->clear();
}

void MessagesWindow::updateCaption() {
    const int unread = book_.unreadMessages();
    setWindowTitle(unread > 0 ? QStringLiteral("Messages (%1 unread)").arg(unread)
                              : QStringLiteral("Messages"));
}

} // namespace velmora
