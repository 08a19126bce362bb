// Saving a route: the name asked for, names that would leave the route directory, the file.
#include "core/route/route_saving.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// Each test gets a fresh temporary home with a WayPoints directory and a one-waypoint route named
// London.
class RouteSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(directory / "WayPoints");
        routes = directory / "WayPoints";
        route.entries[0].decimalLat = 51.4817512;
        route.entries[0].decimalLon = -0.1234567;
        route.entries[0].destinationName = "London";
        route.count = 1;
    }
    std::string read(const std::string& name) const {
        // Binary mode keeps the CR LF line ends exactly as written, so comparisons see the real
        // bytes.
        std::ifstream in(routes / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t filesIn(const std::filesystem::path& path) const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                      std::filesystem::directory_iterator()));
    }

    testing::TempDir home;
    // This reference binds to `home`'s path, so `home` has to stay declared before it: members are
    // initialised in declaration order.
    const std::filesystem::path& directory = home.path();
    std::filesystem::path routes;
    Route route;
    testing::ScriptedPrompt prompt;
};

TEST_F(RouteSavingTest, WritesTheNamedFile) {
    prompt.textAnswers = {std::string("home run")};
    EXPECT_EQ(saveWayPoints(prompt, routes, route), SaveOutcome::Saved);
    EXPECT_EQ(prompt.questions, std::vector<std::string>{"Save this waypoint as"});
    // ".WAY" is added to the name, and the default layout is compact. The longitude -0.1234567
    // loses its leading zero, and the first waypoint's minutes are 0.
    EXPECT_EQ(read("home run.WAY"), " 51.4817512 -.1234567  0 London\r\n");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(RouteSavingTest, ReplacesAnExistingFileWithoutAsking) {
    // The old file is longer than the new line, so an exact match below shows the file was
    // truncated rather than overwritten in place.
    std::ofstream(routes / "trip.WAY") << "old content that is longer than the new one\r\n";
    prompt.textAnswers = {std::string("trip")};
    EXPECT_EQ(saveWayPoints(prompt, routes, route, WayLineLayout::PrintZones), SaveOutcome::Saved);
    EXPECT_EQ(read("trip.WAY"), " 51.4817512   -.1234567      0            London\r\n");
}

TEST_F(RouteSavingTest, ANameInAnotherCaseReplacesTheSameFile) {
    // The existing file is found whatever the case of its name. It is written under its own name
    // and no second file appears.
    for (const char* existing : {"Trip.way", "TRIP.WAY"}) {
        std::filesystem::remove_all(routes);
        std::filesystem::create_directories(routes);
        std::ofstream(routes / existing) << "old\r\n";
        prompt.textAnswers = {std::string("trip")};
        EXPECT_EQ(saveWayPoints(prompt, routes, route), SaveOutcome::Saved) << existing;
        EXPECT_EQ(read(existing), " 51.4817512 -.1234567  0 London\r\n") << existing;
        EXPECT_EQ(filesIn(routes), 1U) << existing;
    }
}

TEST_F(RouteSavingTest, CancelOrEmptyWritesNothing) {
    // Cancelling and giving an empty name both count as cancelled, with no file written and no
    // message shown.
    prompt.textAnswers = {std::nullopt, std::string("")};
    EXPECT_EQ(saveWayPoints(prompt, routes, route), SaveOutcome::Cancelled);
    EXPECT_EQ(saveWayPoints(prompt, routes, route), SaveOutcome::Cancelled);
    EXPECT_EQ(filesIn(routes), 0U);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(RouteSavingTest, NamesLeavingTheDirectoryAreRefused) {
    // Separators of either kind, absolute paths and the dot names are all refused, each with the
    // same message.
    for (const char* name : {"../escape", "sub/trip", "/tmp/trip", "..\\trip", ".", ".."}) {
        prompt.messages.clear();
        prompt.textAnswers = {std::string(name)};
        EXPECT_EQ(saveWayPoints(prompt, routes, route), SaveOutcome::Refused) << name;
        EXPECT_EQ(prompt.messages,
                  std::vector<std::string>{
                      "This name can not be used for a waypoint file, please choose another"});
    }
    EXPECT_EQ(filesIn(routes), 0U);
    // The temporary home still holds only WayPoints, so nothing escaped upward either.
    EXPECT_EQ(filesIn(directory), 1U);
}

// The sentence of old, then the file and the system's reason on a second line.
TEST_F(RouteSavingTest, AFailedWriteIsReportedWithTheFileAndTheReason) {
    // A directory named trip.WAY makes the open fail with "Is a directory". A folder that does not
    // exist gives "No such file or directory".
    std::filesystem::create_directories(routes / "trip.WAY");
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {directory / "gone",
         (directory / "gone" / "trip.WAY").string() + ": No such file or directory"},
        {routes, (routes / "trip.WAY").string() + ": Is a directory"},
    };
    for (const auto& [folder, second] : cases) {
        prompt.messages.clear();
        prompt.textAnswers = {std::string("trip")};
        EXPECT_EQ(saveWayPoints(prompt, folder, route), SaveOutcome::Failed) << second;
        // The fixed sentence and the path with the system's reason are joined by a carriage
        // return.
        EXPECT_EQ(prompt.messages,
                  std::vector<std::string>{"There was a problem in saving this waypoint file\r" +
                                           second});
    }
}

TEST_F(RouteSavingTest, SavedRoutesReadBack) {
    route.entries[1].decimalLat = -33.5;
    route.entries[1].decimalLon = 151.75;
    route.entries[1].timeFromLast = 42;
    route.entries[1].destinationName = "Sydney";
    route.count = 2;
    prompt.textAnswers = {std::string("far")};
    ASSERT_EQ(saveWayPoints(prompt, routes, route), SaveOutcome::Saved);
    const WayFileParse back = readWayFile(routes / "far.WAY");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.route.count, 2);
    EXPECT_EQ(back.route.entries[1], route.entries[1]);
    // The waypoint count in the summary is the number of legs, count minus one.
    EXPECT_EQ(routeSummary(back.route), "from London to Sydney using 1 waypoints");
}

} // namespace
} // namespace velmora
