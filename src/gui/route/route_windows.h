// The route windows: the route window (Form4), the Open WayPoints dialog (Form5) and route
// building on the WayPoint window's map, with the hand-over of a route to the route window.
#pragma once

#include "core/route/waypoint.h"
#include "gui/route/open_waypoints_dialog.h"
#include "gui/route/route_window.h"

#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace velmora {

class Form2;

class RouteWindows : public QObject {
    Q_OBJECT
public:
    // The route window opens in `area`; the dialog is a top-level window owned by
    // `dialogOwner`, which closes it when it closes. The WayPoint window gets its route building
    // when it first becomes the active window in `area`.
    RouteWindows(QMdiArea& area, QWidget& dialogOwner, RouteWindowServices services);
    ~RouteWindows() override;

    Form4* routeWindow() const { return form4_; }
    Form5* openWayPointsDialog() const { return form5_; }

    // The route window, opened (with its load action) when it is not open.
    Form4& showRouteWindow();
    // Closes it if open, which ends its playback and withdraws remote control.
    void closeRouteWindow();

    // sendRouteToForm4: the route to the route window, with the buttons of the hand-over hidden.
    enum class Hide { playbackButtons, saveButton };
    void sendRouteToForm4(const Route& route, Hide hide);

    // The WayPoint window's Command2: the Open WayPoints dialog.
    void openWayPoints();

    // Clicks on this WayPoint window's map build routes.
    void buildRoutesOn(Form2& wayPointWindow);

private:
    void windowActivated(QMdiSubWindow* frame);

    QMdiArea& area_;
    QWidget& dialogOwner_;
    RouteWindowServices services_;
    QPointer<Form4> form4_;
    QPointer<Form5> form5_;
};

} // namespace velmora
