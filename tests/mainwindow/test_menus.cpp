#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "WholeWords.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/WholeCaptions.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const char* const kStd = "Tirvana - Tirvex";
// The refusal title of MS21, MA30 and MA31; the other rows of the table carry kStd.
const char* const kAlt = "Quellora - Dravik";
// Expected word for word at a refusal, whichever of the two titles goes with it.
const QString kRefusal = QStringLiteral("عفواً ليس لديك صلاحية");

// The menus as the shop's users know them: item, menu, caption (nullptr: separator), right,
// administrator test, refusal title, form, how it shows, hand-off value, hides the status bar, hidden.
struct Expected {
    // The objectName of the action, and also the name that runEntry and registerOpener take.
    const char* name;
    // The objectName of the top menu it belongs to; menuTree picks the rows of each menu by it.
    const char* menu;
    // Written with "&" before the key letter. The text shown may place its mark elsewhere, so the
    // two are compared through shownWithKey and markedWithKey.
    const char* caption;
    // The rights column that must hold 1; empty when the entry asks for no right.
    const char* right;
    // When true, the user must be an administrator as well as hold the right; one who is not gets
    // no message at all.
    bool admin;
    const char* title;
    // Empty for separators and for entries that open no form. MA13 has a right but no form, which
    // is why entriesWithoutTheirFormAreDisabled looks at both fields.
    const char* form;
    // "child" is a window inside the work area, "modal" blocks the program until it is closed,
    // "window" stands on its own; empty where there is no form.
    const char* mode;
    // Session field and value that the command sets before the form loads, compared as plain text
    // in command(). The -1 of SetupForBackup stands for true.
    const char* handOff;
    // True for M11 alone.
    bool hidesStatusBar;
    // Present in the tree but not visible: MBF1, MAF1, MA13 and M215.
    bool hidden;
};

