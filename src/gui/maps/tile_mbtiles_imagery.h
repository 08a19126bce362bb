// An MBTiles file as a tile map's imagery: every tile is there at once, or not at all.
#pragma once

#include "core/tiles/mbtiles_file.h"
#include "gui/maps/tile_imagery.h"

#include <memory>

namespace velmora {

class MbTilesImagery : public TileImagery {
    Q_OBJECT

public:
    explicit MbTilesImagery(std::unique_ptr<MbTilesFile> file, QObject* parent = nullptr);

    // Answers every tile before it returns.
    void want(const std::vector<TileId>& tiles) override;
    [[nodiscard]] QString attribution() const override;
    [[nodiscard]] int minZoom() const override { return file_->metadata().minZoom; }
    [[nodiscard]] int maxZoom() const override { return file_->metadata().maxZoom; }

private:
    std::unique_ptr<MbTilesFile> file_;
};

} // namespace velmora
