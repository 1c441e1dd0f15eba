#pragma once

#include <QStringList>

#include "controls/PlainDialog.h"

class QFrame;
class QTableWidget;

namespace tirvex {

class OwnerButton;

// The serial numbers in stock of one product, for reading: opened modally by the product form's
// serial button for the product it shows.
class SerialFrm : public PlainDialog {
    Q_OBJECT
public:
    // The product is copied when the window opens, so another form cannot change what it lists.
    explicit SerialFrm(qint64 productId, QWidget* parent = nullptr);

    void Form_Load();  // FGOrder, then FillFG
    void FGOrder();
    void FillFG();
    void FG_Click(int gridRow);
    void CloseBut_Click();

    qint64 productId() const { return productId_; }
    int SerialRow = 0;

    QFrame* Frame1;
    QTableWidget* FG;
    OwnerButton* CloseBut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 productId_;
};

// The product form's serial button: the list of CurrentProductId, modal.
void OpenProductSerials(QWidget* parent = nullptr);

}  // namespace tirvex
