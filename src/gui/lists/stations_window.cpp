// The Stations window and the Action menu item that opens it.
#include "gui/lists/stations_window.h"

#include "core/lists/stations_view.h"
#include "gui/common/air_text.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace velmora {

namespace {

QPushButton* addButton(QHBoxLayout* row, const QString& text, const QString& name) {
    // The button is created without a parent; it gets one when the layout holding it is installed
    // on the window.
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// Each column as wide as a long value of its kind or its heading; the comment takes the rest.
void sizeColumns(QTableView& view) {
    // A sample value of each column's usual widest kind. The last entry is empty because the last
    // column stretches to fill the rest and the loop below skips it.
    static constexpr std::array<const char*, kStationColumns> kLongValues{
        "VA3ABC-15",
        "weather station",
        "23 h 59 min ago",
        "WIDE1-1,WIDE2-1",
        "99999",
        "12345.6 km",
        "359\u00b0",
        "51\u00b030.12\u2032N 179\u00b007.45\u2032W",
        "123 km/h",
        "359\u00b0",
        ""};
    QHeaderView* header = view.horizontalHeader();
    const QFontMetrics cells(view.font());
    const QFontMetrics headings(header->font());
    // Every column but the last is sized. The last column is left to setStretchLastSection.
    for (int column = 0; column + 1 < kStationColumns; ++column) {
        const QString heading = view.model()->headerData(column, Qt::Horizontal).toString();
        // Take the header text's width plus 20 for the sort arrow and compare it with the sample
        // value, then add 12. For example, a 60-pixel heading and an 85-pixel value give max(85,
        // 80) + 12 = 97.
        const int value = cells.horizontalAdvance(
            QString::fromUtf8(kLongValues[static_cast<std::size_t>(column)]));
        // Room for the sort arrow beside the heading, and the cell's margins.
        header->resizeSection(column,
                              std::max(value, headings.horizontalAdvance(heading) + 20) + 12);
    }
}

QAction* addViewAction(QTableView* view, const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, view);
    action->setShortcut(keys);
    // The shortcut works only while the table has focus. Because the action is added to the view,
    // it also becomes an entry of the view's context menu.
    action->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(action);
    return action;
}

} // namespace

StationsWindow::StationsWindow(StationsWindowServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("StationsWindow"));
    setWindowTitle(QStringLiteral("Stations"));
    model_ = new StationsModel(this);
    model_->setUnits(services_.settings.distanceUnits);
    proxy_ = new StationsProxy(*model_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildFilterAndUnits());
    buildView();
    layout->addWidget(view_, 1);
    layout->addLayout(buildButtons());
    setTabOrder(filter_, units_);
    setTabOrder(units_, view_);
    setTabOrder(view_, details_);

    // The selection model exists only after setModel in buildView, so this connection has to come
    // after it.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &StationsWindow::updateButtons);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, &StationsWindow::updateCaption);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &StationsWindow::updateCaption);
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMilliseconds);
    connect(timer_, &QTimer::timeout, this, &StationsWindow::refresh);
    // The timer starts and refresh then runs at once, so the table is filled on opening instead of
    // staying empty until the first tick.
    timer_->start();
    refresh();
    updateCaption();
    updateButtons();
}

