// The Traffic window: every frame heard or sent, newest at the bottom, following new traffic
// while scrolled to the end, narrowed by a filter; its lines outlive the window.
#pragma once

#include "core/station/traffic_log.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListView;
class QMdiArea;
class QSortFilterProxyModel;
class QTimer;

namespace velmora {

// The traffic lines as a list model, brought up to date in batches so that a flood of frames
// costs one update of the view every tenth of a second.
class TrafficModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TrafficModel(QObject* parent = nullptr);

    // Bytes as the engine sent them, one character each.
    void addLine(std::string line);
    // Shows the lines added since the last flush (the timer calls it).
    void flush();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void flushed();

private:
    TrafficBuffer buffer_;
    QTimer* flushTimer_;
};

class TrafficWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrafficWindow(TrafficModel& model, QWidget* parent = nullptr);

    QListView* view() const { return view_; }
    // Ctrl+C and the view's context menu: the selected lines as text.
    void copySelectedLines();

private:
    void rememberWhetherAtEnd();
    void followIfAtEnd();

    QLineEdit* filter_;
    QListView* view_;
    QSortFilterProxyModel* filtered_;
    bool atEnd_ = true;
};

// The Action menu's Traffic item: opens the window, or brings it forward.
class TrafficWindows {
public:
    TrafficWindows(QMdiArea& area, TrafficModel& model) : area_(area), model_(model) {}
    void menuTraffic_Click();
    TrafficWindow* window() const { return window_; }

private:
    QMdiArea& area_;
    TrafficModel& model_;
    QPointer<TrafficWindow> window_;
};

} // namespace velmora
