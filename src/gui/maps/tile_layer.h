// A tile map drawn for a view: the tiles that show, a loading tile (or one the imagery has not)
// as its nearest loaded parent scaled, grey where there is none, and the imagery's credit in the
// bottom-right corner.
#pragma once

#include "core/tiles/tile_grid.h"
#include "gui/maps/tile_imagery.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QObject>
#include <set>

class QPainter;

namespace velmora {

inline constexpr qint64 kDefaultTileMemoryBytes = qint64{96} * 1024 * 1024;
inline const QColor kMissingTileColour{0xd0, 0xd0, 0xd0};

class TileLayer : public QObject {
    Q_OBJECT

public:
    // Keeps decoded tiles up to `memoryBytes`, the least recently drawn going first.
    explicit TileLayer(TileImagery& imagery, qint64 memoryBytes = kDefaultTileMemoryBytes,
                       QObject* parent = nullptr);

    // Draws `view` into the painter's rectangle (0, 0, view.width, view.height) and asks the
    // imagery for the tiles it lacks, those just outside the view included.
    void paint(QPainter& painter, const TileView& view);

    [[nodiscard]] qint64 memoryUsed() const { return memory_.totalCost(); }
    [[nodiscard]] bool holds(TileId tile) const { return memory_.contains(tileKey(tile)); }

signals:
    // A tile has come: the view should be painted again.
    void changed();

private:
    void store(TileId tile, const QByteArray& bytes);
    [[nodiscard]] std::vector<TileId> missingTiles(const std::vector<PlacedTile>& placed) const;
    void drawTile(QPainter& painter, const PlacedTile& placed);
    void drawAttribution(QPainter& painter, const TileView& view) const;

    TileImagery& imagery_;
    QCache<quint64, QImage> memory_;
    std::set<TileId> failed_;
};

} // namespace velmora
