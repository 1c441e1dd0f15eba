/*
 * Declares a Qt window that keeps its state in a selected grid row and an edit mode, and lets
 * other code read both but not set them. Both start at 0, so a new window begins in the add state
 * with no row selected.
 */
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "core/Forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tirvex {

class NameListGrid;
class OwnerButton;

// The manufacturers master, a child window of the main window.
class ManufFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ManufFrm();
    ~ManufFrm() override;
    void Form_Load() override;

    void PrepareForm();
    void FGOrder();
    void FillFG();

    void FG_Click(int gridRow);
    void SaveBut_Click();
    void DeleteBut_Click();
    void NewBut_Click();
    void ownerButton2_Click();

    const std::vector<qint64>& rowIds() const;
    int selectedRow() const { return SelectedRow; }
    int editMode() const { return EditMode; }

    QLabel* Label1;
    QLineEdit* Manuftxt;
    QGroupBox* Frame2;
    QTableWidget* FG;
    OwnerButton* ownerButton1;
    OwnerButton* SaveBut;
    OwnerButton* DeleteBut;
    OwnerButton* NewBut;
    OwnerButton* ownerButton2;

private:
    // NameListGrid is only forward-declared in this header, and unique_ptr cannot delete an
    // incomplete type. The destructor therefore has to be defined where the full type is known.
    std::unique_ptr<NameListGrid> list_;
    int SelectedRow = 0;
    int EditMode = 0;  // -1 change the selected manufacturer, 0 add
};

}  // namespace tirvex
