#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "core/Forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;

namespace tirvex {

class ExchangePanel;
class NameListGrid;
class OwnerButton;

// The product groups: add, rename and delete, and the groups' share of the web exchange.
class GroupFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    GroupFrm();
    ~GroupFrm() override;
    void Form_Load() override;

    void FGOrder();
    void FillFG();

    void FG_Click(int gridRow);
    void SaveBut_Click();
    void NewBut_Click();
    void DeleteBut_Click();
    void ownerButton1_Click();

    // Web exchange.
    void xmlbut_Click();
    void ownerButton34_Click();
    void Pesquisar_Ficheiro();

    const std::vector<qint64>& rowIds() const;
    int selectedRow() const { return SelectedRow; }
    int editMode() const { return EditMode; }

    QLabel* Label1;
    QLineEdit* Nametxt;
    QTableWidget* FG;
    OwnerButton* SaveBut;
    OwnerButton* NewBut;
    OwnerButton* DeleteBut;
    OwnerButton* ownerButton1;
    OwnerButton* xmlbut;
    OwnerButton* ownerButton34;
    QGroupBox* Frame7;
    QTableView* Grid_Pesquisa;
    OwnerButton* ownerButton16;  // import the listed groups
    OwnerButton* ownerButton17;  // discard the download

private:
    ExchangePanel* exchange_ = nullptr;
    std::unique_ptr<NameListGrid> list_;
    int SelectedRow = 0;
    int EditMode = 0;  // -1 rename the selected group, 0 add
};

}  // namespace tirvex
