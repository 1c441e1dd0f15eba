/*
 * Declares the window for searching store stock: the filter boxes, the result grid, the total
 * labels and the button handlers that join them. The constructor creates the widgets behind these
 * pointers, and Form_Load must run before a search has lists to read.
 */
#pragma once

#include <QWidget>

#include "core/Forms.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace tirvex {

class LineGrid;
class OwnerButton;

// "المخزون بالمخازن": the stock the branch stores hold, searched, valued, printed and exported.
class SProductsFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    SProductsFrm();
    void Form_Load() override;

    void PrepareForm();
    void FGOrder();
    void HowStores();
    void AllStores();
    void Branches_Click();
    void ownerButton9_Click();
    void ownerButton1_Click();
    void ownerButton3_Click();
    void ownerButton5_Click();

    // True only while PrepareForm fills the lists; a search started then does nothing.
    bool Preparing = false;

    QComboBox* Branches;
    QLineEdit* BranchNotxt;
    QComboBox* SearchGrouptxt;
    QComboBox* SearchManuftxt;
    QComboBox* SearchFieldtxt;
    QLineEdit* SearchValuetxt;
    QComboBox* Sorttxt;
    QCheckBox* LessThanChk;
    QLineEdit* NoLessThantxt;
    OwnerButton* ownerButton9;
    LineGrid* FG;
    QLabel* SBlbl;
    QLabel* SSlbl;
    QLabel* TQlbl;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton3;
    QFrame* ExportFrm;
    OwnerButton* ownerButton5;
    OwnerButton* ownerButton2;
    QFrame* Frame2;

private:
    // Shared by HowStores and AllStores, which differ only in the group they pass.
    void showWorth(qint64 group);
};

}  // namespace tirvex
