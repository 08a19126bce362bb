// Form2: the WayPoint window, the map on which routes are clicked.
#pragma once

#include "gui/maps/map_window.h"

namespace velmora {

class Form2 : public MapWindow {
    Q_OBJECT
public:
    explicit Form2(MapScale& scale, QWidget* parent = nullptr);

signals:
    void openWayPointsRequested(); // Command2
    // A mouse button pressed on the map, at (x, y) in map units.
    void mapClicked(Qt::MouseButton button, int x, int y);
    // The pointer moved to (x, y), where the read-out gives that latitude and longitude.
    void pointerMovedOnMap(int x, int y, double latitude, double longitude);
    // The window became the active one: a route clicked so far starts again.
    void windowActivated();

protected:
    void activated() override;
    void pointerMoved(int x, int y) override;

private:
    QToolButton* Command2;
};

} // namespace velmora
