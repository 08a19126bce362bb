// The Messages Sent window.
#include "gui/messaging/messages_sent_window.h"

#include "gui/messaging/sent_messages_model.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// The window only refers to the model and does not own it, so the model must outlive the window;
// the caption reads the row count through this same reference.
MessagesSentWindow::MessagesSentWindow(QAbstractItemModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("MessagesSentWindow"));
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("SentList"));
    view_->setAccessibleName(QStringLiteral("Messages sent"));
    view_->setModel(&model);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its contents except Text, which takes whatever width is left, so a long
    // message widens only its own column.
    header->setSectionResizeMode(SentMessagesModel::Text, QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    // The view follows a new row to the bottom, where the newest message is listed; a removal only
    // recounts the caption.
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this] {
        updateCaption();
        view_->scrollToBottom();
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &MessagesSentWindow::updateCaption);
    // These run once here because the model may already hold rows when the window opens.
    updateCaption();
    view_->scrollToBottom();
}

void MessagesSentWindow::updateCaption() {
    setWindowTitle(QStringLiteral("Messages Sent [%1]").arg(model_.rowCount()));
}

} // namespace velmora
