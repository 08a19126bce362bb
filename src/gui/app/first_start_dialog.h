// The first-start dialog: the callsign, the engine (with a connection test) and, if the user
// likes, the station's position, asked before the program has a usable configuration file.
#pragma once

#include "core/app/first_start.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class EngineProbe;

class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    FirstStartDialog(const FirstStartAnswers& proposed, QWidget* parent);

    // What the fields hold, trimmed.
    FirstStartAnswers answers() const;
    EngineProbe& probe() { return *probe_; }

    // OK: taken only when firstStartRefusal has nothing to say; otherwise the reason shows
    // under the fields and the field in question has the focus.
    void accept() override;

private:
    void buildFields(const FirstStartAnswers& proposed);
    QLineEdit* addLine(const QString& label, const QString& name, const QString& text);
    void engineKindChanged();
    void locatorChanged();
    void testConnection();
    QString engineText() const;
    void engineFieldsChanged();
    void showTestOutcome(const QString& text);
    void fitContents();
    void refuse(const QString& text, QLineEdit* field);
    QLineEdit* fieldOf(SetupField field) const;

    QFormLayout* form_ = nullptr;
    QLineEdit* callsign_ = nullptr;
    QComboBox* engineKind_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* port_ = nullptr;
    QPushButton* test_ = nullptr;
    QLabel* testOutcome_ = nullptr;
    QLineEdit* lat_ = nullptr;
    QLineEdit* lon_ = nullptr;
    QLineEdit* locator_ = nullptr;
    QLabel* refusal_ = nullptr;
    EngineProbe* probe_ = nullptr;
    QString testedEngine_; // the engine the last test asked about
};

} // namespace velmora
