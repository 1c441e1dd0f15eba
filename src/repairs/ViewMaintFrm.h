#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include "core/Forms.h"
#include "reports/ReportPrint.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QTableView;

namespace tirvex {

class DocumentListModel;
class OwnerButton;

// "استعلام عن بطاقات الصيانة": finds cards by number, book number, serial, status or customer
// and period, totals them, reopens one, exports and prints the list. The window keeps its own
// customer id, so another window's choice never changes its search.
class ViewMaintFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ViewMaintFrm();
    ~ViewMaintFrm() override;
    void Form_Load() override;
    void Form_Unload() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void ownerButton5_Click();  // customer picker
    void ownerButton7_Click();  // the printed list
    void CustNametxt_Change();
    void CustNametxt1_Change();
    void FG_Click(const QModelIndex& index);

    qint64 customerId() const { return customerId_; }
    const DocumentListModel& list() const { return *model_; }
    // The printed list as the print button would show it.
    reports::ReportPrint listPrint() const;

    QRadioButton* SearchOP1;
    QRadioButton* Option3;
    QRadioButton* SearchOP2;
    QRadioButton* SearchOP3;
    QRadioButton* SearchOP4;
    QLineEdit* InvNotxt;
    QComboBox* CustNametxt;
    OwnerButton* ownerButton5;
    QLineEdit* CustNametxt1;
    QComboBox* CardStatustxt;
    QLineEdit* Serialnotxt;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    QCheckBox* EstimateChk;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton3;
    OwnerButton* ownerButton7;
    QGroupBox* ExportFrm;
    OwnerButton* ownerButton4;
    OwnerButton* ownerButton6;
    QTableView* FG;
    QLabel* Totallbl;

private:
    void writeCustomerName(const QString& name, qint64 id);
    void selectPlaceholder();

    DocumentListModel* model_;
    qint64 customerId_ = 0;
    QString heldName_;
    qint64 heldId_ = 0;
    // The period of the search that filled the grid, for the printed title.
    QDate searchedFrom_, searchedTo_;
};

}  // namespace tirvex
