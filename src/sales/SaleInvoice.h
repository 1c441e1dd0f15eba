#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "documents/InvoiceTotals.h"

namespace tirvex {

// The cells of one line of the sales grid FG, in its column order (headings in brackets).
enum SaleGridColumn : int {
    SaleColNo = 0,         // "م" running line number
    SaleColId = 1,         // "ID" Products.id
    SaleColName = 2,       // "الصنف"
    SaleColQty = 3,        // "الكمية"
    SaleColPrice = 4,      // "السعر"
    SaleColDiscount = 5,   // "الخصم"
    SaleColTotal = 6,      // "الإجمالي"
    SaleColBuying = 7,     // "سعر الشراء"
    SaleColSerialKey = 8,  // "Serial": the line's cmp_index in the working serial list
    SaleColService = 9,    // "ServicePro": 1 service item, 0 stock item
    SaleColVat = 10,       // "addtax": the line's VAT amount
};
inline constexpr int kSaleGridColumns = 11;

using SalePayKind = PayKind;

// One grid line as the form shows it, with the serials typed or picked for its units.
struct SaleLine {
    QStringList cells;    // kSaleGridColumns texts; a missing cell reads as empty
    QStringList serials;  // one entry per working serial row of the line; null or empty = none typed

    QString cell(int column) const { return column < cells.size() ? cells.at(column) : QString(); }
};

// The header boxes of the sales form as the save reads them. Amounts are the texts the form
// shows (formatted or plain); the store reads them as the numbers they show.
struct SaleHeader {
    QString customerName;      // text of CustNametxt
    qint64 customerId = 0;     // the form's SelectedPartyId
    QDate saleDate;            // DTPurchase
    QDate dueDate;             // DTCheck
    bool payed = false;        // PayedChk ("تم")
    SalePayKind payKind = SalePayKind::Cash;  // Paymenttxt
    QString creditDays = QStringLiteral("0");  // PPtxt, days
    QString total;             // caption of Totallbl
    bool rebatePercent = false;  // RebateChk
    QString rebate;            // Rebatetxt
    bool tributePercent = false;  // TributeChk
    QString tribute;           // Tributetxt
    QString vatAmount;         // Remtxt
    QString net;               // caption of TotalPricelbl
    QString buyingTotal;       // caption of TotalBuyinglbl
    bool pricesIncludeTax = false;  // PricesIncludeTax when the form loaded
};

// Everything one press of the save button stores.
struct SaleInvoice {
    SaleHeader header;
    std::vector<SaleLine> lines;  // grid rows 1 to the last, in grid order

    qint64 editId = 0;            // 0 a new invoice (DocEditMode 0); else the loaded invoice's id
    qint64 staffId = 0;           // CurrentStaffId: the rights and Employee_Name
    bool fromRepairCard = false;  // SaleFromMaint
    qint64 repairCardId = 0;      // CurrentMaintId

    bool isNew() const { return editId == 0; }
};

}  // namespace tirvex
