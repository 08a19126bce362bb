// The online tile service, fetched as a good citizen.
#include "gui/maps/tile_fetcher.h"

#include "core/tiles/tile_url.h"

#include <QLocale>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <algorithm>
#include <set>

namespace velmora {

namespace {

// The back-off doubles from 15 s on each failure in a row and stops at 15 minutes.
constexpr qint64 kFirstBackOffSeconds = 15;
constexpr qint64 kLongestBackOffSeconds = qint64{15} * 60;
// A server's Retry-After is held to at most an hour, whatever it asks for.
constexpr qint64 kLongestRetryAfterSeconds = 3600;
// A tile the server has not is not asked for again before this.
constexpr qint64 kAbsentTileSeconds = 3600;

// Status 0 means no HTTP answer came, such as a refused connection or a timeout, and this is
// treated as transient, except for a cancellation. The listed HTTP codes mean "busy or failing
// now". Any other error, such as a 404, marks the tile absent.
bool isTransient(int status, QNetworkReply::NetworkError error) {
    if (status == 0) {
        return error != QNetworkReply::OperationCanceledError;
    }
    return status == 429 || status == 500 || status == 502 || status == 503 || status == 504;
}

// Retry-After: seconds, or an HTTP date.
std::optional<qint64> retryAfterSeconds(const QNetworkReply& reply, const QDateTime& now) {
    // Returns nullopt when the header is missing or cannot be read, and the caller keeps its own
    // back-off. A negative number or a past date passes through here and is clamped later.
    const QByteArray value = reply.rawHeader("Retry-After").trimmed();
    if (value.isEmpty()) {
        return std::nullopt;
    }
    bool isNumber = false;
    const qint64 seconds = value.toLongLong(&isNumber);
    if (isNumber) {
        return seconds;
    }
    // The format of an HTTP date in the C locale, so that day and month names parse whatever the
    // user's locale is. The parsed time is then taken as UTC.
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(value),
                                             QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!date.isValid()) {
        return std::nullopt;
    }
    date.setTimeSpec(Qt::UTC);
    return now.secsTo(date);
}

QString describeFailure(const QNetworkReply& reply, int status) {
    // With an HTTP status the text is, for example, "HTTP 503 Service Unavailable". trimmed()
    // drops the trailing space when there is no reason phrase. Without a status, Qt's network
    // error text is used.
    if (status != 0) {
        return QStringLiteral("HTTP %1 %2")
            .arg(status)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
            .trimmed();
    }
    return reply.errorString();
}

} // namespace

QString tileCacheFolder(const QString& home) {
    return home + QStringLiteral("/.cache/tiles");
}

QByteArray tileUserAgent(const QString& version) {
    return "Velmora/" + version.toLatin1();
}

TileFetcher::TileFetcher(TileFetcherOptions options, QObject* parent)
    : TileImagery(parent), options_(std::move(options)) {
    // The template is checked once; want() answers every tile with tileFailed while it is bad.
    templateOk_ = checkTileUrlTemplate(options_.urlTemplate.toStdString()).ok;
    cache_ = new QNetworkDiskCache(this);
    cache_->setCacheDirectory(options_.cacheFolder);
    // The cache is never smaller than 1 MiB, so a cacheBytes of 0 still gives 1,048,576 bytes.
    cache_->setMaximumCacheSize(std::max<qint64>(options_.cacheBytes, qint64{1024} * 1024));
    manager_.setCache(cache_);
    retryTimer_.setSingleShot(true);
    // The single-shot timer started in backOff() calls pump() when the back-off ends, and pump()
    // sends the queued tiles.
    connect(&retryTimer_, &QTimer::timeout, this, &TileFetcher::pump);
}

TileFetcher::~TileFetcher() {
    std::map<TileId, QNetworkReply*> replies;
    // abort() emits finished, and onFinished() then looks the tile up. Emptying the map first
    // makes that lookup fail, so no reply is handled once the fetcher is being destroyed.
    replies.swap(inFlight_); // an aborted reply's finished finds nothing left to do
    for (auto& [tile, reply] : replies) {
        reply->abort();
    }
}

