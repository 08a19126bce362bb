// Opening the route window and the Open WayPoints dialog, and handing routes over.
#include "gui/route/route_windows.h"

#include "core/route/route_holder.h"
#include "gui/maps/waypoint_window.h"
#include "gui/route/open_waypoints_dialog.h"
#include "gui/route/route_builder.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace velmora {

RouteWindows::RouteWindows(QMdiArea& area, QWidget& dialogOwner, RouteWindowServices services)
    : area_(area), dialogOwner_(dialogOwner), services_(std::move(services)) {
    // Route building is added on activation: every sub-window activation in the area passes
    // through windowActivated.
    connect(&area_, &QMdiArea::subWindowActivated, this, &RouteWindows::windowActivated);
}

RouteWindows::~RouteWindows() = default;

void RouteWindows::windowActivated(QMdiSubWindow* frame) {
    auto* form2 = frame != nullptr ? qobject_cast<Form2*>(frame->widget()) : nullptr;
    // The findChild check gives each WayPoint window one builder, however often it is activated. A
    // null frame, or one holding another kind of window, is ignored.
    if (form2 != nullptr && form2->findChild<RouteBuilder*>() == nullptr) {
        buildRoutesOn(*form2);
    }
}

void RouteWindows::buildRoutesOn(Form2& wayPointWindow) {
    // The builder's constructor makes it a child of the window, so the window owns and deletes it.
    new RouteBuilder(wayPointWindow, services_.prompt, *this);
}

// A fixed border without a control box: the window is closed with its Close button.
Form4& RouteWindows::showRouteWindow() {
    // form4_ is a QPointer and is also cleared on unloaded, so a closed window is built again on
    // the next call.
    if (!form4_) {
        form4_ = new Form4(services_);
        connect(form4_, &Form4::unloaded, this, [this] { form4_ = nullptr; });
        QMdiSubWindow* frame = area_.addSubWindow(form4_, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                              Qt::WindowTitleHint);
        // Deleting the frame on close also deletes the Form4 inside it.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowIcon(dialogOwner_.windowIcon());
        frame->move(0, 0);
        // Form_Load runs after the frame exists, handing remote control to the new window.
        form4_->Form_Load();
    }
    QWidget* frame = form4_->parentWidget();
    frame->show();
    area_.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame));
    return *form4_;
}

void RouteWindows::closeRouteWindow() {
    if (Form4* form = form4_) {
        form4_ = nullptr; // the frame deletes it later
        form->parentWidget()->close();
    }
}

void RouteWindows::sendRouteToForm4(const Route& route, Hide hide) {
    Form4& form = showRouteWindow();
    // The entries are set, the buttons hidden and the count set before populateList1, so the lists
    // are built from the finished route.
    form.setEntries(route);
    if (hide == Hide::playbackButtons) {
        form.hidePlaybackButtons();
    } else {
        form.hideSaveButton();
    }
    form.setWayCount(route.count);
    form.populateList1();
}

void RouteWindows::openWayPoints() {
    if (!form5_) {
        // The callback hands a route from a file over with the Save button hidden.
        form5_ = new Form5(
            services_.prompt,
            [this](const Route& route) { sendRouteToForm4(route, Hide::saveButton); },
            &dialogOwner_);
        form5_->setAttribute(Qt::WA_DeleteOnClose);
        // Form_Load runs only when the dialog is created. Reopening an open dialog keeps its
        // listing and only raises it.
        form5_->Form_Load(services_.wayPointDir());
    }
    form5_->show();
    form5_->activateWindow();
}

} // namespace velmora
