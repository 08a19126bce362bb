// frmSplash: the splash shown during start-up, also the About box.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velmora {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // The About box: the OK button becomes visible; it is hidden in every new splash.
    void showOkButton();

protected:
    // Sees key presses and frame clicks before the controls do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent();
    QVBoxLayout* buildTexts(); // the names, the version, the author block and OK
    void centreOnScreen();

    QFrame* Frame1;
    QLabel* lblProductName;
    QLabel* lblPlatform;
    QLabel* lblVersion;
    QPushButton* Command1;
};

} // namespace velmora
