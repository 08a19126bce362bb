// An MBTiles file as a tile map's imagery.
#include "gui/maps/tile_mbtiles_imagery.h"

namespace velmora {

MbTilesImagery::MbTilesImagery(std::unique_ptr<MbTilesFile> file, QObject* parent)
    : TileImagery(parent), file_(std::move(file)) {}

void MbTilesImagery::want(const std::vector<TileId>& tiles) {
    for (const TileId& tile : tiles) {
        // A tile the file does not give back is reported as failed, so each requested tile gets
        // exactly one of the two signals, and all of them arrive before want returns.
        if (const auto bytes = file_->tile(tile)) {
            emit tileReady(tile, QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
        } else {
            emit tileFailed(tile);
        }
    }
}

QString MbTilesImagery::attribution() const {
    return QString::fromStdString(file_->metadata().attribution);
}

} // namespace velmora
