#pragma once

#include <QString>

#include "documents/WorkingSerials.h"
#include "documents/WorkingSerialsRegister.h"
#include "money/VoucherPrefill.h"

namespace tirvex {

// The two return forms are one design: goods a customer brings back (they come into the hall
// stock) and goods sent back to a supplier (they leave it). Everything that differs between them
// is a value of this description, so the form, its figures and its store are written once.
struct ReturnVariant {
    bool sales = true;
    QString formName;      // ReSalesFrm, RePurchaseFrm
    QString header;        // ReSComp_in, ReComp_in
    QString lines;         // ReSComp_in_data, ReComp_in_data
    QString numbers;       // RSInvNo, RPInvNo
    QString parties;       // Customers, Company
    QString designCaption, newCaption, editCaptionPrefix;
    QString partyCaption;  // Label7
    QString numberCaption; // Label19
    QString choosePartyText;
    QString rightNew, rightEdit, rightDelete;
    QString userLinePrefix;
    QString deleteQuestionPrefix, deletedPrefix;
    QString goneText;       // the return on the form is no longer stored
    QString searchForm;     // the return list's command name
    VoucherCaller voucherNew = VoucherCaller::SalesReturnNew, voucherEdit = VoucherCaller::SalesReturnEdit;
    SerialDocument serialDocument = SerialDocument::SalesReturn;
    QString serialLink;     // ReSellid, ReBuyid
    int keptStatus = 0;     // PicStatus the return gives its units: 0 back in stock, 1 gone
    QString serialFaultText;
    double stockSign = 1;   // the hall stock moves by sign x quantity
    bool buyingValues = true;  // the sales return keeps the buying value of its lines
    WorkingSerials::UnitRule unitRule = WorkingSerials::UnitRule::NearestEven;

    int releasedStatus() const { return 1 - keptStatus; }
};

const ReturnVariant& SalesReturnVariant();
const ReturnVariant& PurchaseReturnVariant();

}  // namespace tirvex
