// Form5: the Open WayPoints dialog, listing the route files and handing one to the route window.
#pragma once

#include "core/app/prompt.h"
#include "core/route/waypoint.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QListWidget;

namespace velmora {

class Form5 : public QWidget {
    Q_OBJECT
public:
    // `sendRouteToForm4` takes the route of a double-clicked file to the route window.
    Form5(Prompt& prompt, std::function<void(const Route&)> sendRouteToForm4,
          QWidget* parent = nullptr);

    // Load: the directory from the route directory, then its route files listed.
    void Form_Load(const std::filesystem::path& wayPointDir);
    void listWayPointFiles();

    // A click reads the file and shows its summary; a double click hands its route over.
    void List1_Click(const std::string& fileName);
    void List1_DblClick(const std::string& fileName);

    const Route& route() const { return route_; }

private:
    void readWayPointFile(const std::string& fileName);

    Prompt& prompt_;
    std::function<void(const Route&)> sendRouteToForm4_;
    std::filesystem::path directory_;
    Route route_;
    std::string readFile_; // the file the route was last read from
    QLabel* Label1;
    QListWidget* List1;
};

} // namespace velmora
