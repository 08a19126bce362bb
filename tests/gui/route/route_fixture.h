// Route windows in a bare window area, with scripted boxes, a fixed clock, a link that records
// what it is handed and a calibrated WayPoint map: 200 x 100 pixels from 52 N 2 W (top left)
// to 51 N 0 E, so that a pixel is a hundredth of a degree each way.
#pragma once

#include "core/app/settings.h"
#include "core/route/way_file.h"
#include "gui/maps/map_picture.h"
#include "gui/maps/waypoint_window.h"
#include "gui/route/route_builder.h"
#include "gui/route/route_windows.h"
#include "support/fakes.h"
#include "support/route_fixtures.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {

// The lower 50 rows get a second colour; at a hundredth of a degree per row from 52 N, row 50 lies
// at 51.5 N, where the two colours meet.
inline QImage testMapImage() {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(170, 205, 230));
    painter.fillRect(QRect(0, 50, 200, 50), QColor(235, 225, 195));
    return image;
}

// Row texts in list order, empty for an empty list.
inline std::vector<std::string> lines(const QListWidget* list) {
    std::vector<std::string> result;
    for (int i = 0; i < list->count(); ++i) {
        result.push_back(list->item(i)->text().toStdString());
    }
    return result;
}

class RouteWindowsTest : public ::testing::Test {
protected:
    TempDir wayPointDir;
    ScriptedPrompt prompt;
    FakeClock clock;
    RecordingSender link;
    Settings settings;
    std::vector<std::pair<bool, PlaybackControl*>> remote;    // setPlayRemote calls
    std::function<void(bool, PlaybackControl*)> remoteTarget; // passes them on when set
    QWidget owner;
    // Parented to owner, so the owner's destructor deletes the area and the subwindows it holds;
    // it is declared after owner so that owner exists when the area is built.
    QMdiArea* area = new QMdiArea(&owner);
    MapScale scale;
    // Created without a parent; addSubWindow in the constructor reparents it into the area.
    Form2* form2 = new Form2(scale);
    // Declared after every member its services refer to, so those are constructed first and, since
    // members are destroyed in reverse order, outlive it.
    RouteWindows routes{*area, owner,
                        RouteWindowServices{clock, link, settings, prompt,
                                            [this] { return wayPointDir.path(); },
                                            [this](bool play, PlaybackControl* playback) {
                                                // Each call is recorded before it is passed on, so a
                                                // test can check the whole sequence even while
                                                // remoteTarget is set.
                                                remote.emplace_back(play, playback);
                                                if (remoteTarget) {
                                                    remoteTarget(play, playback);
                                                }
                                            },
                                            formatGeneralDateTime, 60000}};

    RouteWindowsTest() {
        // The beacon comment set here is the text that kStatus ends with in the route window
        // tests.
        settings.beaconInterval = "2";
        settings.beaconComment = "Tracking Without a GPS";
        owner.resize(1000, 700);
        area->resize(1000, 700);
        area->addSubWindow(form2);
        form2->picture()->setPicture(testMapImage());
        form2->setCalibrationTexts({"52.00.00N", "002.00.00W", "51.00.00N", "000.00.00E", "Test"});
        routes.buildRoutesOn(*form2);
    }

    MapPicture* picture() const { return form2->picture(); }
    // Dereferences without a null check, so call it only while form2 holds a RouteBuilder child.
    RouteBuilder& builder() const { return *form2->findChild<RouteBuilder*>(); }

    // The pointer to a pixel of the map, as the mouse moves it there.
    void moveTo(int px, int py) {
        QMouseEvent event(QEvent::MouseMove, QPointF(px, py), QPointF(px, py), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture(), &event);
    }

    void click(Qt::MouseButton button, int px, int py) {
        // The move goes first, so the picture already has the pointer at this pixel when the press
        // arrives.
        moveTo(px, py);
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(px, py), QPointF(px, py), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(picture(), &event);
    }

    // Null while no route window is open, as after Close.
    Form4* form4() const { return routes.routeWindow(); }

    // EXPECT_NE is not fatal: a missing child records a failure and null is still returned, so a
    // caller that uses the result goes on with a null pointer.
    template <typename T = QAbstractButton> T* control(QWidget* form, const char* name) const {
        T* found = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void deleteClosedWindows() {
        // A null receiver flushes pending deleteLater calls for every object, so closed windows
        // and their children are destroyed now rather than at a later event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace velmora::testing
