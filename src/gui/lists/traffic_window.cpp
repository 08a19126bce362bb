// The Traffic window and the model it shows.
#include "gui/lists/traffic_window.h"

#include "gui/common/column_font.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

namespace {

// The model's timer is single-shot at this interval, so every line added within 100 ms of the
// first one waiting reaches the view in one batch.
constexpr int kFlushMilliseconds = 100;

} // namespace

TrafficModel::TrafficModel(QObject* parent) : QAbstractListModel(parent) {
    flushTimer_ = new QTimer(this);
    flushTimer_->setInterval(kFlushMilliseconds);
    flushTimer_->setSingleShot(true);
    connect(flushTimer_, &QTimer::timeout, this, &TrafficModel::flush);
}

void TrafficModel::addLine(std::string line) {
    buffer_.add(std::move(line));
    // Starting the timer only when it is idle keeps a steady stream from pushing the flush back
    // forever: the first line of a burst fixes when the whole burst is shown.
    if (!flushTimer_->isActive()) {
        flushTimer_->start();
    }
}

void TrafficModel::flush() {
    // With nothing waiting it returns without emitting flushed, and without calling
    // beginInsertRows with a last row before the first.
    if (buffer_.waiting() == 0) {
        return;
    }
    // Lines the buffer no longer keeps leave from the top before the new ones are inserted, so
    // views see a removal and then an insertion whose row numbers already account for it.
    if (const auto dropping = static_cast<int>(buffer_.overflow()); dropping > 0) {
        beginRemoveRows({}, 0, dropping - 1);
        buffer_.dropOverflow();
        endRemoveRows();
    }
    // The row count after the drop: with 10 lines shown and 3 waiting, rows 10 to 12 are inserted.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(buffer_.waiting()) - 1);
    buffer_.appendWaiting();
    endInsertRows();
    emit flushed();
}

int TrafficModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(buffer_.lines().size());
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::string& line = buffer_.lines()[static_cast<std::size_t>(index.row())];
    // Latin-1 maps each byte to one character, so every byte the engine sent shows and none is
    // rejected.
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

TrafficWindow::TrafficWindow(TrafficModel& model, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TrafficWindow"));
    setWindowTitle(QStringLiteral("Traffic"));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("Filter"));
    filter_->setAccessibleName(QStringLiteral("Filter"));
    filter_->setPlaceholderText(QStringLiteral("Filter by callsign or text"));
    filter_->setClearButtonEnabled(true);

    filtered_ = new QSortFilterProxyModel(this);
    filtered_->setSourceModel(&model);
    filtered_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // The proxy keeps the lines that contain the typed text, in any case; clearing the box shows
    // them all again.
    connect(filter_, &QLineEdit::textChanged, filtered_,
            &QSortFilterProxyModel::setFilterFixedString);

    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("List1"));
    view_->setAccessibleName(QStringLiteral("Frames heard and sent"));
    view_->setModel(filtered_);
    view_->setUniformItemSizes(true);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setFont(columnFont());
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* copy = new QAction(QStringLiteral("&Copy"), view_);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut acts only while the list has focus, so Ctrl+C in the filter box still copies
    // the box's own text.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &TrafficWindow::copySelectedLines);
    view_->addAction(copy);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(view_);

    // Follows new lines while the view is at its end; stays put while the user reads above.
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &TrafficWindow::rememberWhetherAtEnd);
    connect(&model, &TrafficModel::flushed, this, &TrafficWindow::followIfAtEnd);
    view_->scrollToBottom();
}

// The selected lines in the order shown, one per line, to the clipboard.
void TrafficWindow::copySelectedLines() {
    // Selected rows come in the order they were picked, not shown; they are the proxy's rows, so a
    // filtered list copies only what is visible.
    QModelIndexList rows = view_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& row : rows) {
        lines << row.data().toString();
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TrafficWindow::rememberWhetherAtEnd() {
    const QScrollBar* bar = view_->verticalScrollBar();
    // With no lines, or fewer than fill the view, maximum is 0 and the view counts as at its end.
    atEnd_ = bar->value() >= bar->maximum();
}

void TrafficWindow::followIfAtEnd() {
    if (atEnd_) {
        view_->scrollToBottom();
    }
}

void TrafficWindows::menuTraffic_Click() {
    // The QPointer becomes null once the sub-window, deleted on close, takes the window with it; a
    // new window then shows the same model, whose lines were kept.
    if (!window_) {
        window_ = new TrafficWindow(model_);
        QMdiSubWindow* frame = area_.addSubWindow(window_);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // Wide enough for a whole line of a typical frame, as high as a third of the screen.
        frame->resize(std::min(area_.width(), 1000), std::max(area_.height() / 3, 300));
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
    frame->show();
    area_.setActiveSubWindow(frame);
}

} // namespace velmora
