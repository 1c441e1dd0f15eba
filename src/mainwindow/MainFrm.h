#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "core/Forms.h"

class QMdiArea;
class QMenu;
class QAction;

namespace tirvex {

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

    // Members other forms switch.
    QTimer Timer1;  // repeats a due alert
    QTimer Timer2;  // one-second scheduled-alert poll
    QTimer Timer3;  // reorder-level check
    QTimer Timer5;  // backup reminder; nothing starts it
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QWidget* picAdvisory = nullptr;
    QWidget* StatusBar1 = nullptr;

    QMenu* M1 = nullptr;   // sales
    QMenu* MB1 = nullptr;  // purchases
    QMenu* MS1 = nullptr;  // stock
    QMenu* MT1 = nullptr;  // repairs
    QMenu* MA1 = nullptr;  // accounts
    QMenu* M2 = nullptr;   // settings
    QMenu* M3 = nullptr;   // help
    QAction* M29 = nullptr;  // ticker switch

    // The exit question; true when the program ends.
    bool confirmExit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildStatusBar();
    void refreshClock();

    QMdiArea* mdiArea_ = nullptr;
    QList<QLabel*> panels_;
    QTimer clock_;
    bool exiting_ = false;
};

}  // namespace tirvex
