// The user's questions and notices as Qt message and input boxes.
#include "gui/app/message_box_prompt.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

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
    return QCoreApplication::applicationName();
}

} // namespace

void MessageBoxPrompt::showMessage(const std::string& text) {
    QMessageBox::information(parent_, appTitle(), boxText(text), QMessageBox::Ok);
}

void MessageBoxPrompt::showNotice(const std::string& text) {
    if (notice_) {
        notice_->close();
    }
    notice_ = new QMessageBox(QMessageBox::Information, appTitle(), boxText(text), QMessageBox::Ok,
                              parent_);
    notice_->setObjectName(QStringLiteral("noticeBox"));
    notice_->setAccessibleName(QStringLiteral("Engine connection notice"));
    notice_->setAttribute(Qt::WA_DeleteOnClose);
    notice_->setWindowModality(Qt::NonModal);
    notice_->show();
}

// The box's own text label takes the fixed-pitch font; its button keeps the usual one.
void MessageBoxPrompt::showAlignedDetails(const std::string& text) {
    if (details_) {
        details_->close();
    }
    details_ = new QMessageBox(QMessageBox::Information, appTitle(), boxText(text), QMessageBox::Ok,
                               parent_);
    details_->setObjectName(QStringLiteral("detailsBox"));
    details_->setAccessibleName(QStringLiteral("Station details"));
    details_->setTextFormat(Qt::PlainText);
    if (auto* label = details_->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }
    details_->setAttribute(Qt::WA_DeleteOnClose);
    details_->setWindowModality(Qt::NonModal);
    details_->show();
}

bool MessageBoxPrompt::askYesNo(const std::string& text, const std::string& title) {
    return QMessageBox::question(
               parent_, title.empty() ? appTitle() : QString::fromStdString(title), boxText(text),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> MessageBoxPrompt::askText(const std::string& text,
                                                     const std::string& title,
                                                     const std::string& initial) {
    bool ok = false;
    const QString answer = QInputDialog::getText(
        parent_, title.empty() ? appTitle() : QString::fromStdString(title), boxText(text),
        QLineEdit::Normal, QString::fromStdString(initial), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return answer.toStdString();
}

} // namespace velmora
