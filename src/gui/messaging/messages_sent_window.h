// The Messages Sent window: every outgoing message kept, newest at the bottom, with its state.
#pragma once

#include <QWidget>

class QAbstractItemModel;
class QTableView;

namespace velmora {

class MessagesSentWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessagesSentWindow(QAbstractItemModel& model, QWidget* parent = nullptr);

    QTableView* view() const { return view_; }

private:
    void updateCaption();

    QAbstractItemModel& model_;
    QTableView* view_;
};

} // namespace velmora
