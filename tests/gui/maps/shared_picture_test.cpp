// A map file shown in several windows is decoded once: the windows share its picture until the
// file changes.
#include "gui/maps/map_picture.h"
#include "gui/maps/monitor_window.h"
#include "gui/maps/waypoint_window.h"
#include "map_test_support.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

TEST(SharedMapPicture, WindowsShowingOneFileShareItsPictureUntilTheFileChanges) {
    TempDir dir;
    HeardStations heard;
    // Each window gets its own scale, so the picture is the only thing the windows have in common.
    MapScale scales[3];
    const QString london = QString::fromStdString(writeTestMap(dir, "london", &kLondonInfo));
    Form8 monitor(scales[0], heard);
    Form2 waypoints(scales[1]);
    ASSERT_TRUE(monitor.loadPicture(london).loaded);
    ASSERT_TRUE(waypoints.loadPicture(london).loaded);
    // Equal pixel-buffer addresses mean both windows hold one decoded image rather than two
    // decodes of the same file.
    EXPECT_EQ(monitor.picture()->picture().constBits(), waypoints.picture()->picture().constBits());

    QImage changed(400, 200, QImage::Format_RGB32);
    changed.fill(Qt::green);
    ASSERT_TRUE(changed.save(london, "PNG"));
    const std::filesystem::path file = london.toStdString();
    // Pushing the write time a minute ahead makes the file read as changed even if the save left
    // its timestamp unchanged.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::minutes(1));
    Form9 other(scales[2], heard);
    // This window loads after the change, so it must decode the green file instead of reusing the
    // shared picture.
    ASSERT_TRUE(other.loadPicture(london).loaded);
    EXPECT_EQ(other.picture()->picture().pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(monitor.picture()->picture().pixelColor(10, 10), kMapColour)
        << "a window keeps what it shows";
}

} // namespace
} // namespace velmora::testing
