/*
 * Describes the two kinds of return as two constant ReturnVariant values, which the store and the
 * printout read instead of branching on table names and texts of their own. Each accessor fills
 * its value on the first call, with nameKind supplying the captions and rights that differ only by
 * a name, and hands out the same object from then on. Several fields depend on each other: the
 * kept status, the serial document, the stock sign and the unit rule must all describe the same
 * direction of goods.
 */
#include "returns/ReturnKind.h"

namespace tirvex {

namespace {

// The texts and rights both kinds word the same way around their own name: `name` as the captions
// call it ("مرتجع المبيعات"), `shortName` as the number line does ("مرتجع مبيعات").
void nameKind(ReturnVariant& r, const QString& name, const QString& shortName, const QString& rights) {
    r.designCaption = name;
    r.newCaption = QStringLiteral("ادخال ") + shortName + QStringLiteral(" جديد");
    r.numberCaption = shortName + QStringLiteral(" رقم :");
    // The suffix tells the action apart: "CheckMS" gives CheckMS_1 for a new return, CheckMS_2 for
    // an edit and CheckMS_3 for a delete.
    r.rightNew = rights + QStringLiteral("_1");
    r.rightEdit = rights + QStringLiteral("_2");
    r.rightDelete = rights + QStringLiteral("_3");
    r.userLinePrefix = QStringLiteral("تم اضافة ") + name + QStringLiteral(" بواسطة المستخدم : ");
    r.deleteQuestionPrefix = QStringLiteral("هل تريد حذف ") + name + QStringLiteral(" رقم ");
    r.deletedPrefix = QStringLiteral("تم حذف ") + name + QStringLiteral(" رقم ");
    r.goneText = name + QStringLiteral(" هذا لم يعد محفوظاً، ابدأ مرتجعاً جديداً");
}

}  // namespace

const ReturnVariant& SalesReturnVariant() {
    // The value lives until the program ends, so code may keep the reference; the fill step of
    // ReturnReport does so after that function has returned.
    static const ReturnVariant v = [] {
        ReturnVariant r;
        nameKind(r, QStringLiteral("مرتجع المبيعات"), QStringLiteral("مرتجع مبيعات"), QStringLiteral("CheckMS"));
        r.sales = true;
        r.formName = QStringLiteral("ReSalesFrm");
        r.header = QStringLiteral("ReSComp_in");
        r.lines = QStringLiteral("ReSComp_in_data");
        r.numbers = QStringLiteral("RSInvNo");
        r.parties = QStringLiteral("Customers");
        r.partyCaption = QStringLiteral("العميل");
        r.choosePartyText = QStringLiteral("من فضلك قم باختيار العميل");
        r.searchForm = QStringLiteral("ReSalesSearchFrm");
        r.voucherNew = VoucherCaller::SalesReturnNew;
        r.voucherEdit = VoucherCaller::SalesReturnEdit;
        r.serialDocument = SerialDocument::SalesReturn;
        r.serialLink = QStringLiteral("ReSellid");
        // Status 0 makes releasedStatus() 1, and ReturnStore::serialKind() reads this field to
        // recognise a sales return, so it must agree with serialDocument above.
        r.keptStatus = 0;
        r.serialFaultText = kSerialNotSoldText;
        r.stockSign = 1;
        // Adds Buying_Price to the header and line columns that the store writes and reads.
        r.buyingValues = true;
        r.unitRule = WorkingSerials::unitRuleFor(SerialDocument::SalesReturn);
        return r;
    }();
    return v;
}

const ReturnVariant& PurchaseReturnVariant() {
    static const ReturnVariant v = [] {
        ReturnVariant r;
        nameKind(r, QStringLiteral("مرتجع المشتريات"), QStringLiteral("مرتجع مشتريات"), QStringLiteral("CheckMP"));
        r.sales = false;
        r.formName = QStringLiteral("RePurchaseFrm");
        r.header = QStringLiteral("ReComp_in");
        r.lines = QStringLiteral("ReComp_in_data");
        r.numbers = QStringLiteral("RPInvNo");
        r.parties = QStringLiteral("Company");
        r.editCaptionPrefix = QStringLiteral("تعديل في مرتجع مشتريات رقم ");
        r.partyCaption = QStringLiteral("الشركة");
        r.choosePartyText = QStringLiteral("من فضلك قم باختيار الشركة");
        r.searchForm = QStringLiteral("RePurchaseSearchFrm");
        r.voucherNew = VoucherCaller::PurchaseReturnNew;
        r.voucherEdit = VoucherCaller::PurchaseReturnEdit;
        r.serialDocument = SerialDocument::PurchaseReturn;
        r.serialLink = QStringLiteral("ReBuyid");
        // The opposite of the sales return: units are kept at 1 and released to 0, and
        // serialKind() answers PurchaseReturn for a status other than 0.
        r.keptStatus = 1;
        r.serialFaultText = kSerialNotInStockText;
        // A return of 3 pieces moves the hall by -1 x 3 = -3; taking that return back moves it by
        // +3.
        r.stockSign = -1;
        r.buyingValues = false;
        r.unitRule = WorkingSerials::unitRuleFor(SerialDocument::PurchaseReturn);
        return r;
    }();
    return v;
}

}  // namespace tirvex
