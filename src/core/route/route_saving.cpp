// Saving the route window's route under a name the user gives.
#include "core/route/route_saving.h"

#include "core/app/file_names.h"

#include <fstream>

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

bool writeWayFile(const std::filesystem::path& path, const Route& route, WayLineLayout layout) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out << formatWayFile(route, layout);
    out.close();
    return !out.fail();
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
    if (!writeWayFile(routeFilePath(routeDirectory, *name), route, layout)) {
        prompt.showMessage(kRouteSaveProblem);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

} // namespace velmora