QHBoxLayout* StationsWindow::buildFilterAndUnits() {
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("Filter"));
    filter_->setAccessibleName(QStringLiteral("Filter"));
    filter_->setPlaceholderText(QStringLiteral("Callsign or text"));
    filter_->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("Fil&ter:"), this);
    filterLabel->setBuddy(filter_);
    // A new filter can leave the current row hidden, so the caption and the button states are
    // worked out again, and the view goes back to its top.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_->setFilterText(text);
        view_->scrollToTop();
        updateCaption();
        updateButtons();
    });

    units_ = new QComboBox(this);
    units_->setObjectName(QStringLiteral("DistanceUnits"));
    units_->setAccessibleName(QStringLiteral("Distance units"));
    units_->addItem(QStringLiteral("Kilometres"));
    units_->addItem(QStringLiteral("Miles"));
    // Index 1 is Miles and index 0 is Kilometres; unitsChosen reads the same mapping back.
    units_->setCurrentIndex(services_.settings.distanceUnits == DistanceUnits::Miles ? 1 : 0);
    auto* unitsLabel = new QLabel(QStringLiteral("&Units:"), this);
    unitsLabel->setBuddy(units_);
    // activated fires only on a choice made by the user, so refresh's setCurrentIndex does not
    // loop back into unitsChosen.
    connect(units_, &QComboBox::activated, this, &StationsWindow::unitsChosen);

    auto* row = new QHBoxLayout;
    row->addWidget(filterLabel);
    row->addWidget(filter_, 1);
    row->addSpacing(12);
    row->addWidget(unitsLabel);
    row->addWidget(units_);
    return row;
}

// Opens on the stations heard most recently; Enter and a double-click show the details.
void StationsWindow::buildView() {
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("StationsView"));
    view_->setAccessibleName(QStringLiteral("Heard stations"));
    view_->setModel(proxy_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->setTabKeyNavigation(false); // Tab leaves the table for the buttons
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem); // the scroll value is a row
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is fixed at the font's height plus 6 pixels, so every row is the same height.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->setSortingEnabled(true);
    // This is the default sort. showRememberedView runs next and can override both the sort and
    // the widths that sizeColumns sets.
    view_->sortByColumn(static_cast<int>(StationColumn::LastHeard), Qt::AscendingOrder);
    sizeColumns(*view_);
    showRememberedView();
    // A single-shot timer that each sort change or column resize restarts, so dragging a column
    // edge saves the view once, after the dragging stops.
    viewWriter_ = new QTimer(this);
    viewWriter_->setSingleShot(true);
    viewWriter_->setInterval(kViewWriteMilliseconds);
    connect(viewWriter_, &QTimer::timeout, this, &StationsWindow::rememberView);
    QHeaderView* header = view_->horizontalHeader();
    // qOverload<> selects start() with no arguments, since sortIndicatorChanged's arguments do not
    // fit start(int).
    connect(header, &QHeaderView::sortIndicatorChanged, viewWriter_, qOverload<>(&QTimer::start));
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (column + 1 < kStationColumns) { // the last one follows the window's width
            viewWriter_->start();
        }
    });
    // activated is the view's signal for Enter or a double-click on a cell, depending on the
    // platform's style.
    connect(view_, &QTableView::activated, this, &StationsWindow::showDetailsOfCurrent);
    buildContextMenu();
}

