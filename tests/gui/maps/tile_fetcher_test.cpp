// The online tile service against a tile server in the test: what it sends, how many at once,
// the disk cache, the back-off, and the cache with the server gone.
#include "gui/app/program_version.h"
#include "gui/maps/tile_fetcher.h"
#include "support/temp_dir.h"
#include "tile_test_server.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace velmora {
namespace {

using testing::HttpRequest;
using testing::HttpResponse;
using testing::tilePng;

// Every wait in this file is bounded by this; qWaitFor returns false when it runs out, so a tile
// that never comes fails its ASSERT instead of hanging the run.
constexpr int kDeadlineMs = 20000;

// One test server, one cache directory and one fetcher wired to record its signals. The fetcher
// reads the time only through `clock`, so a test moves time by assigning to that field rather than
// by waiting.
struct FetcherRig {
    testing::TileTestServer server;
    testing::TempDir cacheDir;
    // A fixed noon UTC, read by the lambda passed in start(); the back-off test advances it in
    // seconds and the fetcher sees each change on its next call.
    QDateTime clock = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    std::unique_ptr<TileFetcher> fetcher;
    // Bytes of each tileReady signal by tile; a second delivery of the same tile overwrites the
    // first.
    std::map<TileId, QByteArray> ready;
    // Number of tileFailed signals, whatever the tile.
    int failed = 0;
    // Text of each note signal, in the order they came; tests count these to check one note per
    // problem.
    QStringList notes;

    FetcherRig() { start(); }

    // A fresh fetcher (as at the next start of the program) over the same disk cache.
    void start() {
        // The old fetcher is destroyed before the new one is built, so only one fetcher has the
        // cache directory open at any moment, and its connections to this rig go with it.
        fetcher.reset();
        // The size after the cache path is 50 * 1024 * 1024 = 52,428,800 bytes; the last field is
        // the rig's clock, which the template test further down leaves out.
        fetcher = std::make_unique<TileFetcher>(
            TileFetcherOptions{server.urlTemplate(), QStringLiteral("Test tiles"),
                               QString::fromStdString(cacheDir.path().string()), 50 * 1024 * 1024,
                               tileUserAgent(programVersion()), [this] { return clock; }});
        // Connected anew on every start(), because each start() builds a new fetcher object.
        QObject::connect(fetcher.get(), &TileImagery::tileReady,
                         [this](TileId tile, const QByteArray& bytes) { ready[tile] = bytes; });
        QObject::connect(fetcher.get(), &TileImagery::tileFailed, [this](TileId) { ++failed; });
        QObject::connect(fetcher.get(), &TileFetcher::note,
                         [this](const QString& text) { notes << text; });
    }

    // Erasing first makes sure a delivery from an earlier fetch of the same tile cannot end the
    // wait; the result is whether the tile arrived before the deadline.
    bool fetch(TileId tile) {
        ready.erase(tile);
        fetcher->want({tile});
        return QTest::qWaitFor([&] { return ready.count(tile) == 1; }, kDeadlineMs);
    }
};

// The C locale gives English day and month names whatever the system locale is, in the fixed HTTP
// date form ending in GMT.
QByteArray httpDate(const QDateTime& time) {
    return QLocale::c().toString(time.toUTC(), "ddd, dd MMM yyyy HH:mm:ss 'GMT'").toLatin1();
}

// Expired a day ago: stale from the start.
std::pair<QByteArray, QByteArray> expiredYesterday() {
    // Built from the wall clock, not from a rig's clock, because the header is made before any rig
    // exists.
    return {"Expires", httpDate(QDateTime::currentDateTimeUtc().addDays(-1))};
}

// Callers pass only their caching headers; the Content-Type is added here and the status is always
// 200.
HttpResponse pngWith(std::vector<std::pair<QByteArray, QByteArray>> headers,
                     QColor colour = Qt::green) {
    headers.emplace_back("Content-Type", "image/png");
    return {200, "OK", std::move(headers), tilePng(colour)};
}

// Tile {3, 4, 2} must be asked for as /3/4/2.png, so a TileId's three values fill {z}, {x} and {y}
// in that order. The user agent must be exactly "Velmora/" followed by the program version.
TEST(TileFetcherTest, AsksWithTheProgramsNameAndVersionAndDeliversTheTile) {
    FetcherRig rig;
    ASSERT_TRUE(rig.fetch({3, 4, 2}));
    ASSERT_EQ(rig.server.requests().size(), 1U);
    EXPECT_EQ(rig.server.requests()[0].path, "/3/4/2.png");
    EXPECT_EQ(rig.server.requests()[0].header("user-agent"),
              "Velmora/" + programVersion().toLatin1());
    EXPECT_TRUE(programVersion().contains('.'));
    EXPECT_EQ(rig.ready[TileId(3, 4, 2)], tilePng(Qt::green));
}

// The server holds every request, so the in-flight count can be read right after want() with
// nothing answered yet: five tiles wanted, two sent. Each pass releases one answer and waits for a
// delivery, and the count must never exceed two. mostWaiting() then shows the server never had
// three requests open at once.
TEST(TileFetcherTest, HasAtMostTwoRequestsInFlight) {
    FetcherRig rig;
    rig.server.holding = true;
    const std::vector<TileId> tiles{{5, 1, 1}, {5, 1, 2}, {5, 2, 1}, {5, 2, 2}, {5, 3, 3}};
    rig.fetcher->want(tiles);
    EXPECT_EQ(rig.fetcher->requestsInFlight(), 2);
    while (rig.ready.size() < tiles.size()) {
        // The next request reaches the server asynchronously after a delivery, so each pass waits
        // for one to be held before releasing it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server.waiting() > 0; }, kDeadlineMs))
            << rig.ready.size();
        const std::size_t before = rig.ready.size();
        rig.server.releaseOne();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.ready.size() > before; }, kDeadlineMs));
        EXPECT_LE(rig.fetcher->requestsInFlight(), 2);
    }
    EXPECT_EQ(rig.server.requests().size(), tiles.size());
    EXPECT_EQ(rig.server.mostWaiting(), 2);
}

