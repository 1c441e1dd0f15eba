#pragma once

#include "controls/PlainDialog.h"

#include "core/Forms.h"

class QLabel;
class QLineEdit;

namespace tirvex {

class OwnerButton;

// The login window: the only way into the program.
class LogFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    LogFrm();
    void Form_Load() override;
    bool isBusinessForm() const override { return false; }

    void SaveBut_Click();
    void ownerButton1_Click();

    // Shows the window modal over the main window without blocking the caller.
    static void showOverMain();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label(const char* name, const QString& text, int left, int top, int width, int height);
    void succeed(const QString& userName);

    QLineEdit* UserNametxt;
    QLineEdit* PassWordtxt;
    OwnerButton* SaveBut;
    OwnerButton* ownerButton1;
    QLabel* Errorlbl;
    bool closingByCode_ = false;
};

}  // namespace tirvex
