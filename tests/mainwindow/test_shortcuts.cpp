/*
 * Opens the shortcut window inside the main window, sends mouse events to its pictures and checks
 * which form opener runs for which staff rights. Every test starts from a new folder, platform and
 * main window. Most tests replace or register openers, then set the session's staff id directly
 * instead of logging in. Openers that record their key fill `opened`, while the test platform
 * collects the message boxes, so each double click is judged by those two lists. Openers and
 * session flags outlive a single test, so cleanup() resets them.
 */
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/ProductsFrm.h"
#include "core/Session.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/ShortcutsFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QString kRefusal = QStringLiteral("عفواً ليس لديك صلاحية");

// A member (who cannot log in) whose rights row holds `value` in `column` and 1 in every other right;
// no row at all when `column` is "-".
qint64 addMember(const QString& column, int value) {
    // Keeps counting across tests and data rows, so the several members one test adds get
    // different names.
    static int n = 0;
    const qint64 id = addStaff(QStringLiteral("member%1").arg(++n));
    // Only the column under test differs from 1, so a refusal can come from that right alone:
    // ("Check5", 0) gives Check5 = 0 and 1 elsewhere. ("Check25", 1) therefore grants everything.
    if (column != QLatin1String("-")) setRights(id, [&](const QString& c) { return QVariant(c == column ? value : 1); });
    return id;
}

// Searches the five lists in order and returns the first match, or null for a key in none of them.
// doubleClick() dereferences what it gets, so the key has to be present.
QListWidgetItem* itemOf(ShortcutsFrm& frm, const QString& key) {
    for (ShortcutList l : {ShortcutList::lvMenu, ShortcutList::LV1, ShortcutList::LV2, ShortcutList::LV3, ShortcutList::LV4}) {
        QListWidget* v = frm.list(l);
        for (int i = 0; i < v->count(); ++i)
            if (v->item(i)->data(Qt::UserRole).toString() == key) return v->item(i);
    }
    return nullptr;
}