// Two of the four tiles reach the server and the other two stay queued. Asking for only 6/1/3 must
// abort the two in flight, drop 6/1/4 from the queue and start 6/1/3, which leaves one in flight
// and three requests seen by the server in all.
TEST(TileFetcherTest, DropsQueuedTilesAndAbortsThoseNoLongerWanted) {
    FetcherRig rig;
    rig.server.holding = true;
    rig.fetcher->want({{6, 1, 1}, {6, 1, 2}, {6, 1, 3}, {6, 1, 4}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server.waiting() == 2; }, kDeadlineMs));
    rig.fetcher->want({{6, 1, 3}});
    EXPECT_EQ(rig.fetcher->requestsInFlight(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server.requests().size() == 3; }, kDeadlineMs));
    // Anything asked from here on is answered at once; the loop then answers the held requests,
    // including those whose sockets the fetcher aborted.
    rig.server.holding = false;
    while (rig.server.waiting() > 0) {
        rig.server.releaseOne();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.ready.count({6, 1, 3}) == 1; }, kDeadlineMs));
    EXPECT_EQ(rig.fetcher->requestsInFlight(), 0);
    // The aborted tiles were answered by the server, yet only 6/1/3 is delivered.
    EXPECT_EQ(rig.ready.size(), 1U);
    EXPECT_EQ(rig.server.requests().back().path, "/6/1/3.png");
}

// Each case gets a new rig and so an empty cache. start() brings up a new fetcher over the same
// directory, so the second fetch can only come from disk, and the server must still have seen just
// one request.
TEST(TileFetcherTest, AsksNoSecondTimeForAFreshCachedTile) {
    struct Case {
        const char* what;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
    };
    const std::vector<Case> cases{
        {"max-age", {{"Cache-Control", "max-age=3600"}}},
        {"Expires", {{"Expires", httpDate(QDateTime::currentDateTimeUtc().addDays(2))}}},
        {"no caching headers at all: kept a week", {}},
        {"only a recent Last-Modified: still kept a week",
         {{"Last-Modified", httpDate(QDateTime::currentDateTimeUtc().addSecs(-60))}}},
    };
    for (const Case& c : cases) {
        FetcherRig rig;
        rig.server.answer = [&](const HttpRequest&) { return pngWith(c.headers); };
        ASSERT_TRUE(rig.fetch({4, 3, 5})) << c.what;
        rig.start();
        ASSERT_TRUE(rig.fetch({4, 3, 5})) << c.what;
        EXPECT_EQ(rig.server.requests().size(), 1U) << c.what;
        EXPECT_EQ(rig.ready[TileId(4, 3, 5)], tilePng(Qt::green)) << c.what;
    }
}

TEST(TileFetcherTest, RevalidatesAStaleTileWithAConditionalGet) {
    // Sent back unchanged as the If-Modified-Since value, which the test compares byte for byte.
    const QByteArray lastModified = "Mon, 01 Jun 2026 10:00:00 GMT";
    struct Case {
        const char* what;
        std::pair<QByteArray, QByteArray> validator;
        QByteArray conditionHeader;
    };
    const std::vector<Case> cases{
        {"ETag", {"ETag", "\"tile-v1\""}, "if-none-match"},
        {"Last-Modified", {"Last-Modified", lastModified}, "if-modified-since"},
    };
    // No restart here: the second fetch goes to the same fetcher, which must ask again because the
    // tile expired, carrying its validator.
    for (const Case& c : cases) {
        FetcherRig rig;
        rig.server.answer = [&](const HttpRequest& request) {
            if (!request.header(c.conditionHeader).isEmpty()) {
                // An empty 304 body, so the blue bytes delivered the second time can only come
                // from the cache.
                return HttpResponse{304, "Not Modified", {}, {}};
            }
            return pngWith({expiredYesterday(), c.validator}, Qt::blue);
        };
        ASSERT_TRUE(rig.fetch({7, 10, 20})) << c.what;
        ASSERT_TRUE(rig.fetch({7, 10, 20})) << c.what;
        ASSERT_EQ(rig.server.requests().size(), 2U) << c.what;
        EXPECT_EQ(rig.server.requests()[1].header(c.conditionHeader), c.validator.second) << c.what;
        EXPECT_EQ(rig.ready[TileId(7, 10, 20)], tilePng(Qt::blue)) << c.what;
    }
}

