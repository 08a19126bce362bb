// Child windows open inside the main window, and Cascade keeps them a size worth reading.
#include "gui/app/sub_window_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each case is traced against the 800x600 area. A window already inside is kept as it is. At x=700
// a 300-wide window would end at 1000, so it moves left to x=500. At (-50,500), x is raised to 0,
// and y becomes 400 because 500+200 passes 600. A 1000x700 window is larger than the area, so it
// is shrunk to 800x600 at the origin.
TEST(SubWindowPlacement, AWindowIsMovedAndIfNeedBeShrunkToLieInside) {
    const QRect area(0, 0, 800, 600);
    const struct {
        QRect window;
        QRect placed;
    } cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}},
        {{700, 100, 300, 200}, {500, 100, 300, 200}},
        {{-50, 500, 300, 200}, {0, 400, 300, 200}},
        {{100, 100, 1000, 700}, {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fittedInside(c.window, area), c.placed);
    }
}

// The positions step 30 px along both axes. The expectation on places[6] says there are 150 px of
// room, which allows offsets 0, 30, …, 150 for places 0 to 5. The seventh place then starts again
// at the origin rather than leaving the area.
TEST(SubWindowPlacement, CascadeStaggersWindowsOfOverHalfTheAreaAndStaysInside) {
    const QRect area(0, 0, 800, 600);
    const auto places = cascadeGeometries(area, 12, 30);
    ASSERT_EQ(places.size(), 12U);
    EXPECT_EQ(places[0].topLeft(), QPoint(0, 0));
    EXPECT_EQ(places[1].topLeft(), QPoint(30, 30));
    for (const QRect& place : places) {
        // Doubling the window's area and comparing it to the whole area checks that each window
        // covers at least half, without dividing.
        EXPECT_GE(place.width() * place.height() * 2, area.width() * area.height());
        EXPECT_TRUE(area.contains(place)) << place.x() << "," << place.y();
    }
    EXPECT_EQ(places[6].topLeft(), QPoint(0, 0)) << "150 px of room: five steps, then over";
}

// Every window is given a geometry at (700,500) with size 300x200, which reaches past the 800x600
// area on both axes.
TEST(SubWindowPlacement, WindowsOpenInsideTheAreaAndCascadeOverlapsThemUsably) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    // Nothing is called on placement before the first check, so the windows have to be brought
    // inside as they are added and shown.
    SubWindowPlacement placement(area);
    QList<QMdiSubWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        QMdiSubWindow* window = area.addSubWindow(new QWidget);
        window->setGeometry(700, 500, 300, 200);
        window->show();
        windows << window;
    }
    // Sub-windows are laid out in the scroll area's viewport. The viewport rectangle is therefore
    // the bound, not the QMdiArea's own size.
    const QRect inside = area.viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        EXPECT_TRUE(inside.contains(window->geometry()));
    }
    placement.cascade();
    for (QMdiSubWindow* window : windows) {
        // This requires at least three quarters of the viewport's width, with 4 px of slack. For
        // an 800-wide viewport, 800*3-4 = 2396, so the width must be at least 599.
        EXPECT_GE(window->width() * 4, inside.width() * 3 - 4);
        EXPECT_TRUE(inside.contains(window->geometry()));
    }
    // Distinct positions show that the cascade staggered the windows rather than stacking them.
    EXPECT_NE(windows[0]->pos(), windows[1]->pos());
}

} // namespace
} // namespace velmora
