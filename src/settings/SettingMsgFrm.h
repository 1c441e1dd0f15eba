#pragma once

#include <QWidget>

#include "core/Forms.h"

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QTimeEdit;

namespace tirvex {

class OwnerButton;

// The scheduled alert's text, switch, first day and time of day, and the reorder reminder's
// switch. Closing the window, saved or not, sets the main window's reorder check by the stored
// switch.
class SettingMsgFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    SettingMsgFrm();
    void Form_Load() override;
    void Form_Unload() override;

    void SaveBut_Click();
    void ownerButton2_Click();

    static constexpr int kMessageLength = 100;

    QPlainTextEdit* Commenttxt;
    QCheckBox* ActiveCheck;
    QDateEdit* DTDate;
    QTimeEdit* DTTime;
    QCheckBox* Check1;
    OwnerButton* SaveBut;
    OwnerButton* ownerButton2;
};

}  // namespace tirvex