// The sort and widths of the last opening; a text that is not a view leaves the first ones.
void StationsWindow::showRememberedView() {
    // A text that does not parse leaves the defaults in place, and viewRemembered_ stays as it
    // was.
    const auto remembered = parseStationsView(services_.settings.stationsView);
    if (!remembered) {
        return;
    }
    // The parsed text is noted here, so that rememberView does not write the same view straight
    // back.
    viewRemembered_ = services_.settings.stationsView;
    QHeaderView* header = view_->horizontalHeader();
    // Only as many columns as the saved text lists are resized; any others keep the width
    // sizeColumns gave them.
    for (std::size_t column = 0; column < remembered->widths.size(); ++column) {
        header->resizeSection(static_cast<int>(column), remembered->widths[column]);
    }
    view_->sortByColumn(static_cast<int>(remembered->sortColumn),
                        remembered->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void StationsWindow::rememberView() {
    // The timer is stopped so that a pending write does not fire again after hideEvent has already
    // saved the view.
    viewWriter_->stop();
    const QHeaderView* header = view_->horizontalHeader();
    StationsView view;
    // A header with no sort indicator reports -1, which the clamp turns into column 0.
    view.sortColumn = static_cast<StationColumn>(
        std::clamp(header->sortIndicatorSection(), 0, kStationColumns - 1));
    view.descending = header->sortIndicatorOrder() == Qt::DescendingOrder;
    // The last column is not stored, because it follows the window's width; the other widths are
    // clamped to the allowed range.
    for (int column = 0; column + 1 < kStationColumns; ++column) {
        view.widths.push_back(std::clamp(header->sectionSize(column), kMinStationColumnWidth,
                                         kMaxStationColumnWidth));
    }
    std::string text = stationsViewText(view);
    // The view is written only when it differs from the last text read or written, and only when a
    // callback is set.
    if (text != viewRemembered_ && services_.rememberView) {
        viewRemembered_ = text;
        services_.rememberView(text);
    }
}

// A window closed before the writer's turn still has its view kept.
void StationsWindow::hideEvent(QHideEvent* event) {
    // The view is saved only while a write is pending; otherwise it is unchanged since the last
    // save.
    if (viewWriter_->isActive()) {
        rememberView();
    }
    QWidget::hideEvent(event);
}

void StationsWindow::buildContextMenu() {
    QAction* detailsAction = addViewAction(view_, QStringLiteral("&Details"), {});
    connect(detailsAction, &QAction::triggered, this, &StationsWindow::showDetailsOfCurrent);
    QAction* mapAction =
        addViewAction(view_, QStringLiteral("Show on &Map"), QKeySequence(Qt::CTRL | Qt::Key_M));
    mapAction->setObjectName(QStringLiteral("ShowOnMap"));
    connect(mapAction, &QAction::triggered, this, &StationsWindow::showCurrentOnMap);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The Menu key opens the menu by itself; Shift+F10 does too, where the user expects it.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), view_, nullptr, nullptr,
                                  Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        // The menu opens at the bottom-left of the current cell when that cell is in the viewport,
        // and otherwise at the viewport's top-left.
        const QRect cell = view_->visualRect(view_->currentIndex());
        const bool inSight = view_->viewport()->rect().contains(cell.bottomLeft());
        const QPoint at = inSight ? cell.bottomLeft() : QPoint(0, 0);
        // The same actions as the right-click menu are shown, so both ways of opening it offer the
        // same entries.
        QMenu::exec(view_->actions(), view_->viewport()->mapToGlobal(at), nullptr, view_);
    });
}

QHBoxLayout* StationsWindow::buildButtons() {
    auto* row = new QHBoxLayout;
    details_ = addButton(row, QStringLiteral("&Details"), QStringLiteral("Details"));
    showOnMap_ = addButton(row, QStringLiteral("Show on &Map"), QStringLiteral("ShowOnMapButton"));
    row->addStretch(1);
    QPushButton* close = addButton(row, QStringLiteral("Close"), QStringLiteral("Command1"));
    connect(details_, &QPushButton::clicked, this, &StationsWindow::showDetailsOfCurrent);
    connect(showOnMap_, &QPushButton::clicked, this, &StationsWindow::showCurrentOnMap);
    // Inside the MDI area the frame is closed, and its WA_DeleteOnClose also deletes this window;
    // outside the area the window closes itself.
    connect(close, &QPushButton::clicked, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frame->close();
        } else {
            this->close();
        }
    });
    return row;
}

// The rows re-sort as stations are heard: the view moves with them so that the row under the
// pointer stays the same station.
void StationsWindow::refresh() {
    // The row to keep in sight is captured before the model changes, since an update or a re-sort
    // moves the rows.
    const std::optional<RowInSight> kept = rowToKeepInSight();
    const std::optional<LatLon> own = ownPosition(services_.settings);
    const std::uint64_t revision = services_.stations.revision();
    // The rows are rebuilt only on the first call, or when the table's revision or the own
    // position has changed; the units and the time below are updated on every tick.
    if (!shownOnce_ || revision != revisionShown_ || own != ownShown_) {
        shownOnce_ = true;
        revisionShown_ = revision;
        ownShown_ = own;
        model_->update(stationRows(services_.stations, own));
    }
    // The units are read back from the settings on every tick, so a change made elsewhere reaches
    // this window, and the combo box follows.
    model_->setUnits(services_.settings.distanceUnits);
    units_->setCurrentIndex(model_->units() == DistanceUnits::Miles ? 1 : 0);
    model_->setNow(secondsSinceEpoch(services_.clock.now()));
    if (kept) {
        keepInSight(*kept);
    }
}

