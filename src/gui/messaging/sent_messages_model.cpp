// The outgoing messages as a table model.
#include "gui/messaging/sent_messages_model.h"

namespace velmora {

namespace {

// Converts byte for byte through Latin-1, with the explicit size because a string_view need not
// end in a null.
QString fromAscii(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant cellText(const OutgoingMessage& message, int column) {
    switch (column) {
    case SentMessagesModel::Time:
        return fromAscii(message.time);
    case SentMessagesModel::Addressee:
        return fromAscii(message.addressee);
    case SentMessagesModel::Number:
        // Number and Tries come back as numbers rather than text, and data() aligns them to the
        // right.
        return message.number;
    case SentMessagesModel::Text:
        return fromAscii(message.text);
    case SentMessagesModel::State:
        return sendStateText(message);
    case SentMessagesModel::Tries:
        return message.tries;
    default:
        return {};
    }
}

} // namespace

// Appends the wait note in parentheses when there is one, otherwise returns the name of the state
// alone.
QString sendStateText(const OutgoingMessage& message) {
    QString name = fromAscii(sendStateName(message.state));
    if (message.waitNote.empty()) {
        return name;
    }
    return QStringLiteral("%1 (%2)").arg(name, fromAscii(message.waitNote));
}

SentMessagesModel::SentMessagesModel(MessageOutbox& outbox, QObject* parent)
    : QAbstractTableModel(parent), outbox_(outbox) {
    // The listener captures `this`, so it must be cleared before the model is destroyed;
    // MessageWindows clears it in its destructor.
    outbox_.setChangeListener([this](std::size_t index) { messageChanged(index); });
}

void SentMessagesModel::send(const QString& addressee, const QString& text) {
    // When the outbox is full, the oldest message (row 0) is removed first inside its own remove
    // bracket, so views shift up before the new row is inserted at the end.
    if (outbox_.isFull()) {
        beginRemoveRows({}, 0, 0);
        outbox_.dropOldest();
        endRemoveRows();
    }
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // Change reports the outbox makes during send are suppressed, because the row is still inside
    // its insert bracket and views already get it whole from endInsertRows.
    adding_ = true;
    outbox_.send(addressee.toStdString(), text.toStdString());
    adding_ = false;
    endInsertRows();
}

void SentMessagesModel::messageChanged(std::size_t index) {
    if (adding_) {
        return;
    }
    const int row = static_cast<int>(index);
    // The whole row is reported because a single change may touch the state, the tries and the
    // wait note together.
    emit dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
}

int SentMessagesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(outbox_.messages().size());
}

int SentMessagesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SentMessagesModel::data(const QModelIndex& index, int role) const {
    // Rows past the end are refused, in case the outbox has shrunk under an index a view still
    // holds.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const OutgoingMessage& message = outbox_.messages()[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        return cellText(message, index.column());
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Number || index.column() == Tries)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant SentMessagesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The headings follow the order of the Column enum, so section 2 is "No." for Number.
    static const char* const headings[] = {"Time", "To", "No.", "Text", "State", "Tries"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headings[section])
                                                 : QVariant{};
}

} // namespace velmora
