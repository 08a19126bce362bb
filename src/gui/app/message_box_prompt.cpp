// The user's questions and notices as Qt message and input boxes.
#include "gui/app/message_box_prompt.h"

#include "gui/app/first_start_dialog.h"
#include "gui/common/column_font.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>

namespace velmora {

namespace {

// The program's texts (UTF-8) break lines with CR, or CR LF; Qt breaks them at LF alone.
QString boxText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString appTitle() {
    return QApplication::applicationName();
}

} // namespace

// A box that waits goes over the window the user is in, a dialog over the main window included,
// and the focus returns to that window's control when it closes.
QWidget* MessageBoxPrompt::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : parent_.data();
}

// A box that does not wait belongs to the main window, which outlives any dialog, but is kept
// above the window the user is in, so that no dialog hides it.
void MessageBoxPrompt::showAbove(QMessageBox* box) const {
    QWidget* top = owner();
    if (top != nullptr && top != parent_ && top != box) {
        box->winId(); // the native window, to be told whom it stays above
        box->windowHandle()->setTransientParent(top->windowHandle());
    }
    box->show();
    box->raise();
}

void MessageBoxPrompt::showMessage(const std::string& text) {
    QMessageBox::information(owner(), appTitle(), boxText(text), QMessageBox::Ok);
}

// A box that waits for nobody and takes the place of the one shown before it in `slot`.
QMessageBox* MessageBoxPrompt::replaceBox(QPointer<QMessageBox>& slot, const std::string& text,
                                          const QString& name, const QString& accessibleName) {
    if (slot) {
        slot->close();
    }
    slot = new QMessageBox(QMessageBox::Information, appTitle(), boxText(text), QMessageBox::Ok,
                           parent_);
    slot->setObjectName(name);
    slot->setAccessibleName(accessibleName);
    slot->setAttribute(Qt::WA_DeleteOnClose);
    slot->setWindowModality(Qt::NonModal);
    return slot;
}

void MessageBoxPrompt::showNotice(const std::string& text) {
    QMessageBox* box = replaceBox(notice_, text, QStringLiteral("noticeBox"),
                                  QStringLiteral("Engine connection notice"));
    box->setAttribute(Qt::WA_ShowWithoutActivating); // what the user types goes on where it went
    showAbove(box);
}

// The box's own text label takes the fixed-pitch font; its button keeps the usual one.
void MessageBoxPrompt::showAlignedDetails(const std::string& text) {
    QMessageBox* box =
        replaceBox(details_, text, QStringLiteral("detailsBox"), QStringLiteral("Station details"));
    box->setTextFormat(Qt::PlainText);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setFont(columnFont());
    }
    showAbove(box);
    box->activateWindow(); // asked for by a click: Enter or Escape closes it
}

bool MessageBoxPrompt::askYesNo(const std::string& text, const std::string& title) {
    return QMessageBox::question(
               owner(), title.empty() ? appTitle() : QString::fromStdString(title), boxText(text),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> MessageBoxPrompt::askText(const std::string& text,
                                                     const std::string& title,
                                                     const std::string& initial) {
    bool ok = false;
    const QString answer = QInputDialog::getText(
        owner(), title.empty() ? appTitle() : QString::fromStdString(title), boxText(text),
        QLineEdit::Normal, QString::fromStdString(initial), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return answer.toStdString();
}

std::optional<FirstStartAnswers>
MessageBoxPrompt::askFirstStart(const FirstStartAnswers& proposed) {
    FirstStartDialog dialog(proposed, owner());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.answers();
}

} // namespace velmora
