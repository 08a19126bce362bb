// What a monitor window's view does: fit, wheel zoom, drag, clicks on stations and crowded
// labels, read back from the window as the screen shows it.
#include "gui/maps/map_picture.h"
#include "gui/maps/monitor_window.h"
#include "gui/maps/waypoint_window.h"
#include "map_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// Builds a MapStation from a callsign and position texts, leaving the fourth field empty and
// putting "Heard Direct" in the fifth, the field the crowded-label test fills with "WIDE2-1".
MapStation heardDirect(const char* callsign, const char* lat, const char* lon) {
    return {callsign, lat, lon, "", "Heard Direct"};
}

// Members are built in the order they are declared. dir exists before london writes its picture
// into it, and scale and heard exist before window is built from them; moving window or london
// above what they use would hand them unbuilt objects.
class MapViewTest : public ::testing::Test {
protected:
    TempDir dir;
    HeardStations heard;
    MapScale scale;
    // London on 2000 x 1000 pixels: a minute of longitude is 33.3 pixels, of latitude 50.
    std::string london = writeTestMap(dir, "london", &kLondonInfo, {2000, 1000});
    Form8 window{scale, heard};

    // The ASSERT inside this helper returns only from open(), not from the test, so a test whose
    // load fails goes on and fails later in its own checks.
    void open(QSize size = {820, 560}) {
        window.resize(size);
        window.show();
        ASSERT_TRUE(window.loadPicture(QString::fromStdString(london)).loaded);
        window.setCalibrationTexts(kLondonInfo);
        window.setScrollRanges();
    }
    MapPicture& picture() { return *window.picture(); }
    // The window as the screen shows it.
    QImage shown() { return window.grab().toImage(); }
    // A point of the view, as the picture widget takes it.
    QPointF onPicture(QPointF viewPoint) { return viewPoint - QPointF(picture().pos()); }

    // Events go straight to the picture widget through sendEvent, so they are handled before the
    // call returns and need no window system. A release reports no buttons held, as Qt's own
    // release events do, while a press or a move holds the button.
    void send(QEvent::Type type, QPointF viewPoint, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at = onPicture(viewPoint);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, picture().mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&picture(), &event);
    }
    // One move at the midpoint and one at the end give two steps, whose sum the drag test checks:
    // from (400, 300) to (340, 260) the picture must move by (-60, -40) in all.
    void drag(QPointF from, QPointF to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + (to - from) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }
    // A press and a release at one point with no move between them, which the drag test expects to
    // leave the picture where it was.
    void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
    }
    // One notch is 120 in Qt's angle delta, counted in eighths of a degree, so notches = -2 sends
    // -240, the other way.
    void wheel(QPointF viewPoint, int notches) {
        const QPointF at = onPicture(viewPoint);
        QWheelEvent event(at, picture().mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&picture(), &event);
    }
};

// The east and south stations sit 0.01 minute inside the picture. At 33.3 pixels a minute of
// longitude and 50 a minute of latitude, that is a third and a half of a picture pixel in, so each
// lands on the picture.
TEST_F(MapViewTest, FitShowsStationsAtAllFourCornersOfThePicture) {
    heard.stations = {
        heardDirect("NW", "5140.00N", "00045.00W"), heardDirect("NE", "5140.00N", "00014.99E"),
        heardDirect("SW", "5120.01N", "00045.00W"), heardDirect("SE", "5120.01N", "00014.99E")};
    open();
    window.zoomToFit();
    window.plotStations();
    EXPECT_LT(window.zoom(), 1);
    const QRect whole(picture().pos(), picture().size());
    EXPECT_TRUE(QRect(QPoint(), window.size()).contains(whole));
    const QImage screen = shown();
    for (const QPoint corner :
         {whole.topLeft(), whole.topRight(), whole.bottomLeft(), whole.bottomRight()}) {
        // A 9 x 9 box centred on each corner of the picture as shown: any red within 4 view pixels
        // of the corner counts as that station.
        EXPECT_TRUE(anyPixel(screen, QRect(corner - QPoint(4, 4), QSize(9, 9)), isRed))
            << corner.x() << "," << corner.y();
    }
}

TEST_F(MapViewTest, TheWheelZoomsAboutThePointer) {
    open();
    // (15000, 7500) map units is the middle of the 2000 x 1000 picture, which spans 30000 x 15000
    // units.
    window.centreOn({15000, 7500}, 2); // room to scroll every way at every zoom below
    const QPointF pointer(380, 230);
    // The notches sum to zero. The zoom goes from 2 to 2·kZoomStep, then 2/kZoomStep, then
    // 2/kZoomStep², then back to 2, and each step is compared with the zoom just before it.
    for (const int notches : {1, -2, -1, 2}) {
        const MapPoint before = window.viewTransform().fromView({pointer.x(), pointer.y()});
        const double zoom = window.zoom();
        wheel(pointer, notches);
        EXPECT_NEAR(window.zoom(), zoom * std::pow(kZoomStep, notches), 1e-9);
        const MapPoint after = window.viewTransform().fromView({pointer.x(), pointer.y()});
        // Half a picture pixel, in map units, at the smaller zoom (and the view's whole pixels).
        const double tolerance = kTwipsPerPixel / std::min(zoom, window.zoom());
        EXPECT_NEAR(after.x, before.x, tolerance) << notches;
        EXPECT_NEAR(after.y, before.y, tolerance) << notches;
    }
}

