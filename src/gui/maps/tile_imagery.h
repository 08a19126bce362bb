// Where a tile map's images come from: the online tile service or an MBTiles file.
#pragma once

#include "core/tiles/tile_grid.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <vector>

namespace velmora {

class TileImagery : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The tiles the map needs now and has not got, nearest the centre first. A tile asked for
    // earlier and not in the list is no longer wanted. Each answer comes as tileReady or
    // tileFailed, at once or later.
    virtual void want(const std::vector<TileId>& tiles) = 0;

    // The credit the map shows in its bottom-right corner.
    [[nodiscard]] virtual QString attribution() const = 0;
    [[nodiscard]] virtual int minZoom() const { return 0; }
    [[nodiscard]] virtual int maxZoom() const { return 19; }

signals:
    // The image bytes (PNG or JPEG) of a tile.
    void tileReady(velmora::TileId tile, const QByteArray& bytes);
    // The source has no image for the tile.
    void tileFailed(velmora::TileId tile);
};

} // namespace velmora

Q_DECLARE_METATYPE(velmora::TileId)
