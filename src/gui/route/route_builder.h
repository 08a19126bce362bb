// Building a route by clicking on the WayPoint window's map: left clicks add points, a right
// click ends the route and hands it to the route window; a rubber band follows the pointer.
#pragma once

#include "core/app/prompt.h"
#include "core/route/waypoint.h"

#include <QObject>

namespace velmora {

class Form2;
class MapPicture;
class RouteWindows;

class RouteBuilder : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window, as its child.
    RouteBuilder(Form2& window, Prompt& prompt, RouteWindows& routeWindows);

    // Mouse down on the map at (x, y) in map units.
    void mouseDown(Qt::MouseButton button, int x, int y);
    // The pointer moved to (x, y), at that position: the rubber band from the last point
    // follows it.
    void pointerMoved(int x, int y, double latitude, double longitude);

    // The route clicked so far, the last accepted click in map units (-1 when no route is
    // under way), and the position under the pointer.
    Route routeUnderConstruction;
    int lastPointX = -1;
    int lastPointY = -1;
    WayPointRecord pointerWaypoint;

private:
    void leftButtonDown(int x, int y);
    void rightButtonDown();
    bool startRoute();
    bool addDestination();
    void pointAccepted(int x, int y);
    bool isRouteUnderWay() const;

    Form2& window_;
    MapPicture& picture_;
    Prompt& prompt_;
    RouteWindows& routeWindows_;
};

} // namespace velmora
