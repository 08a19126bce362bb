// Form7: the Messages Received window.
#include "gui/lists/messages_received_window.h"

#include "core/lists/list_lines.h"
#include "gui/lists/list_window_layout.h"

#include <algorithm>

namespace velmora {

namespace {

// The first size of the window and of its parts, in twips. stretchList measures later growth
// against these three values.
const QSize kMessagesWindowSize(twipsToPixels(10950), twipsToPixels(3900));
const QRect kMessagesListRect = twipRect(120, 360, 10575, 2985);
const QRect kMessagesCloseRect = twipRect(120, 3480, 1575, 375);

} // namespace

// The copy is sized to kMessageSlots up front, so each setter writes into an entry that already
// exists instead of appending one.
Form7::Form7(QWidget* parent) : QWidget(parent), messageList_(kMessageSlots) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Messages Received"));
    // The window opens at its first size and may grow; the list grows with it.
    setMinimumSize(kMessagesWindowSize);
    resize(kMessagesWindowSize);
    List1 = lists::addFixedPitchList(this, kMessagesListRect);
    const QString headings[] = {QStringLiteral("From"), QStringLiteral("To"),
                                QStringLiteral("Message")};
    // Each heading is placed 120 twips down and then moved sideways over the character column that
    // kMessageListColumns gives for it.
    for (int i = 0; i < 3; ++i) {
        lists::placeOverColumn(lists::addHeading(this, headings[i], 0, 120), *List1,
                               kMessageListColumns[i]);
    }
    Command1 = lists::addCloseButton(this, kMessagesCloseRect);
    // The button does not close the form directly; closeListWindow handles both the case of a
    // sub-window and the case of a bare window.
    connect(Command1, &QPushButton::clicked, this, [this] { lists::closeListWindow(this); });
}

QPoint Form7::loadPosition() {
    return {0, twipsToPixels(400)};
}

// Any index from the vector's size upward returns null. For example, with 10 slots, index 10 is
// rejected, and the setters then do nothing.
MessageRecord* Form7::entry(std::uint16_t index) {
    return index < messageList_.size() ? &messageList_[index] : nullptr;
}

void Form7::setFrom(const std::string& from, std::uint16_t index) {
    if (auto* message = entry(index)) {
        message->from = from;
    }
}

void Form7::setTo(const std::string& too, std::uint16_t index) {
    if (auto* message = entry(index)) {
        message->to = too;
    }
}

void Form7::setMessage(const std::string& message, std::uint16_t index) {
    if (auto* record = entry(index)) {
        record->message = message;
    }
}

void Form7::setMcount(std::uint16_t count) {
    // A count above kMessageSlots is cut down to it, so populateList1 never reads past the end of
    // the copy.
    count_ = std::min<std::uint16_t>(count, kMessageSlots);
}

void Form7::populateList1() {
    // The list is cleared first, so that calling this again replaces the lines rather than adding
    // them a second time.
    List1->clear();
    // A message longer than its column is read whole in the line's tool tip.
    for (std::uint16_t i = 0; i < count_; ++i) {
        const MessageRecord& message = messageList_[i];
        auto* item = new QListWidgetItem(lists::shownLine(messageListLine(message)), List1);
        item->setToolTip(lists::shownLine(message.message));
    }
    // The caption counts the lines actually added, which is count_ after the clamp in setMcount.
    setWindowTitle(QString::fromStdString(messagesReceivedCaption(List1->count())));
}

void Form7::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so the form's new size is in place before the list and the
    // button are recomputed from it.
    QWidget::resizeEvent(event);
    lists::stretchList(*this, kMessagesWindowSize, *List1, kMessagesListRect, *Command1,
                       kMessagesCloseRect);
}

} // namespace velmora
