#pragma once

#include <QRect>
#include <QWidget>
#include <memory>

#include "core/Forms.h"
#include "statements/StatementBuilder.h"
#include "statements/StatementGrid.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tirvex {

class OwnerButton;
namespace reports {
class ListExportPanel;
}

// Where a statement window places its controls (twips, from the window's right edge as a
// right-to-left form is drawn), and its own texts.
struct StatementWindowDesign {
    int clientWidth, clientHeight;
    QRect exitButton, detailButton, summaryButton, buildButton;
    QRect frame1, dtTo, dtFrom, chkFrom, pickerButton, partyBox, partyCaption, previousLabel;
    QRect frame2, grid, exportFrame, toggleButton, excelButton, totalLabel, totalCaption;
    QString partyTitle;  // caption of the party box and hover of its picker
    bool fixedSize;      // a fixed, centred window without a close box (else shown maximized)
    int loadedHeight = 7440;  // the fixed window's frame height when it loads, 12000 twips wide
    bool picker = true;  // the party picker button is offered
    const char* detailName = "ownerButton9";  // name of the detailed printout's button
};

// The window of one party's account statement: the party list and its picker, the period, the
// build, the grid with the running balance, the total, the two printouts and the three exports.
// It keeps its own party and the rows of its own last build: whatever another window picks or
// writes into CustMove afterwards, its grid, printouts and exports show the statement it built.
class StatementWindow : public QWidget, public FormBase {
    Q_OBJECT
public:
    StatementWindow(const StatementKind& kind, const StatementWindowDesign& design);
    void Form_Load() override;

    void FGOrder();
    void CustNametxt_Click(int index);
    void CustNametxt_Change(const QString& text);
    void ownerButton1_Click();  // build
    void ownerButton2_Click();  // close
    void ownerButton5_Click();  // picker
    void ownerButton7_Click();  // summary printout
    void ownerButton8_Click();  // spreadsheet
    void ownerButton9_Click();  // detailed printout

    // Writes a name into the party box as the pickers and the sales form do.
    void writePartyName(const QString& name);
    // The name written, then the entry of that id chosen: of two parties of one name, that one.
    void showParty(const QString& name, qint64 id);

    qint64 partyId() const { return partyId_; }
    const Statement& statement() const { return *statement_; }
    const StatementKind& kind() const { return kind_; }
    StatementGridModel* model() const { return model_; }
    reports::ListExportPanel* exportPanel() const { return exportPanel_; }

    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton3;
    OwnerButton* ownerButton4;
    OwnerButton* ownerButton5;
    OwnerButton* ownerButton6;
    OwnerButton* ownerButton7;
    OwnerButton* ownerButton8;
    OwnerButton* ownerButton9;
    QGroupBox* Frame1;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    QCheckBox* ChkFrom;
    QComboBox* CustNametxt;
    QLabel* Label2;
    QLabel* Label3;
    QGroupBox* Frame2;
    QTableView* FG;
    QFrame* ExportFrm;
    QLabel* TotalBalancelbl;
    QLabel* Label1;

protected:
    // Shows the party picker and returns the party chosen there (0: none).
    virtual qint64 pickParty() = 0;
    // Sets the party's ids from the chosen entry of the party box.
    virtual void lookUpParty(int index);
    // Whether a build may run for the party box as it stands; else it has told the user.
    virtual bool partyChosen() { return true; }
    // Builds the statement of the chosen party into the grid; without item lines for a summary.
    void runBuild(bool itemLines);
public:
    // The printed title after the print's lead text: the statement's own name and period.
    virtual QString printTitle(const QString& lead) const;

protected:
    void showEvent(QShowEvent* event) override;

    qint64 partyId_ = 0;
    qint64 otherPartyId_ = 0;  // the party's id on its other side, for kinds that have one

private:
    void build();
    void choose(int index);
    reports::ReportRows statementRows() const;

    const StatementKind& kind_;
    StatementWindowDesign design_;
    StatementGridModel* model_;
    reports::ListExportPanel* exportPanel_ = nullptr;
    std::shared_ptr<const Statement> statement_ = std::make_shared<const Statement>();
    bool choosing_ = false;
};

// "كشف حساب العملاء": the customer's statement.
class CustMoveFrm : public StatementWindow {
    Q_OBJECT
public:
    CustMoveFrm();

protected:
    qint64 pickParty() override;
};

// "كشف حساب الموردين": the supplier's statement.
class MWMoveFrm : public StatementWindow {
    Q_OBJECT
public:
    MWMoveFrm();

protected:
    qint64 pickParty() override;
};

// "كشف حساب مجمع - عميل/ مورد": the statement of one name that is a customer and a supplier.
class CustMWMovefrm : public StatementWindow {
    Q_OBJECT
public:
    CustMWMovefrm();
    qint64 supplierPartyId() const { return otherPartyId_; }
    OwnerButton* ownerButton11;  // the detailed printout

    // The summary build: the same rows without the item lines.
    void Command2_Click();
    // The lines panel of the grid's current row: a sale's or a sales return's lines; any other
    // row closes it. A double click on a statement row runs it.
    void Command1_Click();
    void FG2Order();
    void ownerButton9_Click();  // closes the lines panel
    // The name as the party box shows it when printing, over the period of the statement built.
    QString printTitle(const QString& lead) const override;

    QPushButton* Command1;
    QPushButton* Command2;
    QFrame* Frame3;
    QTableWidget* FG2;
    // The lines panel's "X" (the detailed printout is ownerButton11 here).
    OwnerButton* ownerButton9;

protected:
    qint64 pickParty() override { return 0; }
    void lookUpParty(int index) override;
    bool partyChosen() override;

private:
    void buildLinesPanel();
};

// Registers the windows: their menu entries, the pickers' hand-over and the sales form's link.
void registerStatementForms();

}  // namespace tirvex
