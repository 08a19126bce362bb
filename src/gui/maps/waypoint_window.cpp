// Form2: the WayPoint window.
#include "gui/maps/waypoint_window.h"

#include "gui/maps/map_picture.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace velmora {

Form2::Form2(MapScale& scale, QWidget* parent)
    : MapWindow(*mapWindowKind(kWayPointWindow), scale, parent) {
    Command2 = makePanelButton(this, "Command2", QStringLiteral("Open a WayPoints File"),
                               style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The button goes in at index 1 of the inherited button row, after whatever the base window
    // placed first.
    buttonRow()->insertWidget(1, Command2);
    connect(Command2, &QToolButton::clicked, this, &Form2::openWayPointsRequested);
    // Presses on the picture are passed on unchanged as mapClicked.
    connect(picture(), &MapPicture::mouseButtonPressed, this, &Form2::mapClicked);
}

void Form2::activated() {
    emit windowActivated();
}

void Form2::pointerMoved(int x, int y) {
    // The scale is brought up to date before the read-out, so the latitude and longitude sent with
    // the signal come from the current scale.
    scale().updateScale();
    const PointerReadout readout = showReadout(x, y);
    emit pointerMovedOnMap(x, y, readout.latitude, readout.longitude);
}

} // namespace velmora
