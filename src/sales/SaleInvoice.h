#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/Currency.h"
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

// One invoice line as values: what the form read from a grid row once, or what the store read back.
// An amount that was no finite number in the currency range is out of range (Currency) or not a
// number (double), and the save refuses it.
struct SaleLine {
    qint64 productId = 0;  // "ID"
    QString product;       // "الصنف"
    double quantity = 0;   // "الكمية": quantities may hold parts of a unit
    Currency price;        // "السعر": the unit price
    Currency discount;     // "الخصم": per unit; the line loses discount x quantity
    Currency total;        // "الإجمالي"
    Currency buying;       // "سعر الشراء": the line's buying value
    int serialKey = 0;     // "Serial": the line's group in the working serial list
    bool service = false;  // "ServicePro": a service line moves no stock
    double vat = 0;        // "addtax": the line's VAT, which the line maths do not round to cents
    QStringList serials;   // one entry per working serial row of the line; null or empty = none typed
};

// The header of a sales invoice as values: what the form read from its boxes once, or what the
// store read back.
struct SaleHeader {
    QString customerName;      // text of CustNametxt
    qint64 customerId = 0;     // the form's SelectedPartyId
    QDate saleDate;            // DTPurchase
    QDate dueDate;             // DTCheck
    bool payed = false;        // PayedChk ("تم")
    SalePayKind payKind = SalePayKind::Cash;  // Paymenttxt
    qint64 creditDays = 0;     // PPtxt, days
    Currency total;            // Totallbl: the gross
    bool rebatePercent = false;  // RebateChk
    double rebate = 0;         // Rebatetxt: a percentage or an amount, as typed
    bool tributePercent = false;  // TributeChk
    double tribute = 0;        // Tributetxt: a rate or an amount, as typed
    Currency vatAmount;        // Remtxt
    Currency net;              // TotalPricelbl
    Currency buyingTotal;      // TotalBuyinglbl
    bool pricesIncludeTax = false;  // PricesIncludeTax when the form loaded
};

// Everything one press of the save button stores.
struct SaleInvoice {
    SaleHeader header;
    std::vector<SaleLine> lines;  // grid rows 1 to the last, in grid order
    // The serials a transfer file gave that still stand as it gave them: taken as stored (DocumentUnits).
    QStringList storedSerials;

    qint64 editId = 0;            // 0 a new invoice (DocEditMode 0); else the loaded invoice's id
    qint64 staffId = 0;           // CurrentStaffId: the rights and Employee_Name
    bool fromRepairCard = false;  // SaleFromMaint
    qint64 repairCardId = 0;      // CurrentMaintId
    bool fromOtherShop = false;   // read from another shop's file: that shop's supply, never signed here

    bool isNew() const { return editId == 0; }
};

}  // namespace tirvex
