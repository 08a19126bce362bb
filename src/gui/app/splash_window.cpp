// frmSplash: the splash shown during start-up, also the About box.
#include "gui/app/splash_window.h"

#include "gui/app/app_icon.h"
#include "gui/app/program_version.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The platform the program was built for, as the splash names it.
QString platformName() {
#if defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_FREEBSD)
    return QStringLiteral("FreeBSD");
#else
    // Only Linux and FreeBSD builds get a fixed name; any other build shows the kernel type that
    // Qt reports on the machine it runs on.
    return QSysInfo::kernelType();
#endif
}

// The object name lets a label be found later with findChild.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Enter and Esc produce a character too, though Qt gives them no text.
bool producesCharacter(const QKeyEvent* key) {
    // Printable keys carry text. Return, Enter and Escape are added by their key codes. Keys with
    // neither, such as Shift or the arrows, give false and leave the splash open.
    return !key->text().isEmpty() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Escape;
}

} // namespace

// Frameless, so there is no title bar or close button: the splash closes on a key, a click on its
// frame, or OK.
frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // Any close also deletes the dialog, so a plain pointer kept to it elsewhere dangles once it
    // closes; a QPointer notices.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velmora"));
    // Runs first, because lblVersion and Command1 only exist once the content is built.
    buildContent();
    lblVersion->setText(QStringLiteral("Version ") + programVersion());
    // Every new splash starts without OK; showOkButton brings it back for the About box.
    Command1->hide();
    // The size hint still counts the hidden OK because of retainSizeWhenHidden, so showing OK
    // later does not resize the dialog.
    setFixedSize(sizeHint());
    // Runs after the size is fixed, since centring uses rect().
    centreOnScreen();
}

void frmSplash::buildContent() {
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);

    // No text: the label shows only the 96-pixel picture set below.
    auto* picture = namedLabel(QStringLiteral("imgLogo"), QString(), Frame1);
    picture->setPixmap(appPicture(96));

    auto* inside = new QHBoxLayout(Frame1);
    inside->setContentsMargins(18, 18, 18, 18);
    inside->setSpacing(18);
    inside->addWidget(picture, 0, Qt::AlignTop);
    inside->addLayout(buildTexts());

    auto* outside = new QVBoxLayout(this);
    outside->setContentsMargins(4, 4, 4, 4);
    outside->addWidget(Frame1);

    // The filter goes on every child as well as on the dialog, so a key reaches eventFilter
    // whichever control has the focus. It must run after all children exist; a widget added later
    // would not be filtered.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    installEventFilter(this);
}

QVBoxLayout* frmSplash::buildTexts() {
    lblProductName =
        namedLabel(QStringLiteral("lblProductName"), QStringLiteral("Velmora"), Frame1);
    QFont big = lblProductName->font();
    // For example, a 9 pt base font becomes 23.4 pt.
    big.setPointSizeF(big.pointSizeF() * 2.6);
    big.setBold(true);
    lblProductName->setFont(big);
    lblPlatform = namedLabel(QStringLiteral("lblPlatform"),
                             QStringLiteral("Platform ") + platformName(), Frame1);
    lblVersion = namedLabel(QStringLiteral("lblVersion"), QString(), Frame1);
    auto* author = namedLabel(QStringLiteral("lblAuthor"),
                              QStringLiteral("APRS station for an AGW packet engine\n"
                                             "Written by the Velmora developers\n"
                                             "Questions and reports: the project's issue tracker"),
                              Frame1);
    auto* licence = namedLabel(
        QStringLiteral("lblLicence"),
        QStringLiteral("Free software under the GNU General Public License, version 3 or later\n"
                       "(GPL-3.0-or-later), with no warranty. Map data: GSHHG and DCW, LGPL-3+.\n"
                       "Map symbols: Font Awesome by Dave Gandy, SIL Open Font License 1.1."),
        Frame1);
    Command1 = new QPushButton(QStringLiteral("OK"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Closing here also deletes the dialog, as for any close.
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    QSizePolicy keepPlace = Command1->sizePolicy(); // one fixed size, with or without OK
    keepPlace.setRetainSizeWhenHidden(true);
    Command1->setSizePolicy(keepPlace);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblProductName);
    texts->addWidget(lblPlatform);
    texts->addWidget(lblVersion);
    texts->addSpacing(12);
    texts->addWidget(author);
    texts->addSpacing(12);
    texts->addWidget(licence);
    // The stretch keeps OK at the bottom right, below the licence text.
    texts->addStretch();
    texts->addWidget(Command1, 0, Qt::AlignRight);
    return texts;
}

void frmSplash::centreOnScreen() {
    // With no screen at all, primaryScreen is null and the dialog stays where Qt placed it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // For example, an available centre of (960, 540) and a rect centre of (200, 150) move the
        // top-left corner to (760, 390).
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmSplash::showOkButton() {
    Command1->show();
    Command1->setFocus();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // The cast happens only for a KeyPress, thanks to the short-circuit &&.
    const bool key =
        event->type() == QEvent::KeyPress && producesCharacter(static_cast<QKeyEvent*>(event));
    // A press counts only when Frame1 itself receives it; the 4-pixel margin around the frame
    // belongs to the dialog, not to Frame1.
    const bool frameClick = watched == Frame1 && event->type() == QEvent::MouseButtonPress;
    if (key || frameClick) {
        close();
        // True swallows the event, so the key or press that closes the splash goes no further.
        return true;
    }
    // Every other event goes on to its control as usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
