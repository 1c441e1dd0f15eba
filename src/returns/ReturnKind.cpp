#include "returns/ReturnKind.h"

namespace tirvex {

const ReturnVariant& SalesReturnVariant() {
    static const ReturnVariant v = [] {
        ReturnVariant r;
        r.sales = true;
        r.formName = QStringLiteral("ReSalesFrm");
        r.header = QStringLiteral("ReSComp_in");
        r.lines = QStringLiteral("ReSComp_in_data");
        r.numbers = QStringLiteral("RSInvNo");
        r.parties = QStringLiteral("Customers");
        r.designCaption = QStringLiteral("مرتجع المبيعات");
        r.newCaption = QStringLiteral("ادخال مرتجع مبيعات جديد");
        r.partyCaption = QStringLiteral("العميل");
        r.numberCaption = QStringLiteral("مرتجع مبيعات رقم :");
        r.choosePartyText = QStringLiteral("من فضلك قم باختيار العميل");
        r.rightNew = QStringLiteral("CheckMS_1");
        r.rightEdit = QStringLiteral("CheckMS_2");
        r.rightDelete = QStringLiteral("CheckMS_3");
        r.userLinePrefix = QStringLiteral("تم اضافة مرتجع المبيعات بواسطة المستخدم : ");
        r.deleteQuestionPrefix = QStringLiteral("هل تريد حذف مرتجع المبيعات رقم ");
        r.deletedPrefix = QStringLiteral("تم حذف مرتجع المبيعات رقم ");
        r.goneText = QStringLiteral("مرتجع المبيعات هذا لم يعد محفوظاً، ابدأ مرتجعاً جديداً");
        r.partyGoneText = QStringLiteral("عميل هذا المرتجع لم يعد مسجلاً");
        r.searchForm = QStringLiteral("ReSalesSearchFrm");
        r.voucherNew = VoucherCaller::SalesReturnNew;
        r.voucherEdit = VoucherCaller::SalesReturnEdit;
        r.serialDocument = SerialDocument::SalesReturn;
        r.serialLink = QStringLiteral("ReSellid");
        r.keptStatus = 0;
        r.serialFaultText = kSerialNotSoldText;
        r.stockSign = 1;
        r.buyingValues = true;
        r.unitRule = WorkingSerials::UnitRule::NearestEven;
        return r;
    }();
    return v;
}

const ReturnVariant& PurchaseReturnVariant() {
    static const ReturnVariant v = [] {
        ReturnVariant r;
        r.sales = false;
        r.formName = QStringLiteral("RePurchaseFrm");
        r.header = QStringLiteral("ReComp_in");
        r.lines = QStringLiteral("ReComp_in_data");
        r.numbers = QStringLiteral("RPInvNo");
        r.parties = QStringLiteral("Company");
        r.designCaption = QStringLiteral("مرتجع المشتريات");
        r.newCaption = QStringLiteral("ادخال مرتجع مشتريات جديد");
        r.editCaptionPrefix = QStringLiteral("تعديل في مرتجع مشتريات رقم ");
        r.partyCaption = QStringLiteral("الشركة");
        r.numberCaption = QStringLiteral("مرتجع مشتريات رقم :");
        r.choosePartyText = QStringLiteral("من فضلك قم باختيار الشركة");
        r.rightNew = QStringLiteral("CheckMP_1");
        r.rightEdit = QStringLiteral("CheckMP_2");
        r.rightDelete = QStringLiteral("CheckMP_3");
        r.userLinePrefix = QStringLiteral("تم اضافة مرتجع المشتريات بواسطة المستخدم : ");
        r.deleteQuestionPrefix = QStringLiteral("هل تريد حذف مرتجع المشتريات رقم ");
        r.deletedPrefix = QStringLiteral("تم حذف مرتجع المشتريات رقم ");
        r.goneText = QStringLiteral("مرتجع المشتريات هذا لم يعد محفوظاً، ابدأ مرتجعاً جديداً");
        r.partyGoneText = QStringLiteral("مورد هذا المرتجع لم يعد مسجلاً");
        r.searchForm = QStringLiteral("RePurchaseSearchFrm");
        r.voucherNew = VoucherCaller::PurchaseReturnNew;
        r.voucherEdit = VoucherCaller::PurchaseReturnEdit;
        r.serialDocument = SerialDocument::PurchaseReturn;
        r.serialLink = QStringLiteral("ReBuyid");
        r.keptStatus = 1;
        r.serialFaultText = kSerialNotInStockText;
        r.stockSign = -1;
        r.buyingValues = false;
        r.unitRule = WorkingSerials::UnitRule::Floor;
        return r;
    }();
    return v;
}

}  // namespace tirvex
