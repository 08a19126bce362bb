// The user's questions and notices as Qt message and input boxes.
#pragma once

#include "core/app/prompt.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace velmora {

class MessageBoxPrompt : public Prompt {
public:
    // Boxes belong to `parent` (set once the main window exists); those that wait are centred
    // over the window the user is in.
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    void showMessage(const std::string& text) override;
    void showNotice(const std::string& text) override;
    void showAlignedDetails(const std::string& text) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    std::optional<std::string> askText(const std::string& text, const std::string& title,
                                       const std::string& initial) override;
    std::optional<FirstStartAnswers> askFirstStart(const FirstStartAnswers& proposed) override;

private:
    QWidget* owner() const;
    void showAbove(QMessageBox* box) const;
    QMessageBox* replaceBox(QPointer<QMessageBox>& slot, const std::string& text,
                            const QString& name, const QString& accessibleName);

    QPointer<QWidget> parent_;
    QPointer<QMessageBox> notice_;
    QPointer<QMessageBox> details_;
};

} // namespace velmora
