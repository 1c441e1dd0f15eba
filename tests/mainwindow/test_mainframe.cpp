#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "TestFolder.h"
#include "TestPlatform.h"
#include "controls/TickerStrip.h"
#include "core/Session.h"
#include "core/WebExchange.h"
#include "mainwindow/AlertSchedule.h"
#include "mainwindow/MainFrm.h"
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
    void cleanup() {
        for (QWidget* w : forms().openForms()) forms().unload(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform.reset();
        folder.reset();
    }

    void loadSetsTheExchangeKeyAndTheBanner() {
        db().exec("UPDATE Setup SET Company = ? WHERE id = 1", {QStringLiteral("مؤسسة الحاسب")});
        MainFrm& main = forms().form<MainFrm>();
        QCOMPARE(session().WebExchangeKey, computeWebExchangeKey(QStringLiteral("مؤسسة الحاسب")));
        QVERIFY((*platform)->messages.isEmpty());
        QCOMPARE(main.webAdvisory->parentWidget(), main.picAdvisory);
        QVERIFY(QFile::exists(TickerPagePath()));
        QCOMPARE(main.Timer1.interval(), 50000);
        QCOMPARE(main.Timer2.interval(), 1000);
        QCOMPARE(main.Timer3.interval(), 65000);
        QVERIFY(!main.Timer1.isActive() && !main.Timer2.isActive() && !main.Timer3.isActive());
    }

    void noSetupRowLeavesTheKeyEmpty() {
        db().exec("DELETE FROM Setup");
        session().WebExchangeKey = "stale";
        forms().form<MainFrm>();
        QCOMPARE(session().WebExchangeKey, QString());
    }

    void pictureClickShowsTheKeyFigures() {
        SetKeyFiguresSource([] {
            KeyFigures f;
            f.customers = 4711;
            return f;
        });
        MainFrm& main = forms().form<MainFrm>();
        QSignalSpy spy(main.picAd, &AdvisoryButton::clicked);
        QTest::mouseClick(main.picAd, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QFile page(TickerPagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("4711"));
    }
};

QTEST_MAIN(TestMainFrame)
#include "test_mainframe.moc"
