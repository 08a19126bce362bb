// The outgoing messages as a table model: time, addressee, number, text, state and tries, kept
// up to date as the messages are sent, resent and answered.
#pragma once

#include "core/messaging/message_outbox.h"

#include <QAbstractTableModel>
#include <QString>

namespace velmora {

class SentMessagesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Addressee, Number, Text, State, Tries, ColumnCount };

    SentMessagesModel(MessageOutbox& outbox, QObject* parent = nullptr);

    // Sends through the outbox, with the rows it adds and drops.
    void send(const QString& addressee, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void messageChanged(std::size_t index);

    MessageOutbox& outbox_;
    bool adding_ = false; // a new row is shown whole once it is in
};

// "Waiting for link (engine not connected)", or the state's name alone.
QString sendStateText(const OutgoingMessage& message);

} // namespace velmora
