// The own station on a map: a marker of its own colour at the own position, with the callsign.
#pragma once

#include "core/geo/station_plotting.h"
#include "gui/maps/map_overlay.h"

#include <QFont>
#include <QRect>
#include <optional>

namespace velmora {

class OwnStationOverlay : public MapOverlay {
public:
    explicit OwnStationOverlay(const QFont& font);

    // Returns the area to repaint, in the picture's pixels at `transform`.
    QRect set(std::optional<StationLabel> label, const MapTransform& transform);
    const std::optional<StationLabel>& label() const { return label_; }

    void paint(QPainter& painter, const MapTransform& transform, const QRect& area) const override;

private:
    QRect area(const MapTransform& transform) const;
    QRect textBox(QPoint place) const;

    std::optional<StationLabel> label_;
    QFont font_;
};

} // namespace velmora
