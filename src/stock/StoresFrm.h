#pragma once

#include <QWidget>
#include <vector>

#include "core/Forms.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace tirvex {

class LineGrid;
class OwnerButton;
struct ListedStore;
namespace reports {
class ListExportPanel;
}

// The branch store master "المخازن": the stores' boxes above the list of stores, the search by
// field, the printed list and its XML and HTML exports.
class StoresFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    StoresFrm();
    ~StoresFrm() override;
    void Form_Load() override;

    void PrepareForm();
    void FGOrder();
    void FillFG();
    void FG_Click(int row);
    void SaveBut_Click();
    void DeleteBut_Click();
    void Search();
    void ownerButton1_Click();

    // The store ids of the grid rows (index 0 the title row), the store shown and the mode.
    std::vector<qint64> StoreIds;
    qint64 CurrentStoreId = 0;
    bool StoreEditMode = false;

    QLineEdit *Codetxt, *Nametxt, *Addresstxt, *Address1txt, *phonetxt, *Phone1txt, *Faxtxt, *Mobiletxt, *Citytxt, *Ziptxt,
        *Countrytxt, *WebSitetxt, *Emailtxt, *Notetxt;
    QLabel* WebSitelbl;
    QLabel* Emaillbl;
    OwnerButton* ownerButton7;
    OwnerButton* SaveBut;
    OwnerButton* DeleteBut;
    OwnerButton* ownerButton2;
    QFrame* Frame2;
    QLineEdit* SearchValuetxt;
    QComboBox* SearchFieldtxt;
    LineGrid* FG;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton4;
    QFrame* ExportFrm;
    OwnerButton* ownerButton3;
    OwnerButton* ownerButton6;

private:
    void showList(const std::vector<ListedStore>& stores, bool balances);
    void clearBoxes();
    std::vector<QLineEdit*> boxes() const;
    reports::ListExportPanel* exportPanel_ = nullptr;
};

}  // namespace tirvex
