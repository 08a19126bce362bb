// Form2: the WayPoint window, the map on which routes are clicked.
#pragma once

#include "core/route/waypoint.h"
#include "gui/maps/map_window.h"

namespace velmora {

class Form2 : public MapWindow {
    Q_OBJECT
public:
    explicit Form2(MapScale& scale, QWidget* parent = nullptr);

    // Route building: the route clicked so far, the last accepted click (-1 when no route is
    // under way), and the position under the pointer.
    Route routeUnderConstruction;
    int lastPointX = -1;
    int lastPointY = -1;
    WayPointRecord pointerWaypoint;

signals:
    void openWayPointsRequested(); // Command2
    // A mouse button pressed on the map, at (x, y) in map units.
    void mapClicked(Qt::MouseButton button, int x, int y);
    // The pointer moved to (x, y) with the units brought up to date, before the read-out.
    void pointerMovedOnMap(int x, int y);

protected:
    void activated() override;
    void pointerMoved(int x, int y) override;

private:
    QToolButton* Command2;
};

} // namespace velmora
