// The first start on a folder that holds no shop: the window that takes the first administrator and
// makes the database, driven as the owner fills it in.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/Database.h"
#include "core/Login.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "mainwindow/FirstAdminFrm.h"
#include "support/TestPlatform.h"

using namespace tirvex;
using namespace tirvex::test;

class TestFirstStart : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> shop;
    std::unique_ptr<ScopedTestPlatform> platform;

    // Runs the window; `fill` types into it once it shows. Returns what installShop() answered.
    bool run(const std::function<void(FirstAdminFrm*)>& fill) {
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<FirstAdminFrm*>(QApplication::activeModalWidget());
            QVERIFY(w);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            fill(w);
            // A window left open after the fill is the user's Cancel.
            if (w->isVisible()) w->CancelBut->click();
        });
        return FirstAdminFrm::installShop();
    }

private slots:
    void init() {
        shop = std::make_unique<QTemporaryDir>();
        setProgramFolder(QDir(shop->path()).filePath(QStringLiteral("shop")));
        platform = std::make_unique<ScopedTestPlatform>();
        session().resetValues();
    }
    void cleanup() {
        session().DbConnection.reset();
        platform.reset();
        setProgramFolder(QString());
    }

    // Enter moves from box to box and installs from the last; the administrator then logs in.
    void enterFillsItInAndInstalls() {
        QVERIFY(FirstAdminFrm::folderHoldsNoShop());
        const bool made = run([](FirstAdminFrm* w) {
            w->UserNametxt->setFocus();
            QTest::keyClicks(w->UserNametxt, QStringLiteral("owner"));
            QTest::keyClick(w->UserNametxt, Qt::Key_Return);
            QVERIFY(w->PassWordtxt->hasFocus());
            QTest::keyClicks(w->PassWordtxt, QStringLiteral("p4ss word"));
            QTest::keyClick(w->PassWordtxt, Qt::Key_Return);
            QVERIFY(w->PassWordAgaintxt->hasFocus());
            QTest::keyClicks(w->PassWordAgaintxt, QStringLiteral("p4ss word"));
            QTest::keyClick(w->PassWordAgaintxt, Qt::Key_Return);
        });
        QVERIFY(made);
        QVERIFY(platform->get()->messages.isEmpty());
        QVERIFY(QFileInfo(databasePath()).isFile());
        QVERIFY(!FirstAdminFrm::folderHoldsNoShop());
        session().DbConnection = Database::open(databasePath(), *databaseKey());
        QVERIFY(CheckLogin(QStringLiteral("owner"), QStringLiteral("p4ss word")));
        QVERIFY(!CheckLogin(QStringLiteral("owner"), QStringLiteral("other")));
    }

    // What the window refuses, and Cancel, make nothing.
    void refusalsAndCancelMakeNothing_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("said");  // empty: Cancel pressed
        QTest::newRow("no name") << "  " << "pw" << "pw" << "أدخل اسم المستخدم";
        QTest::newRow("no password") << "owner" << "" << "" << "أدخل كلمة المرور";
        QTest::newRow("passwords differ") << "owner" << "pw" << "pW" << "كلمتا المرور مختلفتان، أعد كتابة التأكيد";
        QTest::newRow("cancel") << "owner" << "pw" << "pw" << "";
    }
    void refusalsAndCancelMakeNothing() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, said);
        const bool made = run([&](FirstAdminFrm* w) {
            w->UserNametxt->setText(user);
            w->PassWordtxt->setText(password);
            w->PassWordAgaintxt->setText(again);
            if (!said.isEmpty()) w->InstallBut->click();
            QVERIFY(w->isVisible());  // a refusal keeps the window for another try
        });
        QVERIFY(!made);
        QCOMPARE(platform->get()->messages.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) QCOMPARE(platform->get()->last().text, said);
        QVERIFY(!QFileInfo::exists(databasePath()));
        QVERIFY(!QFileInfo::exists(settingsPath()));
    }

    // A folder that cannot hold the shop is told in Arabic, its path set apart; nothing half made.
    void anUnwritableFolderIsTold() {
        // A plain file where the shop's folder must go: refused for root as for anyone.
        QFile blocker(programFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const bool made = run([](FirstAdminFrm* w) {
            w->UserNametxt->setText(QStringLiteral("owner"));
            w->PassWordtxt->setText(QStringLiteral("pw"));
            w->PassWordAgaintxt->setText(QStringLiteral("pw"));
            w->InstallBut->click();
        });
        QVERIFY(!made);
        QCOMPARE(platform->get()->messages.size(), 1);
        const QString text = platform->get()->last().text;
        QVERIFY2(text.startsWith(QStringLiteral("تعذر إنشاء قاعدة البيانات في ")), qPrintable(text));
        QVERIFY2(text.contains(QChar(0x2068) + helpFolder() + QChar(0x2069)), qPrintable(text));
    }
};

QTEST_MAIN(TestFirstStart)
#include "test_first_start.moc"
