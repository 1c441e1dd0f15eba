/*
 * Holds the one table from which the main window builds its menus and button bar and by which it
 * decides whether a command may run. The rows are fixed apart from their openers: registerOpener
 * stores in a row the function that opens its form and announces the change through
 * menuOpenerSignals(), so the window can enable the entry. Until then a row that names a form
 * stays disabled. MainFrm reads rows through menuEntries() and findMenuEntry(), and takes from
 * barUnloadList() the names of the forms to close before a bar button's form opens.
 */
#include "mainwindow/MenuEntries.h"

#include "core/Platform.h"
#include "core/Rights.h"

namespace tirvex {

namespace {

// Short names that keep each table row on one line. The kind decides what MainFrm makes of a row:
// Item and Sep rows become entries of the menu named as their parent, and Btn rows become buttons
// on Picture1 or Picture2. A Btn row also makes runCommand close the open bar forms first, which
// an Item row does only when its last flag asks for it.
constexpr EntryKind Item = EntryKind::Item;
constexpr EntryKind Sep = EntryKind::Separator;
constexpr EntryKind Btn = EntryKind::Button;
// These choose the title passed to the rights check when a user is refused. Alt is used by MS21,
// MA30 and MA31; the other rows have Std.
constexpr RefusalTitle Std = RefusalTitle::Default;
constexpr RefusalTitle Alt = RefusalTitle::Alt;

// Built on the first call, so an opener can be registered before any window exists. Only this file
// gets the rows in changeable form. Their order is the order of the menu items. Names must be
// unique, since lookups stop at the first match, and a parent must be one of the menus or strips
// that MainFrm creates. The two numbers at the end of a button row are left edge and width in
// twips: ownerButton7 starts at 10080 and is 1695 wide, so it ends at 11775, inside the main
// window's design width of 11880. M215 gives 0, 0 there just to reach the flag behind them.
std::vector<MenuEntry>& table() {
    // clang-format off
    static std::vector<MenuEntry> entries = {
        {"M11", "M1", Item, "&المبيعات", "Check11", false, Std, "SellComputerFrm", ShowMode::Child, HandOff::None, AfterShow::HideStatusBar, false},
        {"M12", "M1", Item, "&استعلام عن المبيعات", "Check10", false, Std, "MainMenuFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M1F1", "M1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M16", "M1", Item, "&مرتجع المبيعات", "Check11", false, Std, "ReSalesFrm", ShowMode::Child, HandOff::NewSalesReturn, AfterShow::None, false},
        {"M17", "M1", Item, "&استعلام عن مرتجع المبيعات", "CheckMS", false, Std, "QReSalesFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M1F3", "M1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M13", "M1", Item, "&إحصائية شهرية لحجم المبيعات", "CheckEhsa", false, Std, "MonthlyReview", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M14", "M1", Item, "&قائمة بالأصناف المباعة", "CheckSoldCo", false, Std, "SoldComponentsFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M1F2", "M1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M15", "M1", Item, "الأصناف الأكثر رواجاً و الأصناف الراكدة", "CheckSoldCo", false, Std, "LastSoldFRm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M1F5", "M1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M110", "M1", Item, "&مخطط بياني للمبيعات في آخر ثلاث سنوات", "CheckEhsa", false, Std, "Last3Yearsfrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"M1F4", "M1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M18", "M1", Item, "&عرض أسعار", "CheckQ", false, Std, "QuFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M10", "M1", Item, "&دورة مبيعات صنف", "CheckEhsa", false, Std, "SalesCirclefrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M1F6", "M1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M19", "M1", Item, "&تتبع الرقم التسلسلي", "CheckEhsa", false, Std, "SerialTrakingfrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MB11", "MB1", Item, "&المشـــتريات", "Check1", false, Std, "CompinFrm", ShowMode::Child, HandOff::NewDocument, AfterShow::None, false},
        {"MBF1", "MB1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, true},
        {"MB2", "MB1", Item, "&استعلام عن المشتريــات", "Check0", false, Std, "ViewCompinFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MBF2", "MB1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MB4", "MB1", Item, "&مرتجع المشتريات", "CheckMP", false, Std, "RePurchaseFrm", ShowMode::Child, HandOff::NewDocument, AfterShow::None, false},
        {"MB5", "MB1", Item, "&استعلام عن مرتجع المشتريات", "CheckMP", false, Std, "QRePurchaseFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MBF3", "MB1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MB3", "MB1", Item, "&دورة مشتريات صنف", "CheckMove", false, Std, "LastBuyFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MS11", "MS1", Item, "&المخزون بصالة المبيعات", "Check5", false, Std, "ProductsFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MSF1", "MS1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MS12", "MS1", Item, "&المخزون بالمخازن", "Check5", false, Std, "SProductsFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MSF3", "MS1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MS15", "MS1", Item, "&أصناف تجاوزت حد الطلب", "CheckExpOl", false, Std, "OrderLimitFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"MSF4", "MS1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MS17", "MS1", Item, "&التحويلات المخزنيه", "Check5", false, Std, "OutStoreFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MS18", "MS1", Item, "&استعلام عن التحويلات المخزنيه", "Check5", false, Std, "QOutStoreFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MSF7", "MS1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MS21", "MS1", Item, "&دورة صنف", "Check5", false, Alt, "ProMoveFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"MT11", "MT1", Item, "&بطاقة الصيانة", "Check3", false, Std, "MaintFrm", ShowMode::Child, HandOff::NewRepairCard, AfterShow::None, false},
        {"MT12", "MT1", Item, "&استعلام عن بطاقات الصيانة", "Check2", false, Std, "ViewMaintFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA15", "MA1", Item, "&سند قبض", "CheckRece", false, Std, "ReceFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"MA151", "MA1", Item, "&استعلام عن سندات القبض", "CheckRece", false, Std, "QReceFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA151F", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA16", "MA1", Item, "&سند صرف", "CheckPay", false, Std, "PayFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"MA161", "MA1", Item, "&استعلام عن سندات الصرف", "CheckPay", false, Std, "QPayFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MAF6", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA22", "MA1", Item, "&رصيد أول المدة للصندوق", "Check7", false, Std, "BoxRasidFrm", ShowMode::Window, HandOff::None, AfterShow::None, false},
        {"MAF5", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA17", "MA1", Item, "&كشف حساب العملاء ( إجمالي - تفصيلي )", "Check7", false, Std, "CustMoveFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA18", "MA1", Item, "&كشف حساب الموردين ( إجمالي - تفصيلي )", "Check7", false, Std, "MWMoveFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA24", "MA1", Item, "&كشف حساب ( عميل ومورد ) في نفس الوقت", "Check7", false, Std, "CustMWMovefrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MAF8", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA19", "MA1", Item, "&كشف حساب الخزينة", "Check7", false, Std, "BoxMoveFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA20", "MA1", Item, "&كشف حساب المصروفات", "Check7", false, Std, "ExMoveFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA21", "MA1", Item, "&كشف حساب البنوك", "Check7", false, Std, "BankMoveFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MAF4", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA111", "MA1", Item, "&الحوافز والخصومات", "Check7", false, Std, "MasrofFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA11", "MA1", Item, "&مرتبات الموظفين", "Check7", false, Std, "PaymentsFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MAF1", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, true},
        {"MA13", "MA1", Item, "&المصروفات", "Check4", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, true},
        {"MAF2", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA14", "MA1", Item, "&الأرباح و الخسائر", "Check7", false, Std, "BudgetFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"MAF3", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA23", "MA1", Item, "&رأس المال", "Check7", false, Std, "CapitalFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"MAF7", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA12", "MA1", Item, "&حساب الشركاء", "Check7", false, Std, "AccountsysFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MAF9", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA25", "MA1", Item, "&إقرار ضريبة القيمة المضافة", "Check7", false, Std, "Taxfrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"MACF1", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA30", "MA1", Item, "&العائد على الإستثمار", "Check7", true, Alt, "ReOnInvFrm", ShowMode::Window, HandOff::None, AfterShow::None, false},
        {"MACF2", "MA1", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"MA31", "MA1", Item, "&تقدير الأرباح المستقبلية", "Check7", true, Alt, "FVfrm", ShowMode::Window, HandOff::None, AfterShow::None, false},
        {"M22", "M2", Item, "&المجموعات", "Check8", false, Std, "GroupFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false},
        {"M21", "M2", Item, "&الأصناف", "Check5", false, Std, "ProductsFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M23", "M2", Item, "&المــوردين", "Check9", false, Std, "InsuranceFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M24", "M2", Item, "&المستخدمين والموظفين", "Check6", false, Std, "StaffFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M213", "M2", Item, "&بلد المنشأ", "Check8", false, Std, "ManufFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M214", "M2", Item, "&المصروفات", "CheckMas", false, Std, "MasFrm", ShowMode::Modal, HandOff::NoPicker, AfterShow::None, false},
        {"M2141", "M2", Item, "&البنوك", "CheckBank", false, Std, "BanksFrm", ShowMode::Modal, HandOff::NoPicker, AfterShow::None, false},
        {"M215", "M2", Item, "&الأنظمة و العروض", "Check8", false, Std, "ComputerSysFrm", ShowMode::Child, HandOff::None, AfterShow::None, true, 0, 0, true},
        {"M216", "M2", Item, "&المخازن", "Check5", false, Std, "StoresFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M2F1", "M2", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M26", "M2", Item, "&احتياطي البيانات", "Check8", false, Std, "SetupFrm", ShowMode::Child, HandOff::BackupPage, AfterShow::None, false},
        {"M2F2", "M2", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M28", "M2", Item, "&شعار الشركة", "Check8", false, Std, "SetupFrm", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M2F4", "M2", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M210", "M2", Item, "&اعداد رسالة التنبيه", "Check8", false, Std, "SettingMsgFrm", ShowMode::Window, HandOff::None, AfterShow::None, false},
        {"M2F3", "M2", Sep, "", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M29", "M2", Item, "&شريط الأعمال", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M31", "M3", Item, "&مساعدة", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M34", "M3", Item, "&الدعم الفني", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M32", "M3", Item, "&عن البرنامج", "", false, Std, "SetupFrm", ShowMode::Child, HandOff::InfoPage, AfterShow::None, false},
        {"M35", "M3", Item, "&موقع الشركة", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},
        {"M33", "M3", Item, "&خــروج", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false},

        // The two-row button bar; its buttons close the forms of barUnloadList() before they open theirs.
        {"ownerButton7", "Picture1", Btn, "المبيعات", "Check11", false, Std, "SellComputerFrm", ShowMode::Child, HandOff::None, AfterShow::HideStatusBar, false, 10080, 1695},
        {"ownerButton6", "Picture1", Btn, "استعلام عن المبيعات", "Check10", false, Std, "MainMenuFrm", ShowMode::Child, HandOff::None, AfterShow::None, false, 8520, 1455},
        {"ownerButton3", "Picture1", Btn, "المشتريات", "Check1", false, Std, "CompinFrm", ShowMode::Child, HandOff::NewDocument, AfterShow::None, false, 6960, 1215},
        {"ownerButton1", "Picture1", Btn, "المخــزون", "Check5", false, Std, "ProductsFrm", ShowMode::Child, HandOff::None, AfterShow::None, false, 5280, 1455},
        {"ownerButton2", "Picture1", Btn, "سند قبض", "Check7", false, Std, "ReceFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false, 3960, 1335},
        {"ownerButton4", "Picture1", Btn, "سند صرف", "Check7", false, Std, "PayFrm", ShowMode::Modal, HandOff::None, AfterShow::None, false, 2520, 1335},
        {"ownerButton10", "Picture1", Btn, "خروج مستخدم", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false, 840, 1575},
        {"ownerButton8", "Picture1", Btn, "<<<", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false, 120, 495},
        {"ownerButton5", "Picture2", Btn, "قائمة بالمنتجات المباعة", "Check11", false, Std, "SoldComponentsFrm", ShowMode::Child, HandOff::None, AfterShow::None, false, 8520, 2175},
        {"ownerButton12", "Picture2", Btn, "إحصائية شهرية للمبيعات", "Check11", false, Std, "MonthlyReview", ShowMode::Child, HandOff::None, AfterShow::None, false, 5280, 2295},
        {"ownerButton13", "Picture2", Btn, "المـوردين", "Check9", false, Std, "InsuranceFrm", ShowMode::Child, HandOff::None, AfterShow::None, false, 3360, 1455},
        {"ownerButton11", "Picture2", Btn, "خدمات", "Check8", false, Std, "SetupFrm", ShowMode::Child, HandOff::None, AfterShow::None, false, 1680, 1095},
        {"ownerButton16", "Picture2", Btn, ">>>", "", false, Std, "", ShowMode::Child, HandOff::None, AfterShow::None, false, 120, 495},
    };
    // clang-format on
    return entries;
}

}  // namespace

// Turns the row's choice into the text that runCommand passes to CheckRight. Any value other than
// Alt gives the default title. The title plays no part for a row with an empty right, nor when an
// admin-only row such as MA30 is refused because the user is no administrator: runCommand returns
// before it asks for the title.
QString MenuEntry::refusalTitle() const {
    return title == RefusalTitle::Alt ? kAltRightsTitle : kDefaultTitle;
}

// A read-only view of the live table, not a copy: an opener registered later is visible through a
// reference taken earlier. Callers walk it from front to back, and both the menu builder and the
// button builder go through all rows and skip those that belong to the other.
const std::vector<MenuEntry>& menuEntries() { return table(); }

// Returns the row with exactly this name, upper and lower case included, or null when there is
// none, so callers must test the result. The pointer leads into the table itself and stays usable
// because the number of rows does not change after the table is built; adding or removing rows at
// run time would leave such pointers, and the row references used by runCommand, dangling.
const MenuEntry* findMenuEntry(const QString& name) {
    // A plain walk is enough for a table of this size, which is searched on clicks and
    // registrations.
    for (const MenuEntry& e : table())
        if (e.name == name) return &e;
    return nullptr;
}

// Connects a form's module with one entry. Openers belong to entries, not to forms: ProductsFrm is
// named by MS11, M21 and ownerButton1, and registering MS11 leaves the other two disabled until
// they get their own call. It may run before or after the main window is built, because the
// builders read the table and later changes reach refreshEntry by signal. A second call for the
// same entry replaces the first opener, and an empty function disables the entry again. For a row
// without a form the opener has no effect, since MainFrm then looks only at its built-in commands.
void registerOpener(const QString& entryName, std::function<void()> opener) {
    for (MenuEntry& e : table()) {
        if (e.name != entryName) continue;
        // The opener has to be in the row before the signal goes out: a directly connected
        // receiver runs inside the emit and reads the row again to work out the enabled state.
        // Emitting first would leave the entry disabled.
        e.opener = std::move(opener);
        emit menuOpenerSignals().openerChanged(entryName);
        // Names are unique, so the search ends here. A name that is not in the table falls out of
        // the loop with nothing stored and no signal sent, so a misspelt name shows only as an
        // entry that stays disabled.
        return;
    }
}

// Names of the forms that make way when a bar button, or a menu row flagged for it, opens its own.
// unloadBarForms compares them with the object names of the open windows, so the spelling must
// match to the letter, as in LastSoldFRm. A form left out stays open: QuFrm and OutStoreFrm are
// not listed and survive a click on the bar. A listed form is closed even when the button is about
// to open that same form, so ownerButton1 replaces an open ProductsFrm with a new one. Log-off
// does not use this list; it closes the business forms by its own call.
const QStringList& barUnloadList() {
    // The order here is the order in which open forms are handed over for closing. A name that
    // matches no open window adds nothing, so the list may name forms that are not open or that no
    // menu row opens.
    static const QStringList list = {
        QStringLiteral("SellComputerFrm"), QStringLiteral("MainMenuFrm"),    QStringLiteral("ProductsFrm"),
        QStringLiteral("CompinFrm"),       QStringLiteral("ViewCompinFrm"),  QStringLiteral("MaintFrm"),
        QStringLiteral("ViewMaintFrm"),    QStringLiteral("PaymentsFrm"),    QStringLiteral("StaffFrm"),
        QStringLiteral("SetupFrm"),        QStringLiteral("InsuranceFrm"),   QStringLiteral("AccountsysFrm"),
        QStringLiteral("ManufFrm"),        QStringLiteral("SoldComponentsFrm"), QStringLiteral("MonthlyReview"),
        QStringLiteral("ChecksFrm"),       QStringLiteral("MasFrm"),         QStringLiteral("MasrofFrm"),
        QStringLiteral("LastSoldFRm"),     QStringLiteral("ExactFrm"),       QStringLiteral("CustMoveFrm"),
        QStringLiteral("MWMoveFrm"),       QStringLiteral("BoxMoveFrm"),     QStringLiteral("QReceFrm"),
        QStringLiteral("QPayFrm"),         QStringLiteral("LastBuyFrm"),     QStringLiteral("ExMoveFrm"),
        QStringLiteral("ComputerSysFrm"),  QStringLiteral("ReSalesFrm"),     QStringLiteral("RePurchaseFrm"),
        QStringLiteral("QReSalesFrm"),     QStringLiteral("QRePurchaseFrm"), QStringLiteral("BankMoveFrm"),
    };
    return list;
}

// Gives registerOpener and the main window the same sender object, so neither needs to know the
// other. The object is created on first use by whichever side comes first and lives until the
// program ends. A signal sent before the main window has connected is lost to it, which does no
// harm because the window reads the table when it builds its entries. The signal carries only the
// entry's name; a receiver has to look up the row for the new state.
MenuOpenerSignals& menuOpenerSignals() {
    // Must remain one shared object: a connection made on one instance would not hear a signal
    // emitted by another.
    static MenuOpenerSignals signalsObject;
    return signalsObject;
}

}  // namespace tirvex
