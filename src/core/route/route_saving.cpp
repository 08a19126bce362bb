// Saving the route window's route under a name the user gives.
#include "core/route/route_saving.h"

#include <fstream>

namespace velmora {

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
        return SaveOutcome::cancelled;
    }
    if (!isUsableRouteName(*name)) {
        prompt.showMessage(kRouteNameRefused);
        return SaveOutcome::refused;
    }
    if (!writeWayFile(routeDirectory / (*name + kWayFileExtension), route, layout)) {
        prompt.showMessage(kRouteSaveProblem);
        return SaveOutcome::failed;
    }
    return SaveOutcome::saved;
}

} // namespace velmora
