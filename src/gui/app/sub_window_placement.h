// Where the main window's child windows go: each opens wholly inside the area, and Cascade
// staggers them at a size still worth reading.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace velmora {

// A window of `size` moved (and shrunk if need be) to lie wholly inside `area`.
[[nodiscard]] QRect fittedInside(const QRect& window, const QRect& area);

// `count` windows staggered down and right by `step` in `area`, each three quarters of its
// width and height (over half its surface); a stagger that would run out of the area starts
// again at the top left.
[[nodiscard]] std::vector<QRect> cascadeGeometries(const QRect& area, int count, int step);

class SubWindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit SubWindowPlacement(QMdiArea& area);

    // Windows > Cascade: the open windows that are not minimised, in the order they were
    // opened, the active one last (on top).
    void cascade();
    // The Windows menu: Cascade and Tile, then the open child windows with a check on the
    // active one.
    void fillWindowMenu(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepInside(QMdiSubWindow* window) const;

    QMdiArea& area_;
    QWidget* viewport_; // the area's, which the child windows live in
};

} // namespace velmora
