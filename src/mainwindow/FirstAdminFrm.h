#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tirvex {

// The window a first start opens on a folder that holds no shop yet (a start from the desktop's
// menu has no terminal to ask in): it takes the first administrator and makes the shop's database.
class FirstAdminFrm : public QDialog {
    Q_OBJECT
public:
    explicit FirstAdminFrm(QWidget* parent = nullptr);

    // Whether the program folder holds no shop at all: neither the database nor its settings file.
    static bool folderHoldsNoShop();
    // Opens the window; true once the shop is made, false when the user gave up.
    static bool installShop();
    // The first start's part: on a folder that holds no shop the window installs one, then the run's
    // log opens in the help folder (one a failed install made too), with all that was said before it,
    // the install's own line among it. False when the start ends there.
    static bool installWhereNoShop();

    QLineEdit* UserNametxt;
    QLineEdit* PassWordtxt;
    QLineEdit* PassWordAgaintxt;
    QPushButton* InstallBut;
    QPushButton* CancelBut;

private:
    void InstallBut_Click();
};

}  // namespace tirvex
