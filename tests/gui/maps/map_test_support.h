// Small calibrated test maps drawn in one colour, and what the map tests read back from them.
#pragma once

#include "core/geo/map_info.h"
#include "core/geo/station_plotting.h"
#include "support/temp_dir.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

namespace velmora::testing {

// Greater London on a picture 400 x 200 pixels (6000 x 3000 map units): a hundredth of a minute
// of longitude is one map unit.
inline const MapInfo kLondonInfo{"51.40.00N", "000.45.00W", "51.20.00N", "000.15.00E",
                                 "London test"};
inline const QColor kMapColour(40, 80, 160);

// Writes the calibration file NAME.inf.
inline void writeCalibration(const TempDir& dir, const std::string& name, const MapInfo& info) {
    dir.write(name + ".inf", info.lat1 + "," + info.lon1 + "\r\n" + info.lat2 + "," + info.lon2 +
                                 "\r\n" + info.title + "\r\n");
}

// Writes NAME.png in one colour and, unless `info` is null, its calibration file NAME.inf.
inline std::string writeTestMap(const TempDir& dir, const std::string& name, const MapInfo* info,
                                QSize size = {400, 200}) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kMapColour);
    const std::string path = (dir.path() / (name + ".png")).string();
    picture.save(QString::fromStdString(path));
    if (info != nullptr) {
        writeCalibration(dir, name, *info);
    }
    return path;
}

// The station table as the monitor windows read it, filled by the test.
class HeardStations : public BeaconSource {
public:
    std::vector<MapStation> stations;
    std::vector<std::vector<TrackPoint>> tracks; // by station, when given
    std::uint16_t getBeaconCount() const override {
        return static_cast<std::uint16_t>(stations.size());
    }
    MapStation mapStation(std::uint16_t index) const override { return stations.at(index); }
    std::span<const TrackPoint> track(std::uint16_t index) const override {
        return index < tracks.size() ? std::span<const TrackPoint>(tracks[index])
                                     : std::span<const TrackPoint>();
    }
};

// Whether some pixel of `area` passes `test`.
inline bool anyPixel(const QImage& image, QRect area, const std::function<bool(QColor)>& test) {
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

inline bool isRed(QColor c) {
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}
inline bool isYellow(QColor c) {
    return c.red() > 180 && c.green() > 180 && c.blue() < 80;
}
inline bool isWhite(QColor c) {
    return c.red() > 180 && c.green() > 180 && c.blue() > 180;
}
inline bool isBlack(QColor c) {
    return c.red() < 20 && c.green() < 20 && c.blue() < 20;
}

} // namespace velmora::testing