// clang-format off
const Expected kExpected[] = {
    {"M11", "M1", "&المبيعات", "Check11", false, kStd, "SellComputerFrm", "child", "", true, false},
    {"M12", "M1", "&استعلام عن المبيعات", "Check10", false, kStd, "MainMenuFrm", "child", "", false, false},
    {"M1F1", "M1", nullptr, "", false, kStd, "", "", "", false, false},
    {"M16", "M1", "&مرتجع المبيعات", "Check11", false, kStd, "ReSalesFrm", "child", "ReSalesEditMode=0", false, false},
    {"M17", "M1", "&استعلام عن مرتجع المبيعات", "CheckMS", false, kStd, "QReSalesFrm", "child", "", false, false},
    {"M1F3", "M1", nullptr, "", false, kStd, "", "", "", false, false},
    {"M13", "M1", "&إحصائية شهرية لحجم المبيعات", "CheckEhsa", false, kStd, "MonthlyReview", "child", "", false, false},
    {"M14", "M1", "&قائمة بالأصناف المباعة", "CheckSoldCo", false, kStd, "SoldComponentsFrm", "child", "", false, false},
    {"M1F2", "M1", nullptr, "", false, kStd, "", "", "", false, false},
    {"M15", "M1", "الأصناف الأكثر رواجاً و الأصناف الراكدة", "CheckSoldCo", false, kStd, "LastSoldFRm", "child", "", false, false},
    {"M1F5", "M1", nullptr, "", false, kStd, "", "", "", false, false},
    {"M110", "M1", "&مخطط بياني للمبيعات في آخر ثلاث سنوات", "CheckEhsa", false, kStd, "Last3Yearsfrm", "modal", "", false, false},
    {"M1F4", "M1", nullptr, "", false, kStd, "", "", "", false, false},
    {"M18", "M1", "&عرض أسعار", "CheckQ", false, kStd, "QuFrm", "child", "", false, false},
    {"M10", "M1", "&دورة مبيعات صنف", "CheckEhsa", false, kStd, "SalesCirclefrm", "child", "", false, false},
    {"M1F6", "M1", nullptr, "", false, kStd, "", "", "", false, false},
    {"M19", "M1", "&تتبع الرقم التسلسلي", "CheckEhsa", false, kStd, "SerialTrakingfrm", "child", "", false, false},
    {"MB11", "MB1", "&المشـــتريات", "Check1", false, kStd, "CompinFrm", "child", "DocEditMode=0", false, false},
    {"MBF1", "MB1", nullptr, "", false, kStd, "", "", "", false, true},
    {"MB2", "MB1", "&استعلام عن المشتريــات", "Check0", false, kStd, "ViewCompinFrm", "child", "", false, false},
    {"MBF2", "MB1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MB4", "MB1", "&مرتجع المشتريات", "CheckMP", false, kStd, "RePurchaseFrm", "child", "DocEditMode=0", false, false},
    {"MB5", "MB1", "&استعلام عن مرتجع المشتريات", "CheckMP", false, kStd, "QRePurchaseFrm", "child", "", false, false},
    {"MBF3", "MB1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MB3", "MB1", "&دورة مشتريات صنف", "CheckMove", false, kStd, "LastBuyFrm", "child", "", false, false},
    {"MS11", "MS1", "&المخزون بصالة المبيعات", "Check5", false, kStd, "ProductsFrm", "child", "", false, false},
    {"MSF1", "MS1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MS12", "MS1", "&المخزون بالمخازن", "Check5", false, kStd, "SProductsFrm", "child", "", false, false},
    {"MSF3", "MS1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MS15", "MS1", "&أصناف تجاوزت حد الطلب", "CheckExpOl", false, kStd, "OrderLimitFrm", "modal", "", false, false},
    {"MSF4", "MS1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MS17", "MS1", "&التحويلات المخزنيه", "Check5", false, kStd, "OutStoreFrm", "child", "", false, false},
    {"MS18", "MS1", "&استعلام عن التحويلات المخزنيه", "Check5", false, kStd, "QOutStoreFrm", "child", "", false, false},
    {"MSF7", "MS1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MS21", "MS1", "&دورة صنف", "Check5", false, kAlt, "ProMoveFrm", "modal", "", false, false},
    {"MT11", "MT1", "&بطاقة الصيانة", "Check3", false, kStd, "MaintFrm", "child", "MaintEditMode=0", false, false},
    {"MT12", "MT1", "&استعلام عن بطاقات الصيانة", "Check2", false, kStd, "ViewMaintFrm", "child", "", false, false},
    {"MA15", "MA1", "&سند قبض", "CheckRece", false, kStd, "ReceFrm", "modal", "", false, false},
    {"MA151", "MA1", "&استعلام عن سندات القبض", "CheckRece", false, kStd, "QReceFrm", "child", "", false, false},
    {"MA151F", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA16", "MA1", "&سند صرف", "CheckPay", false, kStd, "PayFrm", "modal", "", false, false},
    {"MA161", "MA1", "&استعلام عن سندات الصرف", "CheckPay", false, kStd, "QPayFrm", "child", "", false, false},
    {"MAF6", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA22", "MA1", "&رصيد أول المدة للصندوق", "Check7", false, kStd, "BoxRasidFrm", "window", "", false, false},
    {"MAF5", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA17", "MA1", "&كشف حساب العملاء ( إجمالي - تفصيلي )", "Check7", false, kStd, "CustMoveFrm", "child", "", false, false},
    {"MA18", "MA1", "&كشف حساب الموردين ( إجمالي - تفصيلي )", "Check7", false, kStd, "MWMoveFrm", "child", "", false, false},
    {"MA24", "MA1", "&كشف حساب ( عميل ومورد ) في نفس الوقت", "Check7", false, kStd, "CustMWMovefrm", "child", "", false, false},
    {"MAF8", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA19", "MA1", "&كشف حساب الخزينة", "Check7", false, kStd, "BoxMoveFrm", "child", "", false, false},
    {"MA20", "MA1", "&كشف حساب المصروفات", "Check7", false, kStd, "ExMoveFrm", "child", "", false, false},
    {"MA21", "MA1", "&كشف حساب البنوك", "Check7", false, kStd, "BankMoveFrm", "child", "", false, false},
    {"MAF4", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA111", "MA1", "&الحوافز والخصومات", "Check7", false, kStd, "MasrofFrm", "child", "", false, false},
    {"MA11", "MA1", "&مرتبات الموظفين", "Check7", false, kStd, "PaymentsFrm", "child", "", false, false},
    {"MAF1", "MA1", nullptr, "", false, kStd, "", "", "", false, true},
    {"MA13", "MA1", "&المصروفات", "Check4", false, kStd, "", "", "", false, true},
    {"MAF2", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA14", "MA1", "&الأرباح و الخسائر", "Check7", false, kStd, "BudgetFrm", "modal", "", false, false},
    {"MAF3", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA23", "MA1", "&رأس المال", "Check7", false, kStd, "CapitalFrm", "modal", "", false, false},
    {"MAF7", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA12", "MA1", "&حساب الشركاء", "Check7", false, kStd, "AccountsysFrm", "child", "", false, false},
    {"MAF9", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA25", "MA1", "&إقرار ضريبة القيمة المضافة", "Check7", false, kStd, "Taxfrm", "modal", "", false, false},
    {"MACF1", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA30", "MA1", "&العائد على الإستثمار", "Check7", true, kAlt, "ReOnInvFrm", "window", "", false, false},
    {"MACF2", "MA1", nullptr, "", false, kStd, "", "", "", false, false},
    {"MA31", "MA1", "&تقدير الأرباح المستقبلية", "Check7", true, kAlt, "FVfrm", "window", "", false, false},
    {"M22", "M2", "&المجموعات", "Check8", false, kStd, "GroupFrm", "modal", "", false, false},
    {"M21", "M2", "&الأصناف", "Check5", false, kStd, "ProductsFrm", "child", "", false, false},
    {"M23", "M2", "&المــوردين", "Check9", false, kStd, "InsuranceFrm", "child", "", false, false},
    {"M24", "M2", "&المستخدمين والموظفين", "Check6", false, kStd, "StaffFrm", "child", "", false, false},
    {"M213", "M2", "&بلد المنشأ", "Check8", false, kStd, "ManufFrm", "child", "", false, false},
    {"M214", "M2", "&المصروفات", "CheckMas", false, kStd, "MasFrm", "modal", "", false, false},
    {"M2141", "M2", "&البنوك", "CheckBank", false, kStd, "BanksFrm", "modal", "", false, false},
    {"M215", "M2", "&الأنظمة و العروض", "Check8", false, kStd, "ComputerSysFrm", "child", "", false, true},
    {"M216", "M2", "&المخازن", "Check5", false, kStd, "StoresFrm", "child", "", false, false},
    {"M2F1", "M2", nullptr, "", false, kStd, "", "", "", false, false},
    {"M26", "M2", "&احتياطي البيانات", "Check8", false, kStd, "SetupFrm", "child", "SetupForBackup=-1", false, false},
    {"M2F2", "M2", nullptr, "", false, kStd, "", "", "", false, false},
    {"M28", "M2", "&شعار الشركة", "Check8", false, kStd, "SetupFrm", "child", "", false, false},
    {"M2F4", "M2", nullptr, "", false, kStd, "", "", "", false, false},
    {"M210", "M2", "&اعداد رسالة التنبيه", "Check8", false, kStd, "SettingMsgFrm", "window", "", false, false},
    {"M2F3", "M2", nullptr, "", false, kStd, "", "", "", false, false},
    {"M29", "M2", "&شريط الأعمال", "", false, kStd, "", "", "", false, false},
    {"M31", "M3", "&مساعدة", "", false, kStd, "", "", "", false, false},
    {"M34", "M3", "&الدعم الفني", "", false, kStd, "", "", "", false, false},
    {"M32", "M3", "&عن البرنامج", "", false, kStd, "SetupFrm", "child", "SetupForBackup=0", false, false},
    {"M35", "M3", "&موقع الشركة", "", false, kStd, "", "", "", false, false},
    {"M33", "M3", "&خــروج", "", false, kStd, "", "", "", false, false},
};
// clang-format on

const char* const kTopMenus[][2] = {
    {"M1", "&المبيعـــــــــات"}, {"MB1", "&المشتـريــــات"}, {"MS1", "&المخزن"}, {"MT1", "&الصيانة"},
    {"MA1", "&الحسابات"},        {"M2", "&إعدادات"},        {"M3", "&تعليمات"},
};

// A caption as a person meets it: the letters it shows and the key that picks it.
QString shownWithKey(const QString& shown) {
    // Letters and key are joined into one string, so a single comparison covers both. For text
    // from the menu itself the key comes from captionKey, since its mark may not stand where the
    // table has it.
    return withoutMarks(shown) + u'|' + captionKey(shown).toString();
}
// The same form for a caption from the table: "&Open" would give "Open|Alt+O".
QString markedWithKey(const QString& marked) {
    return withoutMarks(marked) + u'|' + QKeySequence::mnemonic(marked).toString();
}


// Looks an entry up by its name and returns a pointer into the static table, or null for an
// unknown name.
const Expected* expectedEntry(const QString& name) {
    for (const Expected& e : kExpected)
        if (name == QLatin1String(e.name)) return &e;
    return nullptr;
}

// A copy of the session values that commands pass to forms, taken so that the state before, during
// and after a command can be compared.
struct HandOffs {
    int docEditMode;
    int reSalesEditMode;
    int maintEditMode;
    bool setupForBackup;
};

// The values are filled in by position, so their order here must follow the order of the struct.
HandOffs currentHandOffs() {
    const Session& s = session();
    return {s.DocEditMode, s.ReSalesEditMode, s.MaintEditMode, s.SetupForBackup};
}

// Stands in for a business form that is not part of the program yet.
class DummyForm : public QWidget, public FormBase {
public:
    // The name stays the same whichever form name it is registered for, so a test can look for
    // this one type after any command.
    DummyForm() {
        setObjectName(QStringLiteral("DummyForm"));
        resize(200, 120);
    }
    // Keeps the values as they are at load time: a command that set them after opening the form
    // would fail the comparison.
    void Form_Load() override {
        ++loads;
        atLoad = currentHandOffs();
    }
    // Static, so that the count and the values can still be read after a modal form has been
    // unloaded.
    static inline int loads = 0;
    static inline HandOffs atLoad{};
};

}  // namespace

// Each test row starts with a shown main window, no openers and nobody logged in by the program
// itself.
class TestMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    MainFrm* main = nullptr;

    // Finds a menu action by objectName and gives null when there is none, so tests that loop over
    // names check the result first.
    QAction* action(const char* name) {
        QAction* a = main->findChild<QAction*>(QLatin1String(name));
        return a;
    }
    // Gives each entry with a form an empty opener, which disables it. Openers outlive the main
    // window and would otherwise carry over from one row to the next.
    void clearOpeners() {
        for (const MenuEntry& e : menuEntries())
            if (!e.form.isEmpty()) registerOpener(e.name, {});
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        // Cleared before the window is made, so the menu starts with its form entries disabled.
        clearOpeners();
        DummyForm::loads = 0;
        main = &forms().form<MainFrm>();
        main->show();
        // Visibility and key tests depend on the window really being on screen.
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    // The openers and the forms go while the platform and the folder still exist; main is cleared
    // because unloading leaves it pointing at nothing.
    void cleanup() {
        clearOpeners();
        unloadAllForms();
        main = nullptr;
        platform.reset();
        folder.reset();
    }

    // Records the window as it looks after loading, before a login changes the strip, the status
    // texts and the timers.
    void windowLayout() {
        QCOMPARE(main->windowTitle(), QStringLiteral("Morvello - PLKZ+ ver. X24"));
        QCOMPARE(main->layoutDirection(), Qt::RightToLeft);
        QVERIFY(main->windowState().testFlag(Qt::WindowMaximized));
        auto* toolbar = main->findChild<QToolBar*>(QStringLiteral("Toolbar"));
        QVERIFY(toolbar);
        QVERIFY(toolbar->isVisible());
        QCOMPARE(main->toolBarArea(toolbar), Qt::TopToolBarArea);
        // Both button rows start out hidden, while the ticker strip is shown.
        QVERIFY(!main->findChild<QWidget*>(QStringLiteral("Picture1"))->isVisible());
        QVERIFY(!main->findChild<QWidget*>(QStringLiteral("Picture2"))->isVisible());
        QVERIFY(main->findChild<QWidget*>(QStringLiteral("picAdvisory"))->isVisible());
        QVERIFY(main->statusBar()->isVisible());
        QCOMPARE(main->statusBar()->objectName(), QStringLiteral("StatusBar1"));
        const QStringList texts = {QString(), QStringLiteral("User Name:"), QStringLiteral("none"), QString(),
                                   QString(), QStringLiteral("Today:")};
        // Panels are counted from 1 and the list from 0, so texts[2], "none", belongs to panel 3,
        // where the user's name appears after a login.
        for (int i = 0; i < texts.size(); ++i) QCOMPARE(main->statusPanel(i + 1)->text(), texts[i]);
        for (int i = 1; i <= 12; ++i) QVERIFY2(main->statusPanel(i)->isVisible(), qPrintable(QString::number(i)));
        // The contents of panels 7 and 8 are not fixed, so it is enough that they are filled.
        QVERIFY(!main->statusPanel(7)->text().isEmpty());
        QVERIFY(!main->statusPanel(8)->text().isEmpty());
        // Loading sets the intervals but leaves all four timers stopped.
        for (QTimer* t : {&main->Timer1, &main->Timer2, &main->Timer3, &main->Timer5}) QVERIFY(!t->isActive());
        QCOMPARE(main->Timer1.interval(), 50000);
        QCOMPARE(main->Timer2.interval(), 1000);
        QCOMPARE(main->Timer3.interval(), 65000);
        QCOMPARE(main->Timer5.interval(), 65000);
    }

    // Compares the whole tree with the table, top menu by top menu, including order, separators
    // and hidden items.
    void menuTree() {
        const QList<QAction*> bar = main->menuBar()->actions();
        QCOMPARE(bar.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(bar[i]->objectName(), QLatin1String(kTopMenus[i][0]));
            QCOMPARE(shownWithKey(bar[i]->text()), markedWithKey(QString::fromUtf8(kTopMenus[i][1])));
            QVERIFY(bar[i]->isVisible());
            QVERIFY(bar[i]->isEnabled());
            QVERIFY(bar[i]->menu());
            // Each item becomes one string; the separator MBF1, for instance, becomes
            // "MBF1|-|hidden". Comparing the two lists also catches an extra, missing or misplaced
            // item.
            QStringList want, got;
            for (const Expected& e : kExpected) {
                // Skips rows of other menus but keeps the table's order, which is therefore the
                // order the menu must have.
                if (QLatin1String(e.menu) != QLatin1String(kTopMenus[i][0])) continue;
                want << QStringLiteral("%1|%2|%3").arg(QLatin1String(e.name),
                                                       e.caption ? markedWithKey(QString::fromUtf8(e.caption)) : QStringLiteral("-"),
                                                       e.hidden ? QStringLiteral("hidden") : QStringLiteral("shown"));
            }
            // Reads the actions without opening the menu; an action's own visibility does not
            // depend on the menu being on screen.
            for (QAction* a : bar[i]->menu()->actions())
                got << QStringLiteral("%1|%2|%3").arg(a->objectName(), a->isSeparator() ? QStringLiteral("-") : shownWithKey(a->text()),
                                                      a->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
            QCOMPARE(got, want);
        }
        // One check mark (the ticker switch) and one shortcut key (help) in the whole tree.
        for (QAction* top : bar)
            for (QAction* a : top->menu()->actions()) {
                // Compares two booleans, so it fails both when M29 is not checked and when some
                // other item is.
                QCOMPARE(a->isChecked(), a->objectName() == QLatin1String("M29"));
                QCOMPARE(a->shortcut(), a->objectName() == QLatin1String("M31") ? QKeySequence(Qt::Key_F1) : QKeySequence());
            }
        QVERIFY(main->M29->isCheckable());
        // The members other forms switch are the tree's own.
        QCOMPARE(main->M1->menuAction(), bar[0]);
        // The accounts menu is the fifth title, index 4 in the bar.
        QCOMPARE(main->MA1->menuAction(), bar[4]);
        QCOMPARE(main->M29, action("M29"));
    }


    // Every title and item draws its whole joined word ("تعليمات", "مساعدة", "كشف حساب البنوك"), and
    // the keys stay: Alt and a title's letter opens its menu, a letter in the open menu runs its one
    // item or moves between the items that share it.
    void menuCaptionsReadWholeAndKeepTheirKeys() {
        // In Arabic a mark placed between two joined letters would break the word apart, so no
        // title and no item may have it there.
        for (QAction* top : main->menuBar()->actions()) {
            QVERIFY2(!markSplitsWord(top->text()), qPrintable(top->text()));
            for (QAction* a : top->menu()->actions()) QVERIFY2(!markSplitsWord(a->text()), qPrintable(a->text()));
        }
        // Key events for the menu bar need an active window, and that may take a moment.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // The letter's code point serves as the key code, with Alt held as a user would.
        pressLetter(main, Qt::Key(u'ت'), Qt::AltModifier);  // "تعليمات"
        QTRY_VERIFY(main->M3->isVisible());
        QCOMPARE(main->menuBar()->activeAction(), main->M3->menuAction());
        // "مساعدة" and "موقع الشركة" share their letter.
        pressLetter(main->M3, Qt::Key(u'م'), Qt::NoModifier);
        // As two items share this letter, the first press only moves to M31 and runs nothing.
        QCOMPARE(main->M3->activeAction(), action("M31"));
        // The second press goes on to the next item with the same letter, and the menu stays open.
        pressLetter(main->M3, Qt::Key(u'م'), Qt::NoModifier);
        QCOMPARE(main->M3->activeAction(), action("M35"));
        QVERIFY(main->M3->isVisible());
        QTest::keyClick(main->M3, Qt::Key_Escape);
        QTest::keyClick(main->M3, Qt::Key_Escape);
        // Waits for the menu to close, so that the next part starts from a closed one.
        QTRY_VERIFY(!main->M3->isVisible());
        // Alt alone gives the bar the keys: the bare letter opens the menu.
        QTest::keyClick(main, Qt::Key_Alt);
        // Releasing Alt passes the focus to the menu bar; from then on a letter works without Alt.
        QTRY_VERIFY(main->menuBar()->hasFocus());
        pressLetter(main->menuBar(), Qt::Key(u'ت'), Qt::NoModifier);
        QTRY_VERIFY(main->M3->isVisible());
        // Attached before the key press, so that the one trigger it causes is counted.
        QSignalSpy about(action("M32"), &QAction::triggered);
        // Without an opener M32 would be disabled and its letter would do nothing. The empty
        // function enables it and opens no form.
        registerOpener(QStringLiteral("M32"), [] {});
        pressLetter(main->M3, Qt::Key(u'ع'), Qt::NoModifier);  // "عن البرنامج"
        // One item alone has this letter, so the press runs it at once and closes the menu.
        QTRY_COMPARE(about.count(), 1);
        QTRY_VERIFY(!main->M3->isVisible());
    }
    // Uses an administrator with full rights, so an entry that is disabled can only be so for want
    // of its form.
    void entriesWithoutTheirFormAreDisabled() {
        const qint64 id = addStaff(QStringLiteral("boss"), QString(), true);
        // An empty exception list: nothing is left out, each right is granted.
        setRights(id, grantAllBut({}));
        session().CurrentStaffId = id;
        int formEntries = 0;
        for (const Expected& e : kExpected) {
            if (!e.caption) continue;
            QAction* a = action(e.name);
            QVERIFY2(a, e.name);
            // An entry counts as a form entry when it names a form or a right. Separators were
            // skipped above; items such as the help entry have neither and must stay enabled.
            const bool hasForm = *e.form != 0 || *e.right != 0;
            if (hasForm) {
                ++formEntries;
                QVERIFY2(!a->isEnabled(), e.name);
                // Triggering a disabled action does nothing in Qt, so the call to runEntry below
                // goes round the menu; it must be just as silent.
                a->trigger();
                main->runEntry(QLatin1String(e.name));
            } else {
                QVERIFY2(a->isEnabled(), e.name);
            }
        }
        // Guards against a loop that passes because it found hardly any form entries to check.
        QVERIFY(formEntries > 50);
        QVERIFY(platform->get()->messages.isEmpty());
        QCOMPARE(forms().openBusinessForms().size(), 0);
        // The product form's entries wait for the product form.
        for (const char* name : {"MS11", "M21"}) QVERIFY(!action(name)->isEnabled());
    }

    // Openers are registered by form name but kept per entry: both entries for the product form
    // become enabled together, and one of them can be taken away alone.
    void registeringAnOpenerEnablesItsEntries() {
        registerFormOpener<DummyForm>(QStringLiteral("ProductsFrm"));
        QVERIFY(action("MS11")->isEnabled());
        QVERIFY(action("M21")->isEnabled());
        // MS12 opens another form and must stay disabled.
        QVERIFY(!action("MS12")->isEnabled());
        // An empty function under the entry's name removes the opener of MS11 but leaves that of
        // M21.
        registerOpener(QStringLiteral("MS11"), {});
        QVERIFY(!action("MS11")->isEnabled());
        QVERIFY(action("M21")->isEnabled());
        // A main window made later finds the opener too.
        forms().unload(main);
        // Lets the old window really go before a new one is made, so that findChild cannot meet
        // leftovers of the first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main = &forms().form<MainFrm>();
        // The new window shows the same mixed state, so it comes from the registered openers and
        // not from the old window.
        QVERIFY(action("M21")->isEnabled());
        QVERIFY(!action("MS11")->isEnabled());
    }

    // Builds the rows from the table. An entry with a right gets six: granted, zero, two, empty,
    // no row, and one that crosses the right with the administrator test.
    void command_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("rightValue");  // "1", "0", "2", "null", "none" (no row)
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("outcome");  // "opens", "refused", "nothing"
        for (const Expected& e : kExpected) {
            // A hidden item cannot be triggered (the offers entry is run by code in the catalogue's tests).
            if (!*e.form || e.hidden) continue;
            const QString name = QLatin1String(e.name);
            // M32 is the entry with a form and no right; it must open even for a user without a
            // rights row.
            if (!*e.right) {
                QTest::addRow("%s without rights", e.name) << name << "none" << false << "opens";
                continue;
            }
            // The user is an administrator just where the entry demands it, so these rows depend
            // on the rights value alone.
            QTest::addRow("%s granted", e.name) << name << "1" << e.admin << "opens";
            QTest::addRow("%s zero", e.name) << name << "0" << e.admin << "refused";
            // The value 1 grants and no other: 2 is refused like 0, and so are an empty field and
            // a missing row.
            QTest::addRow("%s two", e.name) << name << "2" << e.admin << "refused";
            QTest::addRow("%s empty", e.name) << name << "null" << e.admin << "refused";
            QTest::addRow("%s no row", e.name) << name << "none" << e.admin << "refused";
            // Holding the right but not being an administrator ends in silence, not in a refusal.
            // For ordinary entries the last row shows the reverse: being an administrator does not
            // replace the right.
            if (e.admin) QTest::addRow("%s not administrator", e.name) << name << "1" << false << "nothing";
            else QTest::addRow("%s administrator refused too", e.name) << name << "0" << true << "refused";
        }
    }
    void command() {
        QFETCH(QString, entry);
        QFETCH(QString, rightValue);
        QFETCH(bool, admin);
        QFETCH(QString, outcome);
        const Expected* e = expectedEntry(entry);
        QVERIFY(e);
        const QString right = QLatin1String(e->right);

        const qint64 id = addStaff(QStringLiteral("user"), QString(), admin);
        // For "none" no rights are written at all, which is a different case from a row with an
        // empty field.
        if (rightValue != QLatin1String("none")) {
            // An invalid QVariant is how the empty field is written; the other cases become a
            // number.
            const QVariant value = rightValue == QLatin1String("null") ? QVariant() : QVariant(rightValue.toInt());
            // Only the asked column grants; when refused, every other column would have granted.
            const QVariant others = outcome == QLatin1String("opens") ? 0 : 1;
            // With M12 granted, Check10 is 1 and the other columns 0; with M12 refused, Check10 is
            // 0 and the others 1. A command that read the wrong column would give the wrong
            // outcome in both.
            setRights(id, [&](const QString& c) { return c == right ? value : others; });
        }
        session().CurrentStaffId = id;

        registerFormOpener<DummyForm>(QLatin1String(e->form));
        QAction* a = action(e->name);
        // The item is enabled even for rows that end in a refusal, since the right is looked up
        // when the command runs.
        QVERIFY(a->isEnabled());

        // Values the command may hand over start elsewhere, so a change shows.
        const QString handOff = QLatin1String(e->handOff);
        // The three modes start at -1, so a 0 that was handed over stands out from one left
        // untouched.
        session().DocEditMode = -1;
        session().ReSalesEditMode = -1;
        session().MaintEditMode = -1;
        // Starts as the opposite of what the entry sets: false for M26, which must turn it true,
        // and true for M32, which must turn it false. M28 hands nothing over, so it must stay true
        // there.
        session().SetupForBackup = handOff != QLatin1String("SetupForBackup=-1");
        const HandOffs before = currentHandOffs();
        // Starts as a copy of the present state and changes at most one field, so the other three
        // are checked to have stayed as they were.
        HandOffs expected = before;
        if (handOff == QLatin1String("DocEditMode=0")) expected.docEditMode = 0;
        if (handOff == QLatin1String("ReSalesEditMode=0")) expected.reSalesEditMode = 0;
        if (handOff == QLatin1String("MaintEditMode=0")) expected.maintEditMode = 0;
        if (handOff == QLatin1String("SetupForBackup=-1")) expected.setupForBackup = true;
        if (handOff == QLatin1String("SetupForBackup=0")) expected.setupForBackup = false;

        const QString mode = QLatin1String(e->mode);
        bool wasModal = false;
        // A local object, so a timer that has not fired cannot reach into the next row.
        QTimer closer;  // answers a modal form; dies with this row
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (DummyForm* f = forms().loaded<DummyForm>()) {
                // Must be read before the unload, while the form is still on screen.
                wasModal = f->isVisible() && f->windowModality() == Qt::ApplicationModal;
                forms().unload(f);
            }
        });
        // Started only where a modal form is expected. It fires in that form's event loop; without
        // it trigger() would not return.
        if (mode == QLatin1String("modal") && outcome == QLatin1String("opens")) closer.start(0);

        // For a modal entry this comes back after the timer has unloaded the form.
        a->trigger();

        const auto& messages = platform->get()->messages;
        if (outcome == QLatin1String("opens")) {
            // Shows the text of an unexpected message in the failure report; the inner test avoids
            // reading the first of an empty list.
            QVERIFY2(messages.isEmpty(), qPrintable(messages.isEmpty() ? QString() : messages.first().text));
            QCOMPARE(DummyForm::loads, 1);
            // Taken when the form loaded, so the values must have been in place before that.
            const HandOffs seen = DummyForm::atLoad;
            QCOMPARE(seen.docEditMode, expected.docEditMode);
            QCOMPARE(seen.reSalesEditMode, expected.reSalesEditMode);
            QCOMPARE(seen.maintEditMode, expected.maintEditMode);
            QCOMPARE(seen.setupForBackup, expected.setupForBackup);
            if (mode == QLatin1String("modal")) {
                QVERIFY(wasModal);
                // The timer has unloaded the modal form, so only the static count and values are
                // left to compare.
                QVERIFY(!forms().loaded<DummyForm>());
            } else {
                DummyForm* f = forms().loaded<DummyForm>();
                QVERIFY(f);
                QVERIFY(f->isVisible());
                // A child form is wrapped in a sub-window as its parent. For a form that stands
                // alone the cast gives null, and a null parent is fine for qobject_cast.
                auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
                if (mode == QLatin1String("child")) {
                    QVERIFY(sub);
                    QCOMPARE(sub->mdiArea(), main->workArea());
                    QCOMPARE(main->workArea()->activeSubWindow(), sub);
                } else {
                    QVERIFY(!sub);
                    QVERIFY(f->isWindow());
                    // Separate windows must leave the main window usable.
                    QCOMPARE(f->windowModality(), Qt::NonModal);
                }
            }
            // The status bar goes for M11 and stays for the other entries.
            QCOMPARE(main->statusBar()->isVisible(), !e->hidesStatusBar);
        } else {
            if (outcome == QLatin1String("refused")) {
                // One critical box with just an OK button, under the title the table gives for
                // this entry.
                QCOMPARE(messages.size(), 1);
                QCOMPARE(messages.first().text, kRefusal);
                QCOMPARE(messages.first().title, QString::fromUtf8(e->title));
                QCOMPARE(messages.first().icon, MsgIcon::Critical);
                QCOMPARE(messages.first().buttons, MsgButtons::Ok);
            } else {
                QVERIFY(messages.isEmpty());
            }
            // Neither a refusal nor a silent end may leave a trace: no load, no changed session
            // value, and the status bar still visible.
            QCOMPARE(DummyForm::loads, 0);
            QVERIFY(!forms().loaded<DummyForm>());
            const HandOffs after = currentHandOffs();
            QCOMPARE(after.docEditMode, before.docEditMode);
            QCOMPARE(after.reSalesEditMode, before.reSalesEditMode);
            QCOMPARE(after.maintEditMode, before.maintEditMode);
            QCOMPARE(after.setupForBackup, before.setupForBackup);
            QVERIFY(main->statusBar()->isVisible());
        }
    }

    // Running the command again for a form already open must bring that one forward, without a
    // second load or a second sub-window.
    void openFormIsRaisedNotLoadedAgain() {
        const qint64 id = addStaff(QStringLiteral("seller"));
        setRights(id, grantOnly({QStringLiteral("Check11")}));
        session().CurrentStaffId = id;
        registerFormOpener<DummyForm>(QStringLiteral("SellComputerFrm"));
        action("M11")->trigger();
        DummyForm* first = forms().loaded<DummyForm>();
        QVERIFY(first);
        // The first run hid the status bar. Showing it by hand proves that the second run hides it
        // again even though the form was already loaded.
        main->statusBar()->show();
        forms().show<DummyForm>(ShowMode::Child);  // another window in front is no matter
        main->M11_Click();
        QCOMPARE(DummyForm::loads, 1);
        // The same object as before, so whatever the user had entered in it would still be there.
        QCOMPARE(forms().loaded<DummyForm>(), first);
        QCOMPARE(main->workArea()->subWindowList().size(), 1);
        QVERIFY(!main->statusBar()->isVisible());
    }

    // A change in the rights table takes effect at the next command, without a new login.
    void rightsAreReadAtEveryCommand() {
        const qint64 id = addStaff(QStringLiteral("clerk"));
        setRights(id, grantOnly({}));
        session().CurrentStaffId = id;
        registerFormOpener<DummyForm>(QStringLiteral("MainMenuFrm"));
        action("M12")->trigger();
        QCOMPARE(platform->get()->messages.size(), 1);
        QVERIFY(!forms().loaded<DummyForm>());
        // Written straight to the database behind the running session; a right remembered from the
        // login would still refuse.
        db().exec(QStringLiteral("UPDATE Staff_Permission SET Check10 = 1 WHERE Staff_id = ?"), {id});
        action("M12")->trigger();
        // Still one message, the earlier refusal, so the second run was silent.
        QCOMPARE(platform->get()->messages.size(), 1);
        QVERIFY(forms().loaded<DummyForm>());
    }

    // Calls the click handlers directly and expects the same rights test as from the menu.
    void toolbarCommandsRunTheMenuCommands() {
        const qint64 id = addStaff(QStringLiteral("clerk"));
        setRights(id, grantOnly({QStringLiteral("Check5")}));
        session().CurrentStaffId = id;
        registerFormOpener<DummyForm>(QStringLiteral("ProductsFrm"));
        registerFormOpener<DummyForm>(QStringLiteral("CompinFrm"));
        main->MB11_Click();  // no Check1
        QCOMPARE(platform->get()->messages.size(), 1);
        QVERIFY(!forms().loaded<DummyForm>());
        main->MS11_Click();
        // The count stays at one: the refusal of MB11 is there and MS11 added nothing.
        QCOMPARE(platform->get()->messages.size(), 1);
        QVERIFY(forms().loaded<DummyForm>());
    }

    // If the right cannot be read, the command must fail towards not opening and must tell the
    // user.
    void rightsQueryFailureShowsTheErrorAndOpensNothing() {
        registerFormOpener<DummyForm>(QStringLiteral("MainMenuFrm"));
        session().CurrentStaffId = 1;
        // Dropping the connection makes the query of the rights fail.
        session().DbConnection.reset();
        action("M12")->trigger();
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->messages.first().icon, MsgIcon::Critical);
        // The wording comes from the failure itself, so only its presence is checked.
        QVERIFY(!platform->get()->messages.first().text.isEmpty());
        QVERIFY(!forms().loaded<DummyForm>());
    }

    // Entries such as help, support and exit must work for a user who has no rights row at all.
    void commandsWithoutAFormNeedNoRights() {
        session().CurrentStaffId = addStaff(QStringLiteral("nobody"));  // no rights row at all
        QFile::remove(helpFolder() + QStringLiteral("/Help.chm"));
        // An empty file is enough, since the help command needs it to be there and the platform
        // only records the opening.
        QFile chm(helpFolder() + QStringLiteral("/Help.chm"));
        QVERIFY(chm.open(QIODevice::WriteOnly));
        chm.close();
        // M29 comes twice, so the strip ends as it began; the other three open one address each,
        // which makes the three expected below.
        for (const char* name : {"M29", "M29", "M31", "M34", "M35"}) action(name)->trigger();
        QVERIFY(platform->get()->messages.isEmpty());
        QCOMPARE(platform->get()->openedUrls.size(), 3);
        // The exit asks its question and the No keeps the program running; that question is the
        // one message of the test.
        platform->get()->answers = {MsgAnswer::No};
        action("M33")->trigger();
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->messages.first().text, QStringLiteral("هل تريد الخروج من النظام ؟"));
    }

    // The check mark and the strip must go together, whether the item is chosen in the menu or its
    // handler is called by code.
    void tickerSwitch() {
        QWidget* strip = main->picAdvisory;
        QVERIFY(main->M29->isChecked());
        QVERIFY(strip->isVisible());
        action("M29")->trigger();
        QVERIFY(!main->M29->isChecked());
        QVERIFY(!strip->isVisible());
        action("M29")->trigger();
        QVERIFY(main->M29->isChecked());
        QVERIFY(strip->isVisible());
        // After a login has hidden the strip and cleared the mark, one choice shows it again.
        strip->hide();
        // Sets the state a login leaves behind: strip hidden and mark cleared. The handler then
        // has to turn both on in one step.
        main->M29->setChecked(false);
        main->M29_Click();
        QVERIFY(main->M29->isChecked());
        QVERIFY(strip->isVisible());
    }

    // Crosses the two ways to ask for help with the file being there or not.
    void help_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("menu, file present") << true << false;
        QTest::newRow("F1, file present") << true << true;
        QTest::newRow("menu, file missing") << false << false;
        QTest::newRow("F1, file missing") << false << true;
    }
    void help() {
        QFETCH(bool, present);
        QFETCH(bool, byKey);
        const QString path = QDir(programFolder()).filePath(QStringLiteral("help/Help.chm"));
        // Removed first in each row, so that the missing case does not depend on what the test
        // folder contains.
        QFile::remove(path);
        // The block ends the life of the QFile, which closes and writes the file before help is
        // asked for.
        if (present) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ITSF");
        }
        if (byKey) {
            // A shortcut reaches the menu action only in the active window; choosing the item
            // directly needs no such wait.
            main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(main));
            QTest::keyClick(main, Qt::Key_F1);
        } else {
            action("M31")->trigger();
        }
        auto* p = platform->get();
        if (present) {
            QCOMPARE(p->openedUrls.size(), 1);
            // Compared as a local file address, as the platform opens files and web pages through
            // the same call.
            QCOMPARE(p->openedUrls.first(), QUrl::fromLocalFile(path));
            QVERIFY(p->messages.isEmpty());
        } else {
            QVERIFY(p->openedUrls.isEmpty());
            // Without the file nothing may be opened; instead one message names the path that was
            // looked for.
            QCOMPARE(p->messages.size(), 1);
            // Set apart from the Arabic around it, the path reads as typed: its "/" first.
            QVERIFY2(p->messages.first().text.contains(QChar(0x2068) + path + QChar(0x2069)), qPrintable(p->messages.first().text));
        }
    }

    // An empty third column means that the setting is not written and the built-in address
    // applies.
    void webPages_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("configured");
        QTest::newRow("support, default") << "M34" << "Vendor/SupportPage" << "";
        QTest::newRow("support, configured") << "M34" << "Vendor/SupportPage" << "https://help.shop.test/ticket?a=1&b=2";
        QTest::newRow("home, default") << "M35" << "Vendor/HomePage" << "";
        QTest::newRow("home, configured") << "M35" << "Vendor/HomePage" << "https://www.shop.test/";
    }
    // Each entry must open one page, the configured one if there is one, and stay silent even when
    // opening fails.
    void webPages() {
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QFETCH(QString, configured);
        if (!configured.isEmpty()) {
            // Lives in its own block because the destructor of QSettings writes the value out; the
            // command must find it in the file.
            QSettings settings(settingsPath(), QSettings::IniFormat);
            settings.setValue(key, configured);
        }
        main->findChild<QAction*>(entry)->trigger();
        auto* p = platform->get();
        QCOMPARE(p->openedUrls.size(), 1);
        QVERIFY(p->openedUrls.first().isValid());
        // The prefix fits both http and https, so the test does not tie the default to one
        // address.
        QVERIFY(p->openedUrls.first().scheme().startsWith(QLatin1String("http")));
        // The query part of the configured address, a=1&b=2, must come through unchanged.
        if (!configured.isEmpty()) QCOMPARE(p->openedUrls.first(), QUrl(configured));
        QVERIFY(p->messages.isEmpty());
        // A page that cannot be opened shows nothing.
        p->openUrlResult = false;
        // The second try is told that the page could not be opened, and still no message may
        // appear.
        main->findChild<QAction*>(entry)->trigger();
        QVERIFY(p->messages.isEmpty());
    }

    // Answering No must leave everything as it was: timers, database connection, window, and no
    // exit recorded.
    void exitAnsweredNo() {
        // Started by hand, because without a login they are not running and could not be seen to
        // survive.
        main->Timer2.start();
        main->Timer3.start();
        platform->get()->answers = {MsgAnswer::No};
        action("M33")->trigger();
        const auto m = platform->get()->last();
        QCOMPARE(m.text, QStringLiteral("هل تريد الخروج من النظام ؟"));
        QCOMPARE(m.title, QString::fromUtf8(kStd));
        QCOMPARE(m.icon, MsgIcon::Question);
        QCOMPARE(m.buttons, MsgButtons::YesNo);
        QVERIFY(main->Timer2.isActive());
        QVERIFY(main->Timer3.isActive());
        QVERIFY(session().DbConnection);
        QVERIFY(platform->get()->exits.isEmpty());
        QVERIFY(main->isVisible());
    }

    // Answering Yes stops the timers, drops the connection and ends with exit code 0, which the
    // platform records so that the test can go on.
    void exitAnsweredYes() {
        main->Timer2.start();
        main->Timer3.start();
        platform->get()->answers = {MsgAnswer::Yes};
        main->M33_Click();
        QVERIFY(!main->Timer2.isActive());
        QVERIFY(!main->Timer3.isActive());
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->get()->exits, QList<int>{0});
        // The exit question is the only message; with no documents open nothing else has to be
        // asked.
        QCOMPARE(platform->get()->messages.size(), 1);
    }

    // Closing the window by its box must go through the same question as the menu item, with a
    // business form open this time.
    void closeBoxAsksTheSameQuestion() {
        registerFormOpener<DummyForm>(QStringLiteral("MainMenuFrm"));
        forms().show<DummyForm>(ShowMode::Child);
        platform->get()->answers = {MsgAnswer::No};
        // close() returns false when the window turns the close event down, which is what No must
        // lead to.
        QVERIFY(!main->close());
        QCOMPARE(platform->get()->last().text, QStringLiteral("هل تريد الخروج من النظام ؟"));
        QVERIFY(main->isVisible());
        // The open form must survive a No; the question has to come before any form is unloaded.
        QVERIFY(forms().loaded<DummyForm>());
        QVERIFY(session().DbConnection);
        platform->get()->answers = {MsgAnswer::Yes};
        QVERIFY(main->close());
        QCOMPARE(platform->get()->messages.size(), 2);
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->get()->exits, QList<int>{0});
    }
};

// Provides main with a QApplication, which the widgets need; the .moc include after it serves the
// Q_OBJECT class of this source file.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