bool TileFetcher::backingOff() const {
    // An invalid retryAt_ (no failure yet) never backs off. Otherwise this compares against the
    // injectable clock, not the wall clock.
    return retryAt_.isValid() && options_.now() < retryAt_;
}

QUrl TileFetcher::urlOf(TileId tile) const {
    return QUrl(QString::fromStdString(expandTileUrl(options_.urlTemplate.toStdString(), tile)));
}

void TileFetcher::want(const std::vector<TileId>& tiles) {
    if (!templateOk_) {
        // The note is sent once, and each call still fails every tile, so the layer stops waiting
        // for them.
        if (!noted_) {
            noted_ = true;
            emit note(QString::fromStdString(
                checkTileUrlTemplate(options_.urlTemplate.toStdString()).error));
        }
        for (const TileId& tile : tiles) {
            emit tileFailed(tile);
        }
        return;
    }
    const std::set<TileId> wanted(tiles.begin(), tiles.end());
    // Requests for tiles missing from the new list are cancelled. Each entry is erased before
    // abort(), so the finished signal that abort() emits is ignored by onFinished().
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (wanted.count(it->first) == 0) {
            QNetworkReply* reply = it->second;
            it = inFlight_.erase(it);
            reply->abort();
        } else {
            ++it;
        }
    }
    // The queue is rebuilt in the caller's order, nearest the centre first, so tiles that have
    // scrolled away are dropped.
    queue_.clear();
    const QDateTime now = options_.now();
    for (const TileId& tile : tiles) {
        const auto absent = absent_.find(tile);
        // A tile the server refused less than an hour ago is failed at once and not asked for
        // again. After an hour it is tried once more.
        if (absent != absent_.end() && absent->second.secsTo(now) < kAbsentTileSeconds) {
            emit tileFailed(tile);
        } else if (inFlight_.count(tile) == 0 && !serveFreshFromCache(tile) &&
                   std::find(queue_.begin(), queue_.end(), tile) == queue_.end()) {
            queue_.push_back(tile);
        }
    }
    pump();
}

void TileFetcher::pump() {
    if (backingOff()) {
        // Offline, what the cache holds is shown whatever its age.
        std::erase_if(queue_, [this](TileId tile) { return serveFromCache(tile); });
        return;
    }
    // Never more than kMostTileRequestsInFlight requests open; each finished reply calls pump()
    // again to fill the freed place.
    while (static_cast<int>(inFlight_.size()) < kMostTileRequestsInFlight && !queue_.empty()) {
        const TileId tile = queue_.front();
        queue_.pop_front();
        startFetch(tile);
    }
}

void TileFetcher::startFetch(TileId tile) {
    QNetworkRequest request(urlOf(tile));
    request.setHeader(QNetworkRequest::UserAgentHeader, options_.userAgent);
    // PreferNetwork lets the disk cache revalidate against the server and answer from itself when
    // the server allows.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferNetwork);
    QNetworkReply* reply = manager_.get(request);
    // Replaces any earlier entry for the tile. onFinished compares replies, so a superseded reply
    // is ignored.
    inFlight_[tile] = reply;
    connect(reply, &QNetworkReply::finished, this,
            [this, tile, reply] { onFinished(tile, reply); });
}

void TileFetcher::onFinished(TileId tile, QNetworkReply* reply) {
    // deleteLater and not delete, because the reply is still emitting finished.
    reply->deleteLater();
    const auto found = inFlight_.find(tile);
    // A reply that was cancelled, superseded or torn down is dropped here without touching the
    // back-off.
    if (found == inFlight_.end() || found->second != reply) {
        return; // no longer wanted
    }
    inFlight_.erase(found);
    if (reply->error() == QNetworkReply::NoError) {
        // Only a reply that came from the network can have fresh cache metadata that needs an
        // expiry; a cache hit keeps the expiry it has.
        if (!reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool()) {
            keepAtLeastAWeek(reply->url());
        }
        // Any success ends the spell of failures: the next back-off starts at 15 s again, and the
        // next failure is noted again.
        failures_ = 0;
        noted_ = false;
        emit tileReady(tile, reply->readAll());
    } else {
        onFailure(tile, reply);
    }
    pump();
}

