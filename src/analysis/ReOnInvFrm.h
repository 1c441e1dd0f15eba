#pragma once

#include <QWidget>
#include <memory>

#include "analysis/FigureGrid.h"
#include "core/Forms.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tirvex {

class GradientPanel;
class OwnerButton;

inline const QString kRoiMessageTitle = QStringLiteral("Quellora - Dravik");

// The return on investment of a period for an administrator: revenues against expenses, their
// ratio, written advice, the printout, the page of the two lists and a mail about it.
class ReOnInvFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ReOnInvFrm();
    void Form_Load() override;

    void BudgetBuilt();
    void FGOrder();
    void FG1Order();
    void ownerButton2_Click();  // print
    void ownerButton6_Click();  // the HTML page
    void ownerButton5_Click();  // mail
    void ownerButton8_Click();  // the advice panel
    void ownerButton10_Click(); // close

    OwnerButton *ownerButton27, *ownerButton26, *ownerButton10, *ownerButton5, *ownerButton8, *ownerButton7;
    GradientPanel *GradientPanel1, *GradientPanel2, *GradientPanel3, *GradientPanel4;
    QDateEdit *DateFrom, *DateTo;
    QFrame* GrdFrm;
    std::unique_ptr<FigureGrid> FG, FG1;
    QLineEdit *TotalSlbl, *TotalMlbl, *Resultlbl;
    QLabel* Titlelbl;
    QPlainTextEdit* tipstxt;

private:
    bool writePage();
};

}  // namespace tirvex