// The first two requests get 503 with Retry-After 120 and the third gets a PNG. Busy answers must
// produce a note and a back-off but never a tileFailed.
TEST(TileFetcherTest, BacksOffAfterABusyServerForAsLongAsItAsks) {
    FetcherRig rig;
    int busyAnswers = 2;
    rig.server.answer = [&](const HttpRequest&) {
        // Post-decrement: the counter reads 2, then 1, and both answers are busy; at 0 the PNG
        // goes out, so the third request succeeds.
        if (busyAnswers-- > 0) {
            return HttpResponse{503, "Service Unavailable", {{"Retry-After", "120"}}, "busy"};
        }
        return pngWith({});
    };
    rig.fetcher->want({{8, 1, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.notes.isEmpty(); }, kDeadlineMs));
    EXPECT_TRUE(rig.notes[0].contains("503")) << rig.notes[0].toStdString();
    EXPECT_TRUE(rig.notes[0].contains("120 s")) << rig.notes[0].toStdString();
    EXPECT_TRUE(rig.fetcher->backingOff());

    struct Step {
        int advanceSeconds;
        int expectedInFlight;
    };
    // Cumulative offsets from the first busy answer are 0, 60, 119 and 121 seconds: nothing starts
    // until more than 120 s have passed, and then one request does.
    for (const Step step : {Step{0, 0}, Step{60, 0}, Step{59, 0}, Step{2, 1}}) {
        rig.clock = rig.clock.addSecs(step.advanceSeconds);
        rig.fetcher->want({{8, 1, 1}});
        EXPECT_EQ(rig.fetcher->requestsInFlight(), step.expectedInFlight) << step.advanceSeconds;
        // Read right after want() with no event loop run, so the request just started at +121 s
        // has not reached the server yet.
        EXPECT_EQ(rig.server.requests().size(), 1U);
    }
    // Busy again: one note for the spell, and the next back-off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server.requests().size() == 2; }, kDeadlineMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.fetcher->backingOff(); }, kDeadlineMs));
    EXPECT_EQ(rig.notes.size(), 1);
    // A further 121 s outlasts the second 120 s back-off, so this want() sends the request that
    // gets the PNG.
    rig.clock = rig.clock.addSecs(121);
    rig.fetcher->want({{8, 1, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.ready.count({8, 1, 1}) == 1; }, kDeadlineMs));
    EXPECT_EQ(rig.failed, 0);
}

// The cached red tile is expired and has an ETag, so the restarted fetcher would revalidate it.
// With the server closed that attempt fails; the red bytes must still be delivered, with one note
// and a back-off in force.
TEST(TileFetcherTest, ShowsCachedTilesWhateverTheirAgeWithTheServerGone) {
    FetcherRig rig;
    rig.server.answer = [](const HttpRequest&) {
        return pngWith({expiredYesterday(), {"ETag", "\"old\""}}, Qt::red);
    };
    ASSERT_TRUE(rig.fetch({9, 100, 200}));
    rig.server.close();
    rig.start();
    ASSERT_TRUE(rig.fetch({9, 100, 200}));
    EXPECT_EQ(rig.ready[TileId(9, 100, 200)], tilePng(Qt::red));
    ASSERT_EQ(rig.notes.size(), 1);
    EXPECT_TRUE(rig.fetcher->backingOff());
    // While backing off, cached tiles come at once and nothing is asked.
    rig.ready.clear();
    rig.fetcher->want({{9, 100, 200}, {9, 100, 201}});
    // Checked with no event loop run, so the cached tile is delivered during want() itself, while
    // the uncached 9/100/201 is neither delivered nor requested.
    EXPECT_EQ(rig.ready.count({9, 100, 200}), 1U);
    EXPECT_EQ(rig.fetcher->requestsInFlight(), 0);
}

// A URL with no {z}, {x} or {y} cannot address tiles, and port 1 is never reached. Three tiles are
// asked for over two calls, giving three tileFailed signals, yet only one note.
TEST(TileFetcherTest, RefusesATemplateWithoutPlaceholdersWithANote) {
    testing::TempDir dir;
    TileFetcher fetcher({QStringLiteral("http://127.0.0.1:1/tiles.png"),
                         {},
                         QString::fromStdString(dir.path().string()),
                         1 << 20,
                         tileUserAgent(programVersion())});
    QSignalSpy notes(&fetcher, &TileFetcher::note);
    QSignalSpy failed(&fetcher, &TileImagery::tileFailed);
    fetcher.want({{1, 0, 0}, {1, 1, 0}});
    fetcher.want({{1, 0, 0}});
    EXPECT_EQ(notes.size(), 1);
    EXPECT_EQ(failed.size(), 3);
    EXPECT_EQ(fetcher.requestsInFlight(), 0);
}

} // namespace
} // namespace velmora
