// The sample maps bundled in maps/: every picture has a readable calibration, and known places
// fall where the calibration puts them (coast on the drawn coast, land on land, sea on water).
#include "core/geo/coordinates.h"
#include "core/geo/map_info.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kMapsDir = fs::path(VELMORA_TEST_DATA_DIR) / ".." / ".." / "maps";

// The fill colours scripts/make-maps paints land and water with, and how far a pixel may be
// from one (JPEG noise) and still count as it.
constexpr int kLand[] = {235, 225, 195};
constexpr int kWater[] = {170, 205, 230};
constexpr double kTolerance = 40;
// How far from the computed pixel the drawn coast may be: enough to reach across the coast pen,
// about two pixels wide, to land and water.
constexpr double kRadius = 3;

enum class Kind { coast, land, water };

struct Place {
    const char* map;
    const char* name;
    double lat;
    double lon;
    Kind kind;
};

// Coastline points are narrow capes, whose pixel has both land and water within kRadius; two
// per map, on coasts facing different ways, so that a calibration off by 10 pixels in any
// direction misses at least one.
constexpr Place kPlaces[] = {
    {"world.jpg", "Kanyakumari, southern tip of India", 8.08, 77.54, Kind::coast},
    {"world.jpg", "Ras Asir (Cape Guardafui), Somalia", 11.82, 51.28, Kind::coast},
    {"world.jpg", "central Australia", -25.0, 134.0, Kind::land},
    {"world.jpg", "South Pacific", -10.0, -140.0, Kind::water},
    {"north-america.jpg", "Point Conception, California", 34.4486, -120.4714, Kind::coast},
    {"north-america.jpg", "Cape Mendocino, California", 40.44, -124.41, Kind::coast},
    {"north-america.jpg", "Kansas", 38.5, -98.5, Kind::land},
    {"north-america.jpg", "Gulf of Mexico", 26.0, -91.0, Kind::water},
    {"europe.jpg", "Cabo da Roca, Portugal", 38.7806, -9.4986, Kind::coast},
    {"europe.jpg", "Capo Passero, Sicily", 36.6878, 15.1486, Kind::coast},
    {"europe.jpg", "central France", 47.0, 2.5, Kind::land},
    {"europe.jpg", "Atlantic west of Brittany", 47.0, -13.0, Kind::water},
    {"british-isles.jpg", "Land's End, Cornwall", 50.0657, -5.7132, Kind::coast},
    {"british-isles.jpg", "Dunnet Head, Caithness", 58.6716, -3.3762, Kind::coast},
    {"british-isles.jpg", "English Midlands", 52.5, -1.5, Kind::land},
    {"british-isles.jpg", "North Sea", 55.5, 3.5, Kind::water},
};

std::vector<fs::path> pictures() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(kMapsDir)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".bmp" || extension == ".jpg" || extension == ".jpeg" ||
            extension == ".gif" || extension == ".png") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

double distance(QRgb pixel, const int (&colour)[3]) {
    return std::hypot(qRed(pixel) - colour[0], qGreen(pixel) - colour[1], qBlue(pixel) - colour[2]);
}

struct Neighbourhood {
    int pixels = 0;
    int land = 0;
    int water = 0;
};

// The pixels whose centres lie within kRadius of the point (x, y) of the picture.
Neighbourhood around(const QImage& image, double x, double y) {
    Neighbourhood seen;
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    for (int j = cy - 3; j <= cy + 3; ++j) {
        for (int i = cx - 3; i <= cx + 3; ++i) {
            if (i < 0 || j < 0 || i >= image.width() || j >= image.height() ||
                std::hypot(i + 0.5 - x, j + 0.5 - y) > kRadius) {
                continue;
            }
            const QRgb pixel = image.pixel(i, j);
            ++seen.pixels;
            seen.land += distance(pixel, kLand) < kTolerance ? 1 : 0;
            seen.water += distance(pixel, kWater) < kTolerance ? 1 : 0;
        }
    }
    return seen;
}

TEST(BundledMaps, EveryPictureHasACalibrationAndKnownPlaces) {
    const auto found = pictures();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(fs::exists(kMapsDir / "world.jpg"));
    for (const auto& picture : found) {
        SCOPED_TRACE(picture.filename().string());
        const auto info = readMapCalibration(picture);
        ASSERT_TRUE(info.has_value());
        EXPECT_FALSE(info->title.empty());
        const float lat1 = convertLatORLontoDecimal(info->lat1);
        const float lon1 = convertLatORLontoDecimal(info->lon1);
        const float lat2 = convertLatORLontoDecimal(info->lat2);
        const float lon2 = convertLatORLontoDecimal(info->lon2);
        EXPECT_GT(lat1, lat2);
        EXPECT_LT(lon1, lon2);
        EXPECT_TRUE(lat1 <= 90 && lat2 >= -90 && lon1 >= -180 && lon2 <= 180);
        EXPECT_FALSE(QImage(QString::fromStdString(picture.string())).isNull());
        const auto coasts =
            std::count_if(std::begin(kPlaces), std::end(kPlaces), [&](const Place& p) {
                return p.kind == Kind::coast && picture.filename() == p.map;
            });
        EXPECT_GE(coasts, 2) << "every bundled map needs known coastline points";
    }
}

TEST(BundledMaps, KnownPlacesFallWhereTheCalibrationPutsThem) {
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(std::string(place.map) + ": " + place.name);
        const fs::path picture = kMapsDir / place.map;
        const auto info = readMapCalibration(picture);
        ASSERT_TRUE(info.has_value());
        const QImage image(QString::fromStdString(picture.string()));
        ASSERT_FALSE(image.isNull());
        const double lat1 = convertLatORLontoDecimal(info->lat1);
        const double lon1 = convertLatORLontoDecimal(info->lon1);
        const double lat2 = convertLatORLontoDecimal(info->lat2);
        const double lon2 = convertLatORLontoDecimal(info->lon2);
        // Linear in latitude and longitude, from the outer corner of the top-left pixel to the
        // outer corner of the bottom-right one.
        const double x = (place.lon - lon1) / (lon2 - lon1) * image.width();
        const double y = (lat1 - place.lat) / (lat1 - lat2) * image.height();
        const Neighbourhood seen = around(image, x, y);
        ASSERT_GT(seen.pixels, 0) << "off the map at " << x << ", " << y;
        switch (place.kind) {
        case Kind::coast:
            EXPECT_TRUE(seen.land > 0 && seen.water > 0)
                << "no coast near " << x << ", " << y << " (land " << seen.land << ", water "
                << seen.water << " of " << seen.pixels << " pixels)";
            break;
        case Kind::land:
            EXPECT_EQ(seen.land, seen.pixels) << "not land at " << x << ", " << y;
            break;
        case Kind::water:
            EXPECT_EQ(seen.water, seen.pixels) << "not water at " << x << ", " << y;
            break;
        }
    }
}

} // namespace
} // namespace velmora
