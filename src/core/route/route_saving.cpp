// Saving the route window's route under a name the user gives.
#include "core/route/route_saving.h"

#include "core/app/file_names.h"
#include "core/app/file_replace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

// Route files are matched without regard to letter case, so a name given again in another
// case replaces that file instead of adding a second route of the same name beside it.
std::filesystem::path routeFilePath(const std::filesystem::path& routeDirectory,
                                    const std::string& name) {
    const std::string fileName = name + kWayFileExtension;
    return findFileNoCase(routeDirectory, fileName).value_or(routeDirectory / fileName);
}

} // namespace

bool isUsableRouteName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

Result writeWayFile(const std::filesystem::path& path, const Route& route, WayLineLayout layout) {
    const auto failure = [&path](int error) {
        return Result::failure(path.string() + ": " + std::strerror(error));
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return failure(errno);
    }
    if (const int error = writeWhole(fd, formatWayFile(route, layout)); error != 0) {
        ::close(fd);
        return failure(error);
    }
    if (::close(fd) != 0) {
        return failure(errno);
    }
    return {};
}

SaveOutcome saveWayPoints(Prompt& prompt, const std::filesystem::path& routeDirectory,
                          const Route& route, WayLineLayout layout) {
    const auto name = prompt.askText(kSaveWayPointsPrompt, "", kSaveWayPointsDefault);
    if (!name || name->empty()) {
        return SaveOutcome::Cancelled;
    }
    if (!isUsableRouteName(*name)) {
        prompt.showMessage(kRouteNameRefused);
        return SaveOutcome::Refused;
    }
    const Result written = writeWayFile(routeFilePath(routeDirectory, *name), route, layout);
    if (!written.ok) {
        prompt.showMessage(std::string(kRouteSaveProblem) + "\r" + written.error);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

} // namespace velmora