TEST_F(MapViewTest, DraggingPansByTheDraggedDistanceAndAClickOpensTheStation) {
    heard.stations = {heardDirect("G4ABC", "5130.00N", "00015.00W")};
    open();
    window.zoomToActualSize();
    window.plotStations();
    const QPoint start = picture().pos();
    drag({400, 300}, {340, 260});
    EXPECT_EQ(picture().pos(), start + QPoint(-60, -40));

    QSignalSpy clicked(&window, &MapWindow::stationClicked);
    // At 1:1 the station at 51.30N 0.15W is picture pixel (1000, 500): 30 of the 60 minutes of
    // longitude at 33.3 pixels each, and 10 of the 20 minutes of latitude at 50.
    const QPointF marker = QPointF(picture().pos()) + QPointF(1000, 500);
    click(marker + QPointF(2, 1));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].value<std::string>(), "G4ABC");
    // A point 40 left of the marker and 30 below it is open map, so no second signal may come.
    click(marker + QPointF(-40, 30)); // open map
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(picture().pos(), start + QPoint(-60, -40)) << "a click does not pan";
}

TEST_F(MapViewTest, AClickOnTwoOverlappingStationsFindsTheTopmost) {
    // OVER is 0.01 minute further west, a third of a pixel, so both markers cover picture point
    // (1000, 500); the station later in the table is the one expected.
    heard.stations = {heardDirect("UNDER", "5130.00N", "00015.00W"),
                      heardDirect("OVER", "5130.00N", "00015.01W")};
    open();
    window.zoomToActualSize();
    window.plotStations();
    const auto found = picture().stationAt(QPointF(1000, 500));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->callsign, "OVER");
}

TEST_F(MapViewTest, CrowdedLabelsNeverOverlapAtAnyZoom) {
    // Forty stations within a few hundredths of a minute of one another.
    for (int i = 0; i < 40; ++i) {
        char lon[16];
        // The longitude minutes cycle through 15, 16 and 17, with the hundredths equal to i. i = 0
        // gives "00015.00W", i = 1 gives "00016.01W" and i = 39 gives "00015.39W"; nine characters
        // plus the terminator fit in 16.
        std::snprintf(lon, sizeof lon, "000%02d.%02dW", 15 + i % 3, i);
        heard.stations.push_back({"M0" + std::to_string(100 + i), "5130.00N", lon, "", "WIDE2-1"});
    }
    open();
    window.plotStations();
    // zoomAbout keeps view point (400, 300) fixed while the zoom is set to each value from 1/16 up
    // to 4.
    for (const double zoom : {1.0 / 16, 0.5, 1.0, 4.0}) {
        window.zoomAbout(zoom, {400, 300});
        const std::vector<QRectF> shownLabels = picture().shownLabelBoxes();
        for (std::size_t i = 0; i < shownLabels.size(); ++i) {
            for (std::size_t j = i + 1; j < shownLabels.size(); ++j) {
                const QRectF common = shownLabels[i].intersected(shownLabels[j]);
                // Boxes that only touch along an edge have an intersection with zero width or
                // height and pass; only a shared area counts as overlap.
                EXPECT_FALSE(common.width() > 1e-6 && common.height() > 1e-6)
                    << zoom << ": " << i << " and " << j;
            }
        }
        // At least one label must stay shown, so hiding every label cannot pass as "no overlap".
        EXPECT_GE(shownLabels.size(), 1U);
    }
}

// The WayPoint window's left button builds routes: the middle button pans there.
TEST(WayPointView, TheLeftButtonClicksAndTheMiddleOnePans) {
    TempDir dir;
    MapScale scale;
    Form2 window(scale);
    window.resize(820, 560);
    window.show();
    ASSERT_TRUE(window
                    .loadPicture(QString::fromStdString(
                        writeTestMap(dir, "london", &kLondonInfo, {2000, 1000})))
                    .loaded);
    window.setCalibrationTexts(kLondonInfo);
    window.zoomToActualSize();
    MapPicture& picture = *window.picture();
    QSignalSpy pressed(&picture, &MapPicture::mouseButtonPressed);
    const QPoint start = picture.pos();
    // Builds events as MapViewTest::send does, converting window positions by the picture's
    // current pos, which the middle-button drag changes.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button) {
        const QPointF local = at - QPointF(picture.pos());
        QMouseEvent event(type, local, picture.mapToGlobal(local), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(&picture, &event);
    };
    send(QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton);
    send(QEvent::MouseMove, {260, 180}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {260, 180}, Qt::LeftButton);
    // The left-button drag raises one mouseButtonPressed and leaves pos alone. The middle-button
    // drag from (300, 200) to (250, 170) must pan by (-50, -30) and raise no further press signal.
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(picture.pos(), start);

    send(QEvent::MouseButtonPress, {300, 200}, Qt::MiddleButton);
    send(QEvent::MouseMove, {280, 190}, Qt::MiddleButton);
    send(QEvent::MouseMove, {250, 170}, Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, {250, 170}, Qt::MiddleButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(picture.pos(), start + QPoint(-50, -30));
}

} // namespace
} // namespace velmora::testing
