/*
 * Checks what the main window sets up when it loads and what its toolbar and advisory picture do.
 * Tests change the setup row or the session first and then create the window, because the load
 * reads them at that moment. Toolbar positions are passed straight to the click handler, and the
 * recording platform shows the messages or web addresses that result. No user logs in here; a test
 * that needs one sets the staff id in the session.
 */
#include <QAction>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/TickerStrip.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/WebExchange.h"
#include "mainwindow/AlertSchedule.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"
#include "catalogue/ProductsFrm.h"
#include "mainwindow/TickerPage.h"

using namespace tirvex;
using namespace tirvex::test;

class TestMainFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
    }
    // Forms go first, while the platform and the folder they work with still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void loadSetsTheExchangeKeyAndTheBanner() {
        // The company name has to be stored before the window is made, since the exchange key is
        // computed from it during the load.
        db().exec("UPDATE Setup SET Company = ? WHERE id = 1", {QStringLiteral("مؤسسة الحاسب")});
        MainFrm& main = forms().form<MainFrm>();
        QCOMPARE(session().WebExchangeKey, computeWebExchangeKey(QStringLiteral("مؤسسة الحاسب")));
        QVERIFY((*platform)->messages.isEmpty());
        QCOMPARE(main.webAdvisory->parentWidget(), main.picAdvisory);
        QVERIFY(QFile::exists(TickerPagePath()));
        QCOMPARE(main.Timer1.interval(), 50000);
        QCOMPARE(main.Timer2.interval(), 1000);
        QCOMPARE(main.Timer3.interval(), 65000);
        // The load sets the intervals but starts none of these three timers.
        QVERIFY(!main.Timer1.isActive() && !main.Timer2.isActive() && !main.Timer3.isActive());
    }

    void noSetupRowLeavesTheKeyEmpty() {
        db().exec("DELETE FROM Setup");
        // An old value is put in first, so an empty key afterwards proves that the load cleared it
        // and did not just skip it.
        session().WebExchangeKey = "stale";
        forms().form<MainFrm>();
        QCOMPARE(session().WebExchangeKey, QString());
    }

    // Position 11 is the one row with a refusal, as toolbarSlots registers an opener for the
    // product form alone.
    void toolbarSlots_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("refusal");  // with no rights row; forms not built yet do nothing
        QTest::newRow("1 sales") << 1 << "فاتورة مبيعات" << "" << "";
        QTest::newRow("3 purchases") << 3 << "فاتورة مشتريات" << "" << "";
        QTest::newRow("5 repair card") << 5 << "بطاقة صيانة" << "" << "";
        QTest::newRow("7 receipt") << 7 << "سند قبض" << "" << "";
        QTest::newRow("9 payment") << 9 << "سند صرف" << "" << "";
        QTest::newRow("11 products") << 11 << "الأصناف والمخزون" << "" << "عفواً ليس لديك صلاحية";
        QTest::newRow("13 backup") << 13 << "احتياطي البيانات" << "Restore Data" << "";
        QTest::newRow("17 return on investment") << 17 << "العائد على الإستثمار" << "" << "";
        QTest::newRow("19 future value") << 19 << "الأرباح المستقبلية" << "" << "";
    }
    void toolbarSlots() {
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(QString, refusal);
        // The clerk has no rights row, which counts as having no right.
        session().CurrentStaffId = addStaff(QStringLiteral("clerk"));
        registerFormOpener<ProductsFrm>(QStringLiteral("ProductsFrm"));
        MainFrm& main = forms().form<MainFrm>();
        auto* action = main.findChild<QAction*>(QStringLiteral("ToolbarButton%1").arg(position));
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        if (!tooltip.isEmpty()) QCOMPARE(action->toolTip(), tooltip);
        (*platform)->clear();
        main.Toolbar_ButtonClick(position);
        if (refusal.isEmpty()) {
            QVERIFY((*platform)->messages.isEmpty());  // not an administrator: nothing at all
        } else {
            QCOMPARE((*platform)->last().text, refusal);
        }
        // Whether the slot was silent or refused, no form may have been opened.
        QCOMPARE(forms().openBusinessForms().size(), 0);
    }

    void grantedSlotOpensItsForm() {
        registerFormOpener<ProductsFrm>(QStringLiteral("ProductsFrm"));
        // Staff id 1 comes with the test folder and may open the product form, so no rights are
        // set here.
        session().CurrentStaffId = 1;
        MainFrm& main = forms().form<MainFrm>();
        main.Toolbar_ButtonClick(11);
        QVERIFY(forms().loaded<ProductsFrm>());
        QVERIFY((*platform)->messages.isEmpty());
    }

    void separatorsAndExchangePage() {
        MainFrm& main = forms().form<MainFrm>();
        // The even positions are separators; a click on one must neither show a message nor open a
        // page.
        for (int even = 2; even <= 24; even += 2) main.Toolbar_ButtonClick(even);
        QVERIFY((*platform)->messages.isEmpty());
        QVERIFY((*platform)->openedUrls.isEmpty());
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", "https://exchange.example");
        // Holds a space and an ampersand on purpose: "a b&c" must arrive as a%20b%26c, or the
        // ampersand would end the wid parameter early.
        session().WebExchangeKey = "a b&c";
        main.Toolbar_ButtonClick(25);
        QCOMPARE((*platform)->openedUrls.size(), 1);
        QCOMPARE((*platform)->openedUrls[0].toString(QUrl::FullyEncoded),
                 QStringLiteral("https://exchange.example/toxml/index.php?wid=a%20b%26c"));
    }

    void pictureClickShowsTheKeyFigures() {
        // Supplies an unusual customer count, 4711, that can be searched for in the page.
        SetKeyFiguresSource([] {
            KeyFigures f;
            f.customers = 4711;
            return f;
        });
        MainFrm& main = forms().form<MainFrm>();
        QSignalSpy spy(main.picAd, &AdvisoryButton::clicked);
        // A real mouse click covers the signal and its handler; the handler must have written the
        // ticker page before it is read back below.
        QTest::mouseClick(main.picAd, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QFile page(TickerPagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("4711"));
    }
};

// Provides main for this test class; the .moc include below belongs to its Q_OBJECT.
QTEST_MAIN(TestMainFrame)
#include "test_mainframe.moc"
