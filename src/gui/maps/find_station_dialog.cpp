// The Find Station box.
#include "gui/maps/find_station_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace velmora {

FindStationDialog::FindStationDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("findStation"));
    setWindowTitle(QStringLiteral("Find Station"));
    callsign_ = new QLineEdit(this);
    callsign_->setObjectName(QStringLiteral("callsign"));
    callsign_->setAccessibleName(QStringLiteral("Callsign"));
    callsigns_ = new QStringListModel(this);
    auto* completer = new QCompleter(callsigns_, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    callsign_->setCompleter(completer);
    // Return in the open list of completions finds too: the one picked, else the only one offered,
    // else what was typed.
    completions_ = completer->popup();
    completions_->installEventFilter(this);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& callsign) {
                callsign_->setText(callsign);
                requestFind();
            });
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setWordWrap(true);
    note_->hide();

    auto* form = new QFormLayout;
    auto* label = new QLabel(QStringLiteral("&Callsign:"), this);
    label->setBuddy(callsign_);
    form->addRow(label, callsign_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* find = buttons->addButton(QStringLiteral("&Find"), QDialogButtonBox::AcceptRole);
    find->setObjectName(QStringLiteral("find"));
    find->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Finding leaves the box open: the note says when the station is not on this map.
    connect(find, &QPushButton::clicked, this, &FindStationDialog::requestFind);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void FindStationDialog::requestFind() {
    emit findRequested(callsign_->text().trimmed());
}

// The completer's own handling takes Return away from the dialog and its default button.
bool FindStationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == completions_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !completions_->currentIndex().isValid()) {
            completions_->hide();
            // The only station the list offers is the one meant ("g7oea" for G7OEA-9).
            if (QCompleter* completer = callsign_->completer(); completer->completionCount() == 1) {
                callsign_->setText(completer->currentCompletion());
            }
            requestFind();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindStationDialog::start(const QStringList& callsigns) {
    callsigns_->setStringList(callsigns);
    setNote({});
    callsign_->selectAll();
    callsign_->setFocus();
}

void FindStationDialog::setNote(const QString& note) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    resize(width(), sizeHint().height()); // room for the note's lines, however many
}

QString FindStationDialog::note() const {
    return note_->text();
}

} // namespace velmora