void TileFetcher::onFailure(TileId tile, QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!isTransient(status, reply->error())) {
        absent_[tile] = options_.now();
        emit tileFailed(tile);
        return;
    }
    backOff(reply);
    // With a transient failure the cached copy, however old, is shown. With nothing cached the
    // tile goes to the front of the queue, and the next want() drops it if it is no longer needed.
    if (!serveFromCache(tile)) {
        queue_.push_front(tile); // asked again when the back-off ends, if still wanted
    }
}

void TileFetcher::backOff(QNetworkReply* reply) {
    const QDateTime now = options_.now();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    ++failures_;
    // The shift is capped at 10, so the product stays small before min() applies. The first
    // failure gives 15 s, the second 30, and the seventh 960, which is held to 900.
    qint64 seconds =
        std::min(kFirstBackOffSeconds << std::min(failures_ - 1, 10), kLongestBackOffSeconds);
    if (const auto retryAfter = retryAfterSeconds(*reply, now)) {
        // The server's wish replaces the computed wait; 0 or a past date gives 1 s, and more than
        // an hour gives 3600 s.
        seconds = std::clamp<qint64>(*retryAfter, 1, kLongestRetryAfterSeconds);
    }
    retryAt_ = now.addSecs(seconds);
    // At most 3,600,000 ms, which fits in an int.
    retryTimer_.start(static_cast<int>(seconds * 1000));
    if (!noted_) {
        noted_ = true;
        emit note(QStringLiteral("Tile server %1: %2; cached tiles shown, asking again in %3 s")
                      .arg(reply->url().host(), describeFailure(*reply, status))
                      .arg(seconds));
    }
}

// A tile the cache holds and may still show needs no request, nor a turn among the two in
// flight: it comes at once, so that a view whose tiles are cached is whole at its first paint.
bool TileFetcher::serveFreshFromCache(TileId tile) {
    // Served only while the stored expiry is valid and later than now; a tile with no expiry or a
    // past one goes to the network.
    const QNetworkCacheMetaData metaData = cache_->metaData(urlOf(tile));
    const QDateTime expires = metaData.expirationDate();
    return metaData.isValid() && expires.isValid() && expires > QDateTime::currentDateTimeUtc() &&
           serveFromCache(tile);
}

bool TileFetcher::serveFromCache(TileId tile) {
    // The cache returns a new device for the stored body, or null when the URL is not cached; the
    // unique_ptr deletes it.
    std::unique_ptr<QIODevice> cached(cache_->data(urlOf(tile)));
    if (!cached) {
        return false;
    }
    emit tileReady(tile, cached->readAll());
    return true;
}

// Qt keeps a reply without an expiry only as long as its Last-Modified date suggests; the tile
// service's usage policy asks for a week at least.
void TileFetcher::keepAtLeastAWeek(const QUrl& url) {
    QNetworkCacheMetaData metaData = cache_->metaData(url);
    // Left alone when the server gave an expiry, or when nothing was stored.
    if (!metaData.isValid() || metaData.expirationDate().isValid()) {
        return;
    }
    // Cache-Control with no-cache or max-age is the server's own rule, so no week is added.
    for (const auto& [name, value] : metaData.rawHeaders()) {
        if (name.compare("Cache-Control", Qt::CaseInsensitive) == 0 &&
            (value.contains("no-cache") || value.contains("max-age"))) {
            return;
        }
    }
    metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(kLeastTileKeepSeconds));
    cache_->updateMetaData(metaData);
}

} // namespace velmora