// The current row when it is in sight, else the top row of a view scrolled down; a view at its
// top stays there, where the newest stations come in.
std::optional<StationsWindow::RowInSight> StationsWindow::rowToKeepInSight() const {
    // rowAt gives -1 when no row lies at that point, for example when the view is empty.
    const int top = view_->rowAt(0);
    if (top < 0) {
        return std::nullopt;
    }
    // The bottom is -1 when the rows end above the foot of the viewport; every row below top is
    // then treated as in sight.
    const int bottom = view_->rowAt(view_->viewport()->height() - 1);
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && current.row() >= top && (bottom < 0 || current.row() <= bottom)) {
        // This stores the offset from the top. For example, a current row 12 with the top at 10
        // keeps an offset of 2; if the station is sorted to row 30, keepInSight scrolls to 28.
        return RowInSight{current, current.row() - top};
    }
    if (top > 0) {
        // With no current row in sight, the top row is held at offset 0, so the view does not
        // drift as rows move above it.
        return RowInSight{proxy_->index(top, 0), 0};
    }
    return std::nullopt;
}

void StationsWindow::keepInSight(const RowInSight& kept) {
    // The row is checked only after the model update, because that update may have removed its
    // station.
    if (!kept.row.isValid()) {
        return; // its station left the table
    }
    // The layout is redone first, so the scroll bar's range already covers the current row count
    // before its value is set.
    view_->doItemsLayout(); // the scroll range of the rows as they are now
    // The clamp keeps the value at 0 or above when the row has moved nearer the top than its old
    // offset allows.
    view_->verticalScrollBar()->setValue(std::max(kept.row.row() - kept.rowsFromTop, 0));
}

std::optional<StationRow> StationsWindow::currentStation() const {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    // The proxy index is mapped to the source, because sorting and filtering reorder rows; the
    // station row is returned as a copy.
    return model_->row(proxy_->mapToSource(current).row());
}

void StationsWindow::showDetailsOfCurrent() {
    if (const auto station = currentStation()) {
        services_.showDetails(station->callsign);
    }
}

void StationsWindow::showCurrentOnMap() {
    if (const auto station = currentStation()) {
        services_.showOnMap(station->callsign);
    }
}

void StationsWindow::unitsChosen(int index) {
    // Any index other than 1 means kilometres. The model changes at once, and the choice is then
    // passed on through setDistanceUnits.
    const DistanceUnits units = index == 1 ? DistanceUnits::Miles : DistanceUnits::Kilometres;
    model_->setUnits(units);
    services_.setDistanceUnits(units);
}

void StationsWindow::updateCaption() {
    const int shown = proxy_->rowCount();
    const int all = model_->rowCount();
    // For example, 3 rows left by the filter out of 40 in total give "Stations [3 of 40]".
    setWindowTitle(shown == all ? QStringLiteral("Stations [%1]").arg(all)
                                : QStringLiteral("Stations [%1 of %2]").arg(shown).arg(all));
}

void StationsWindow::updateButtons() {
    // Details and Show on Map act on the current row, so both buttons are disabled while there is
    // none.
    const bool any = view_->currentIndex().isValid();
    details_->setEnabled(any);
    showOnMap_->setEnabled(any);
}

void StationsWindows::menuStations_Click() {
    if (!window_) {
        window_ = new StationsWindow(services_);
        QMdiSubWindow* frame = area_.addSubWindow(window_);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // Wide enough for every column of a typical station, as high as half the area.
        frame->resize(std::min(area_.width(), 1300), std::max(area_.height() / 2, 320));
    }
    // After addSubWindow the window's parent is its frame, so this works both for a new window and
    // for one opened earlier.
    auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
    frame->show();
    area_.setActiveSubWindow(frame);
    // The table takes the focus, so its keys, Enter and Ctrl+M among them, work at once.
    window_->view()->setFocus();
}

} // namespace velmora
