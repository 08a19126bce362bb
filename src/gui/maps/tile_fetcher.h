// The online tile service, fetched as a good citizen: through a disk cache that honours HTTP
// caching, at most two requests at a time, nothing for tiles no longer on screen, and after a
// failure nothing until a back-off has passed.
#pragma once

#include "gui/maps/tile_imagery.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>

class QNetworkDiskCache;
class QNetworkReply;

namespace velmora {

inline constexpr int kMostTileRequestsInFlight = 2;
// A tile whose reply says nothing of how long to keep it is kept this long.
inline constexpr qint64 kLeastTileKeepSeconds = qint64{7} * 24 * 3600;

struct TileFetcherOptions {
    QString urlTemplate;   // TILE_SERVER=
    QString attribution;   // TILE_ATTRIBUTION=
    QString cacheFolder;   // tileCacheFolder(home)
    qint64 cacheBytes = 0; // TILE_CACHE_MB= in bytes
    QByteArray userAgent;  // tileUserAgent()
    // The clock the back-off is measured on.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

// The disk cache's folder under the program's home (the one --home gives).
[[nodiscard]] QString tileCacheFolder(const QString& home);

// "Velmora/" and the program's version (programVersion()).
[[nodiscard]] QByteArray tileUserAgent(const QString& version);

class TileFetcher : public TileImagery {
    Q_OBJECT

public:
    explicit TileFetcher(TileFetcherOptions options, QObject* parent = nullptr);
    ~TileFetcher() override;

    void want(const std::vector<TileId>& tiles) override;
    [[nodiscard]] QString attribution() const override { return options_.attribution; }

    [[nodiscard]] int requestsInFlight() const { return static_cast<int>(inFlight_.size()); }
    // While backing off nothing is asked of the server; cached tiles are still served.
    [[nodiscard]] bool backingOff() const;

signals:
    // What is wrong with the service, once per spell of failures.
    void note(const QString& text);

private:
    void pump();
    void startFetch(TileId tile);
    void onFinished(TileId tile, QNetworkReply* reply);
    void onFailure(TileId tile, QNetworkReply* reply);
    void backOff(QNetworkReply* reply);
    bool serveFromCache(TileId tile);
    bool serveFreshFromCache(TileId tile);
    void keepAtLeastAWeek(const QUrl& url);
    [[nodiscard]] QUrl urlOf(TileId tile) const;

    TileFetcherOptions options_;
    bool templateOk_ = false;
    QNetworkAccessManager manager_;
    QNetworkDiskCache* cache_ = nullptr;
    std::deque<TileId> queue_;
    std::map<TileId, QNetworkReply*> inFlight_;
    std::map<TileId, QDateTime> absent_; // tiles the server said it has not, and when
    QDateTime retryAt_;
    int failures_ = 0;
    bool noted_ = false;
    QTimer retryTimer_;
};

} // namespace velmora
