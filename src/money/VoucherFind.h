#pragma once

#include <QString>

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "money/VoucherStore.h"

class QComboBox;
class QLabel;

namespace tirvex {

class OwnerButton;
class VoucherFrm;

// The number a finder looks for: the last seven characters of "0000000" and the typed text, so
// "12" is "0000012" and a listed number stays as it is.
QString PaddedVoucherNumber(const QString& typed);

// The finder of a book, shown modally over its entry form by the form's search button: a number
// picked or typed is loaded into the entry form for editing. ReceSFrm and PaysFrm below.
class VoucherFindFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    explicit VoucherFindFrm(VoucherBook book);
    void Form_Load() override;

    VoucherBook book() const { return book_; }
    QString formName() const;

    void ownerButton1_Click();  // find and load
    void ownerButton2_Click();  // close

    QComboBox* ReceNotxt;
    QLabel* Label6;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    VoucherFrm& entryForm() const;

    VoucherBook book_;
};

class ReceSFrm : public VoucherFindFrm {
    Q_OBJECT
public:
    ReceSFrm() : VoucherFindFrm(VoucherBook::Receipt) {}
};

class PaysFrm : public VoucherFindFrm {
    Q_OBJECT
public:
    PaysFrm() : VoucherFindFrm(VoucherBook::Payment) {}
};

}  // namespace tirvex