// A double click on the picture, as the user makes it.
void doubleClick(QListWidgetItem* item) {
    QListWidget* v = item->listWidget();
    // Must come before the rectangle is read: visualItemRect() is in viewport coordinates, and the
    // centre of a picture scrolled out of view would lie outside the viewport.
    v->scrollToItem(item);
    const QPoint at = v->visualItemRect(item).center();
    // The item view accepts a double click only on the item it last saw pressed, so a single click
    // goes first.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, on this one
// object; members keep their values between rows unless they are reset.
class TestShortcuts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    MainFrm* main = nullptr;
    QStringList opened;  // keys whose stand-in opener ran
    // Read while the opener runs, because that is the moment an opened form would look at the
    // flag.
    bool backupFlagAtOpen = false;

    void standInOpeners() {
        for (const ShortcutCommand& c : shortcutCommands()) {
            const QString key = c.key;
            // The key is captured by value since the opener outlives this loop pass. It also holds
            // `this`, which is why cleanup() replaces it.
            registerShortcutOpener(key, [this, key] {
                opened << key;
                backupFlagAtOpen = session().SetupForBackup;
            });
        }
    }
    // Keys come in list order, lvMenu then LV1 to LV4, and by row within each list. A window that
    // is not loaded gives an empty result.
    QStringList shownKeys() {
        QStringList keys;
        ShortcutsFrm* frm = forms().loaded<ShortcutsFrm>();
        if (!frm) return keys;
        for (ShortcutList l : {ShortcutList::lvMenu, ShortcutList::LV1, ShortcutList::LV2, ShortcutList::LV3, ShortcutList::LV4})
            for (int i = 0; i < frm->list(l)->count(); ++i) keys << frm->list(l)->item(i)->data(Qt::UserRole).toString();
        return keys;
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        opened.clear();
        main = &forms().form<MainFrm>();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup() {
        // An empty opener takes the registration back; otherwise formsNotInTheProgramAreGreyed()
        // could find CustomersFrm enabled by an earlier test.
        for (const ShortcutCommand& c : shortcutCommands()) registerShortcutOpener(c.key, {});
        unloadAllForms();
        // The BackupFrm row leaves this flag set, and the LogoFrm row after it expects it to be
        // false on refusal.
        session().SetupForBackup = false;
        main = nullptr;
        platform.reset();
        folder.reset();
    }

    void loginShowsTheListsOnce() {
        LogFrm::showOverMain();
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        ShortcutsFrm* frm = forms().loaded<ShortcutsFrm>();
        QVERIFY(frm);
        QVERIFY(frm->isVisible());
        auto* sub = qobject_cast<QMdiSubWindow*>(frm->parentWidget());
        QVERIFY(sub);
        QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(sub->mdiArea(), main->workArea());
        const QStringList expected = {"MainMenuFrm", "ViewCompinFrm", "CategoriesFrm", "ProFrm", "ComputerSysFrm",
                                      "ProMove", "BackupFrm", "ChecksFrm", "CustomersFrm", "InsuranceFrm",
                                      "StaffFrm", "SellComputerFrm", "CompinFrm", "ProductsFrm", "MaintFrm",
                                      "ViewMaintFrm", "LogoFrm", "InfoFrm"};
        QCOMPARE(shownKeys(), expected);
        QCOMPARE(frm->LV1->item(0)->text(), QStringLiteral("العمــلاء"));
        QCOMPARE(frm->LV4->item(1)->text(), QStringLiteral("PLKZ +"));
        QCOMPARE(frm->lvMenu->palette().color(QPalette::Base), QColor(255, 255, 192));
        QVERIFY(!frm->LV1->item(0)->icon().isNull());

        // The main window's log-off and a new login: the lists hold the 18 pictures once.
        main->ownerButton10_Click();
        // Objects released with deleteLater() normally go once control returns to the event loop,
        // which does not happen inside a test. Delivering the deletions here removes them before
        // the windows are counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QCOMPARE(shownKeys(), expected);
        QCOMPARE(main->workArea()->subWindowList().size(), 1);
    }

    // An empty right means the picture needs none. Some rights guard several pictures, such as
    // Check8 for ProFrm, BackupFrm and LogoFrm.
    void eachKeyBehindItsRight_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("right");
        QTest::newRow("customers") << "CustomersFrm" << "CheckCust";
        QTest::newRow("suppliers") << "InsuranceFrm" << "Check9";
        QTest::newRow("staff") << "StaffFrm" << "Check6";
        QTest::newRow("sales") << "SellComputerFrm" << "Check11";
        QTest::newRow("purchases") << "CompinFrm" << "Check1";
        QTest::newRow("products") << "ProductsFrm" << "Check5";
        QTest::newRow("repair card") << "MaintFrm" << "Check3";
        QTest::newRow("repair inquiry") << "ViewMaintFrm" << "Check2";
        QTest::newRow("sales inquiry") << "MainMenuFrm" << "Check10";
        QTest::newRow("purchase inquiry") << "ViewCompinFrm" << "Check0";
        QTest::newRow("serial tracking") << "CategoriesFrm" << "CheckEhsa";
        QTest::newRow("groups") << "ProFrm" << "Check8";
        QTest::newRow("store transfers") << "ComputerSysFrm" << "Check5";
        QTest::newRow("product movement") << "ProMove" << "Check10";
        QTest::newRow("cheques") << "ChecksFrm" << "Check7";
        QTest::newRow("backup page") << "BackupFrm" << "Check8";
        QTest::newRow("company page") << "LogoFrm" << "Check8";
        QTest::newRow("information page") << "InfoFrm" << "";
    }
    void eachKeyBehindItsRight() {
        QFETCH(QString, key);
        QFETCH(QString, right);
        // A picture without an opener is greyed and ignores double clicks, so neither a refusal
        // nor a grant would show.
        standInOpeners();
        ShortcutsFrm& frm = forms().form<ShortcutsFrm>();
        forms().show(&frm, ShowMode::Child);
        QListWidgetItem* item = itemOf(frm, key);
        QVERIFY(item);

        // Refused: a 0 and a 2 in the column, and no rights row at all.
        for (const auto& [column, value] : {std::pair{right, 0}, std::pair{right, 2}, std::pair{QStringLiteral("-"), 0}}) {
            // With no right to withhold, the passes with 0 and 2 have no meaning; InfoFrm runs
            // only the "-" pass.
            if (right.isEmpty() && column != QLatin1String("-")) continue;
            session().CurrentStaffId = addMember(column, value);
            (*platform)->clear();
            doubleClick(item);
            if (right.isEmpty()) {
                QCOMPARE(opened, QStringList{key});  // the information page opens for anyone
                // The granted part below expects exactly one key in the list.
                opened.clear();
                continue;
            }
            QCOMPARE((*platform)->texts(), QStringList{kRefusal});
            QCOMPARE((*platform)->last().title, QStringLiteral("Tirvana - Tirvex"));
            QVERIFY(opened.isEmpty());
            QVERIFY(!session().SetupForBackup);
        }

        // Granted.
        session().CurrentStaffId = addMember(QStringLiteral("Check25"), 1);
        // Made visible first, so that finding it hidden afterwards is the work of this double
        // click. Only SellComputerFrm is expected to hide it.
        main->StatusBar1->show();
        (*platform)->clear();
        doubleClick(item);
        QCOMPARE(opened, QStringList{key});
        QVERIFY((*platform)->messages.isEmpty());
        QCOMPARE(backupFlagAtOpen, key == QLatin1String("BackupFrm"));
        QCOMPARE(main->StatusBar1->isVisible(), key != QLatin1String("SellComputerFrm"));
    }

    void productsOpensOneForm() {
        registerFormOpener<ProductsFrm>(QStringLiteral("ProductsFrm"));
        session().CurrentStaffId = 1;
        ShortcutsFrm& frm = forms().form<ShortcutsFrm>();
        forms().show(&frm, ShowMode::Child);
        doubleClick(itemOf(frm, QStringLiteral("ProductsFrm")));
        doubleClick(itemOf(frm, QStringLiteral("ProductsFrm")));
        QVERIFY(forms().loaded<ProductsFrm>());
        int productWindows = 0;
        // Each comparison adds 0 or 1. The shortcut window stands in the same area and adds 0, so
        // one products window gives 1.
        for (QMdiSubWindow* sub : main->workArea()->subWindowList()) productWindows += sub->widget() == forms().loaded<ProductsFrm>();
        QCOMPARE(productWindows, 1);
        // The second double click has to leave the products form in front, not the shortcut window
        // that was clicked.
        QCOMPARE(main->workArea()->activeSubWindow()->widget(), forms().loaded<ProductsFrm>());
    }

    void formsNotInTheProgramAreGreyed() {
        registerFormOpener<ProductsFrm>(QStringLiteral("ProductsFrm"));
        session().CurrentStaffId = 1;
        ShortcutsFrm& frm = forms().form<ShortcutsFrm>();
        forms().show(&frm, ShowMode::Child);
        QListWidgetItem* customers = itemOf(frm, QStringLiteral("CustomersFrm"));
        QVERIFY(!(customers->flags() & Qt::ItemIsEnabled));
        QVERIFY(itemOf(frm, QStringLiteral("ProductsFrm"))->flags() & Qt::ItemIsEnabled);
        doubleClick(customers);
        // Neither a message nor an opened form: the disabled picture stops the double click before
        // rights are looked at.
        QVERIFY((*platform)->messages.isEmpty());
        // An opener registered later enables its picture at once.
        registerShortcutOpener(QStringLiteral("CustomersFrm"), [this] { opened << QStringLiteral("CustomersFrm"); });
        // The same item pointer is used again, so this also relies on the picture being enabled in
        // place and not rebuilt.
        QVERIFY(customers->flags() & Qt::ItemIsEnabled);
        doubleClick(customers);
        QCOMPARE(opened, QStringList{QStringLiteral("CustomersFrm")});
        // Unknown keys do nothing.
        OpenShortcut(QStringLiteral("customersfrm"));
        OpenShortcut(QString());
        // Still the one entry from the double click: keys match by exact case, so "customersfrm"
        // does not reach the CustomersFrm opener.
        QCOMPARE(opened.size(), 1);
        QVERIFY((*platform)->messages.isEmpty());
    }
};

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
