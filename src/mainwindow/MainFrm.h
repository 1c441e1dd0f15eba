#pragma once

#include <functional>

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "core/Forms.h"

class QMdiArea;
class QMenu;
class QAction;
class QToolBar;

namespace tirvex {

class AdvisoryButton;
class AlertSchedule;
class TickerStrip;

class OwnerButton;
struct MenuEntry;

// The program's multiple-document parent window.
class MainFrm : public QMainWindow, public FormBase {
    Q_OBJECT
public:
    MainFrm();
    void Form_Load() override;
    bool isBusinessForm() const override { return false; }

    QMdiArea* workArea() const { return mdiArea_; }
    // Panel 1..12 of the status bar.
    QLabel* statusPanel(int number) const { return panels_.value(number - 1); }
    void setStatusText(int number, const QString& text);

    // Runs the command of a menu item or bar button, as its click does (the toolbar runs them too).
    // A disabled entry does nothing.
    void runEntry(const QString& name);
    QAction* menuItem(const QString& name) const { return actions_.value(name); }
    OwnerButton* barButton(const QString& name) const { return buttons_.value(name); }

    // Commands the toolbar runs.
    void M11_Click() { runEntry(QStringLiteral("M11")); }
    void MB11_Click() { runEntry(QStringLiteral("MB11")); }
    void MT11_Click() { runEntry(QStringLiteral("MT11")); }
    void MA15_Click() { runEntry(QStringLiteral("MA15")); }
    void MA16_Click() { runEntry(QStringLiteral("MA16")); }
    void MS11_Click() { runEntry(QStringLiteral("MS11")); }
    void M26_Click() { runEntry(QStringLiteral("M26")); }
    void MA30_Click() { runEntry(QStringLiteral("MA30")); }
    void MA31_Click() { runEntry(QStringLiteral("MA31")); }
    void M33_Click() { runEntry(QStringLiteral("M33")); }

    // The commands without a business form.
    void M29_Click();  // ticker switch
    void M31_Click();  // help file
    void M34_Click();  // the vendor's support page
    void M35_Click();  // the vendor's home page

    // The log-off (bar button "خروج مستخدم", toolbar button 21).
    void ownerButton10_Click();
    // Paging of the button bar.
    void ownerButton8_Click();
    void ownerButton16_Click();

    // The toolbar's routine, by 1-based position; even positions are separators.
    void Toolbar_ButtonClick(int index);
    // The WhatsApp window's opener, handed over by its module at start-up; unset, its toolbar
    // button stays disabled.
    static std::function<void()>& whatsappOpener();
    // The exchange service's page of this installation, in the desktop's browser.
    void showExchangePage();
    // The ticker page: emptied, and the start-up banner, written and shown in the ticker strip.
    void ClearInfoMsg();
    void MainUpdateInfoMsg();

    // The exit question; true when the program ends.
    bool confirmExit();

    // Members other forms switch.
    QTimer Timer1;  // repeats a due alert
    QTimer Timer2;  // one-second scheduled-alert poll
    QTimer Timer3;  // reorder-level check
    QTimer Timer5;  // backup reminder; nothing starts it
    QToolBar* Toolbar = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QWidget* picAdvisory = nullptr;
    TickerStrip* webAdvisory = nullptr;
    AdvisoryButton* picAd = nullptr;
    AlertSchedule* alerts = nullptr;
    QWidget* StatusBar1 = nullptr;

    QMenu* M1 = nullptr;   // sales
    QMenu* MB1 = nullptr;  // purchases
    QMenu* MS1 = nullptr;  // stock
    QMenu* MT1 = nullptr;  // repairs
    QMenu* MA1 = nullptr;  // accounts
    QMenu* M2 = nullptr;   // settings
    QMenu* M3 = nullptr;   // help
    QAction* M29 = nullptr;  // ticker switch

    // The button bar.
    OwnerButton* ownerButton1 = nullptr;
    OwnerButton* ownerButton2 = nullptr;
    OwnerButton* ownerButton3 = nullptr;
    OwnerButton* ownerButton4 = nullptr;
    OwnerButton* ownerButton5 = nullptr;
    OwnerButton* ownerButton6 = nullptr;
    OwnerButton* ownerButton7 = nullptr;
    OwnerButton* ownerButton8 = nullptr;
    OwnerButton* ownerButton10 = nullptr;
    OwnerButton* ownerButton11 = nullptr;
    OwnerButton* ownerButton12 = nullptr;
    OwnerButton* ownerButton13 = nullptr;
    OwnerButton* ownerButton16 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildButtonBar();
    void buildStatusBar();
    void buildToolbar();
    void refreshClock();
    void refreshEntry(const QString& name);
    bool isEnabledEntry(const MenuEntry& entry) const;
    void runCommand(const MenuEntry& entry);
    // Closes the open forms the bar closes, each asked first; false when one stays.
    bool unloadBarForms();

    QMdiArea* mdiArea_ = nullptr;
    QList<QLabel*> panels_;
    QHash<QString, QAction*> actions_;
    QHash<QString, OwnerButton*> buttons_;
    QTimer clock_;
    bool exiting_ = false;
};

}  // namespace tirvex
