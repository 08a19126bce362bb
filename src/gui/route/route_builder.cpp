// Building a route by clicking on the WayPoint window's map.
#include "gui/route/route_builder.h"

#include "core/route/route_building.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/waypoint_window.h"
#include "gui/route/route_windows.h"

namespace velmora {

// The builder is a child of the window, so it is deleted with it. picture_ is bound here, once, to
// the window's map picture, and every later line and rubber band goes to that picture.
RouteBuilder::RouteBuilder(Form2& window, Prompt& prompt, RouteWindows& routeWindows)
    : QObject(&window), window_(window), picture_(*window.picture()), prompt_(prompt),
      routeWindows_(routeWindows) {
    setObjectName(QStringLiteral("routeBuilder"));
    connect(&window_, &Form2::mapClicked, this, &RouteBuilder::mouseDown);
    connect(&window_, &Form2::pointerMovedOnMap, this, &RouteBuilder::pointerMoved);
    // Activation sets the route's count to 0 but leaves lastPointX as it was. The next left click
    // then starts a new route, and a right click hands nothing over.
    connect(&window_, &Form2::windowActivated, this, [this] { routeUnderConstruction.count = 0; });
}

// A lastPointX of -1 means no route is under way. startRoute and rightButtonDown set it back to
// -1, and pointAccepted sets it to the last accepted click.
bool RouteBuilder::isRouteUnderWay() const {
    return lastPointX != -1;
}

void RouteBuilder::mouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        leftButtonDown(x, y);
    } else if (button == Qt::RightButton) {
        rightButtonDown();
    }
}

void RouteBuilder::pointerMoved(int x, int y, double latitude, double longitude) {
    // The position is stored even when no route is under way, because startRoute and
    // addDestination take the new point's latitude and longitude from here, not from the click.
    pointerWaypoint.decimalLat = latitude;
    pointerWaypoint.decimalLon = longitude;
    if (isRouteUnderWay()) {
        picture_.setRubberBand(QLine(lastPointX, lastPointY, x, y));
    }
}

// A route under way whose count went back to 0 (the window was activated meanwhile) has no
// point to travel from: the click starts a new route.
void RouteBuilder::leftButtonDown(int x, int y) {
    Route& route = routeUnderConstruction;
    // The capacity check comes before any prompt, so a full route shows kRouteFull without asking
    // for a name.
    if (isRouteUnderWay() && route.count >= kRouteCapacity) {
        prompt_.showMessage(kRouteFull);
        return;
    }
    // Example: after three accepted clicks the count is 3, so the fourth click calls
    // addDestination and fills entries[3]. With a count of 0, the click starts a new route.
    const bool accepted = isRouteUnderWay() && route.count > 0 ? addDestination() : startRoute();
    if (accepted) {
        pointAccepted(x, y);
    }
}

bool RouteBuilder::startRoute() {
    // The old lines, the rubber band and any open route window go before the name is asked. A
    // cancelled name therefore leaves an empty map with no route under way.
    picture_.clearLines();
    picture_.setRubberBand(std::nullopt);
    lastPointX = -1;
    lastPointY = -1;
    routeWindows_.closeRouteWindow();
    Route& route = routeUnderConstruction;
    route.count = 0;
    const auto name = prompt_.askText(kStartingPointPrompt, "", kWayPointNameDefault);
    if (!name || name->empty()) {
        return false;
    }
    WayPointRecord& first = route.entries[0];
    first = WayPointRecord{};
    first.timeFromLast = 0;
    first.destinationName = *name;
    first.decimalLat = pointerWaypoint.decimalLat;
    first.decimalLon = pointerWaypoint.decimalLon;
    return true;
}

bool RouteBuilder::addDestination() {
    Route& route = routeUnderConstruction;
    // n is at least 1 here, because leftButtonDown calls this only when the count is above 0. So
    // entries[n - 1] is the previous point.
    const auto n = static_cast<std::size_t>(route.count);
    const auto name = prompt_.askText(kDestinationPrompt, "", kWayPointNameDefault);
    if (!name || name->empty()) {
        return false;
    }
    WayPointRecord& entry = route.entries[n];
    // The entry is reset to a default record first, so nothing from an earlier route at this index
    // is kept.
    entry = WayPointRecord{};
    entry.destinationName = *name;
    entry.decimalLat = pointerWaypoint.decimalLat;
    entry.decimalLon = pointerWaypoint.decimalLon;
    const auto minutes =
        askTravellingTime(prompt_, route.entries[n - 1].destinationName, entry.destinationName);
    if (!minutes) {
        // A cancelled time leaves entries[n] filled but not counted. The next accepted click
        // overwrites it.
        return false;
    }
    entry.timeFromLast = *minutes;
    return true;
}

// The leg to the new point stays on the map; the rubber band starts again from the point.
void RouteBuilder::pointAccepted(int x, int y) {
    Route& route = routeUnderConstruction;
    // The first point has no leg to draw, because the count is still 0 until the increment below.
    if (route.count > 0 && isRouteUnderWay()) {
        picture_.addLine(QLine(lastPointX, lastPointY, x, y));
    }
    ++route.count;
    picture_.setRubberBand(std::nullopt);
    lastPointX = x;
    lastPointY = y;
}

// A route whose count went back to 0 has nothing to hand over.
void RouteBuilder::rightButtonDown() {
    if (isRouteUnderWay()) {
        picture_.setRubberBand(std::nullopt);
        if (routeUnderConstruction.count > 0) {
            // The clicked route can be saved but not played, so its playback buttons are hidden.
            routeWindows_.sendRouteToForm4(routeUnderConstruction,
                                           RouteWindows::Hide::playbackButtons);
        }
    }
    // Clearing the last point means the next left click starts a new route.
    lastPointX = lastPointY = -1;
}

} // namespace velmora
