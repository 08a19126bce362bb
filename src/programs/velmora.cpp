// velmora: the APRS station program.
#include "core/app/application_dir.h"
#include "core/app/command_line.h"
#include "core/app/session_bus.h"
#include "gui/app/main_window.h"
#include "gui/app/maps_location.h"
#include "gui/app/message_box_prompt.h"
#include "gui/app/program_version.h"
#include "gui/app/station_session.h"
#include "gui/app/stop_signals.h"
#include "gui/app/window_groups.h"
#include "gui/maps/map_picture_file.h"
#include "gui/maps/map_windows.h"

#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgramName = "velmora";

std::vector<std::string> argumentsOf(const QStringList& arguments) {
    std::vector<std::string> args;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        args.push_back(arguments[i].toStdString());
    }
    return args;
}

// Help and version need no display; anything else is an answer only once Qt has taken its own
// options (such as -platform) out of the arguments.
std::optional<int> answerWithoutWindow(const velmora::CommandLine& line, bool final) {
    using Action = velmora::CommandLine::Action;
    switch (line.action) {
    case Action::Help:
        std::cout << velmora::usageText(kProgramName);
        return 0;
    case Action::Version:
        std::cout << kProgramName << ' ' << velmora::programVersion().toStdString() << '\n';
        return 0;
    case Action::Bad:
        if (!final) {
            return std::nullopt;
        }
        std::cerr << kProgramName << ": " << line.error << "\nTry '" << kProgramName
                  << " --help'.\n";
        return 2;
    case Action::Run:
        break;
    }
    return std::nullopt;
}

// A session bus that takes connections and never answers would hold every wait on it, such as
// the accessibility bridge's when the first window is built: asked once, briefly, a silent bus
// is left out, and the program runs without desktop notices and screen reader support.
constexpr std::chrono::milliseconds kSessionBusAnswerWait{2000};

void leaveOutASilentSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || velmora::busAnswers(address, kSessionBusAnswerWait)) {
        return;
    }
    std::cerr << kProgramName
              << ": the session bus does not answer; going on without desktop notices and "
                 "accessibility\n";
    qputenv("DBUS_SESSION_BUS_ADDRESS", velmora::kNoBusAddress);
}

// The monitor windows whose maps the settings remember, all windows tiled so each shows.
void openRememberedMonitors(velmora::MDIForm1& window) {
    window.groups().mapWindows().openRememberedMonitors();
    window.mdiArea()->tileSubWindows();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> raw(argv + 1, argv + argc);
    if (const auto code = answerWithoutWindow(velmora::parseCommandLine(raw), false)) {
        return *code;
    }
    // A platform menu bar asks the session bus for a registrar and waits for the answer: a bus
    // that never answers would hold the start for good. The window's own menu bar needs no bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    leaveOutASilentSessionBus();
    QApplication app(argc, argv);
    velmora::allowMapPicturesUpToTheLimit();
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(velmora::programVersion());
    const velmora::CommandLine line = velmora::parseCommandLine(argumentsOf(app.arguments()));
    if (const auto code = answerWithoutWindow(line, true)) {
        return *code;
    }
    const auto home =
        velmora::resolveApplicationDir(line.home, std::getenv("VELMORA_HOME"), std::getenv("HOME"));
    if (!home) {
        std::cerr << kProgramName << ": no home directory: set HOME or use --home DIR\n";
        return 2;
    }

    velmora::SystemClock clock;
    velmora::MessageBoxPrompt prompt;
    velmora::MDIForm1 window(*home, velmora::defaultMapsDir(), prompt, clock);
    prompt.setParentWidget(&window);
    // A logout, a service stop or Ctrl+C ends the program as File > Exit does.
    velmora::StopSignals stopSignals;
    QObject::connect(&stopSignals, &velmora::StopSignals::stopRequested, &window,
                     [&window] { window.session().exitProgram(); });
    window.showMaximized();
    QTimer::singleShot(0, &window, [&window, openMonitors = line.openMonitors] {
        window.MDIForm_Load();
        if (openMonitors) {
            openRememberedMonitors(window);
        }
    });
    return QApplication::exec();
}
