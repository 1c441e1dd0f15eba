#pragma once

#include <QDialog>

#include "core/Forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tirvex {

// The backup folder picker: drives are the mounted volumes, folders those of the chosen one. "Ok"
// writes the folder, ended by "/", into the backup page's folder box.
class PathFrm : public QDialog, public FormBase {
    Q_OBJECT
public:
    PathFrm();
    void Form_Load() override;

    void Drive1_Change();
    void Dir1_Change();
    void Command1_Click();
    void Command2_Click();

    // Points the folder list at `path`; false when it cannot be opened.
    bool setFolder(const QString& path);
    QString folder() const { return folder_; }

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QListWidget* Dir1;
    QLabel* Label3;
    QComboBox* Drive1;
    QLabel* Label4;
    QListWidget* File1;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    QString folder_;
};

}  // namespace tirvex
