// Form5: the Open WayPoints dialog.
#include "gui/route/open_waypoints_dialog.h"

#include "core/route/way_file.h"
#include "gui/common/air_text.h"
#include "gui/common/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

namespace velmora {

namespace {

// These sizes are in twips and are converted by twipsToPixels, so the form keeps the same
// proportions on any screen.
constexpr int kWidth = 7125;
constexpr int kHeight = 3765;

} // namespace

Form5::Form5(Prompt& prompt, std::function<void(const Route&)> sendRouteToForm4, QWidget* parent)
    : QWidget(parent, Qt::Window), prompt_(prompt), sendRouteToForm4_(std::move(sendRouteToForm4)) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Open WayPoints"));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleDescription(QStringLiteral("Route summary"));
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    Label1->setGeometry(twipRect(120, 120, 6615, 255));

    // Two columns: the names run down the first, then the second.
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("WayPoint files"));
    List1->setGeometry(twipRect(120, 360, 6495, 2985));
    List1->setFlow(QListView::TopToBottom);
    List1->setWrapping(true);
    List1->setResizeMode(QListView::Adjust);
    List1->setUniformItemSizes(true);
    // Each grid cell takes half the list's width less 4 pixels, so exactly two columns fit, and
    // one line of text plus 2 pixels of height.
    List1->setGridSize(QSize(List1->width() / 2 - 4, List1->fontMetrics().height() + 2));

    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List1_Click(latin1Bytes(item->text())); });
    // A double-click, or Enter on the keyboard; the entry is first shown as a click shows it.
    connect(List1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        List1_Click(latin1Bytes(item->text()));
        // An activation first reads the file as a click would, so the summary is up to date before
        // List1_DblClick decides whether to send the route.
        List1_DblClick(latin1Bytes(item->text()));
    });

    // The form is centred on the available area of the primary screen; without a primary screen it
    // keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void Form5::Form_Load(const std::filesystem::path& wayPointDir) {
    directory_ = wayPointDir;
    listWayPointFiles();
}

void Form5::listWayPointFiles() {
    // The list is cleared before it is refilled, so a second Form_Load shows only the files of the
    // new directory.
    List1->clear();
    for (const std::string& name : velmora::listWayPointFiles(directory_)) {
        List1->addItem(latin1(name));
    }
}

void Form5::readWayPointFile(const std::string& fileName) {
    const WayFileParse parse = readWayFile(directory_ / fileName);
    // The route and the file name are kept even when the read fails, so a double-click on the same
    // file does not read it again; only the label keeps its old text.
    route_ = parse.route;
    readFile_ = fileName;
    const std::optional<std::string> summary = routeSummary(route_);
    if (!parse.ok || !summary) {
        prompt_.showMessage(kWayFileLoadProblem);
        return;
    }
    Label1->setText(latin1(*summary));
}

void Form5::List1_Click(const std::string& fileName) {
    readWayPointFile(fileName);
}

// The click before it has read the file; a file that read no waypoint leaves all as it is.
void Form5::List1_DblClick(const std::string& fileName) {
    // The file is read again only when it differs from the one last read, which after an
    // activation it does not.
    if (fileName != readFile_) {
        readWayPointFile(fileName);
    }
    // A file that yielded no waypoint leaves the form open and sends nothing to Form4.
    if (route_.count == 0) {
        return;
    }
    sendRouteToForm4_(route_);
    close();
}

} // namespace velmora
