// Child windows kept inside the main window, and a cascade that keeps them usable.
#include "gui/app/sub_window_placement.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <algorithm>

namespace velmora {

// Shrinks first, then moves. Shrinking first keeps each clamp's upper bound at or above its lower
// bound, as std::clamp requires. Example: a 500x400 window at (100,100) in a 400x300 area at (0,0)
// becomes 400x300, and both clamps give 0, so it lies at (0,0).
QRect fittedInside(const QRect& window, const QRect& area) {
    const QSize size = window.size().boundedTo(area.size());
    const int x = std::clamp(window.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(window.y(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(x, y), size};
}

// Example: an 800x600 area gives 600x450 windows and room = min(200, 150) = 150. With step 30
// there are 150/30+1 = 6 places, so the seventh window goes back to offset 0. A step of zero or
// less puts every window at the top left, and a count of zero gives an empty list.
std::vector<QRect> cascadeGeometries(const QRect& area, int count, int step) {
    const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    const int places = std::max(1, step > 0 ? room / step + 1 : 1);
    std::vector<QRect> geometries;
    for (int i = 0; i < count; ++i) {
        const int offset = (i % places) * step;
        geometries.emplace_back(area.topLeft() + QPoint(offset, offset), size);
    }
    return geometries;
}

SubWindowPlacement::SubWindowPlacement(QMdiArea& area)
    : QObject(&area), area_(area), viewport_(area.viewport()) {
    viewport_->installEventFilter(this);
}

void SubWindowPlacement::cascade() {
    // Visible windows that are not minimised, taken from least to most recently activated, so the
    // active one is placed and raised last and ends on top.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area_.subWindowList(QMdiArea::ActivationHistoryOrder)) {
        if (window->isVisible() && !window->isMinimized()) {
            windows << window;
        }
    }
    // One title bar's height plus 8 pixels, so each window's title bar stays clear below the one
    // before it.
    const int step = area_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &area_) + 8;
    const auto places =
        cascadeGeometries(area_.viewport()->rect(), static_cast<int>(windows.size()), step);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Restores a maximised window before its geometry is set; otherwise the area would keep
        // sizing it.
        windows[i]->showNormal();
        windows[i]->setGeometry(places[static_cast<std::size_t>(i)]);
        windows[i]->raise();
    }
}

// A child window of the area is watched from its first polish on (when it is whole, before it
// first shows); whenever it shows, it is brought inside. The area itself is not asked: events
// come while it is being built and taken down.
bool SubWindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport's ChildPolished events are looked at to find new child windows. Every
    // other watched object is a child window whose Show events are handled.
    if (watched == viewport_ && event->type() == QEvent::ChildPolished) {
        if (auto* window =
                qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) {
            window->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Show) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
            keepInside(window);
        }
    }
    // Never consumes an event: the area and the windows still get every event they are sent.
    return QObject::eventFilter(watched, event);
}

void SubWindowPlacement::keepInside(QMdiSubWindow* window) const {
    const QRect area = viewport_->rect();
    // The area sets the geometry of maximised and minimised windows itself. An empty viewport, as
    // before layout, would squeeze the window to nothing.
    if (window->isMaximized() || window->isMinimized() || area.isEmpty()) {
        return;
    }
    const QRect inside = fittedInside(window->geometry(), area);
    // Geometry is set only when it changes, so a window already inside is left alone.
    if (inside != window->geometry()) {
        window->setGeometry(inside);
    }
}

void SubWindowPlacement::fillWindowMenu(QMenu& menu) {
    // The menu is rebuilt from scratch on each call. Clearing deletes the actions the menu owns,
    // and their connections and captured window pointers go with them.
    menu.clear();
    QAction* cascadeItem = menu.addAction(QStringLiteral("&Cascade"));
    cascadeItem->setObjectName(QStringLiteral("menuCascade"));
    connect(cascadeItem, &QAction::triggered, this, &SubWindowPlacement::cascade);
    QAction* tile = menu.addAction(QStringLiteral("&Tile"));
    tile->setObjectName(QStringLiteral("menuTile"));
    connect(tile, &QAction::triggered, &area_, &QMdiArea::tileSubWindows);
    menu.addSeparator();
    // Creation order numbers the windows &1, &2 and so on as mnemonics, independent of the
    // cascade's activation order.
    const QList<QMdiSubWindow*> windows = area_.subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* item =
            menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == area_.activeSubWindow());
        connect(item, &QAction::triggered, &area_,
                [this, window] { area_.setActiveSubWindow(window); });
    }
}

} // namespace velmora
