#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "TestPlatform.h"
#include "TickerPageExpected.h"
#include "Tools.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "mainwindow/TickerPage.h"

using namespace tirvex;
using namespace tirvex::test;

class TestTickerPage : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<ScopedEnv> tmpVariable;
    std::unique_ptr<ScopedTestPlatform> platform;

    QString page() const { return tmp->filePath(QStringLiteral("Advisory.htm")); }

private slots:
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        tmpVariable = std::make_unique<ScopedEnv>("TMP", tmp->path().toLocal8Bit());
        platform = std::make_unique<ScopedTestPlatform>();
        SetKeyFiguresSource({});
    }
    void cleanup() {
        SetKeyFiguresSource({});
        platform.reset();
        tmpVariable.reset();
        tmp.reset();
    }

    void folder() {
        QCOMPARE(TickerPagePath(), tmp->path() + QStringLiteral("/Advisory.htm"));
        QCOMPARE(TickerArrowPath(), tmp->path() + QStringLiteral("/ar.bmp"));
        qputenv("TMP", "/var/tmp/");  // the value is used as it is
        QCOMPARE(TickerPagePath(), QStringLiteral("/var/tmp//Advisory.htm"));
        qunsetenv("TMP");
        QCOMPARE(TickerFolder(), QDir::tempPath());
    }

    void emptyPage() {
        TickerStrip strip;
        QVERIFY(TickerClearInfoMsg(&strip));
        QCOMPARE(readFile(page()), QByteArray("<html><body topmargin=9 leftmargin=0 bgcolor=#505050><b></b></body></html>\r\n"));
        QCOMPARE(strip.line().direction, TickerDirection::None);
        QVERIFY(strip.line().pieces.isEmpty());
        QCOMPARE(strip.line().background, QColor(0x50, 0x50, 0x50));
        // The arrow picture is written beside every page, even where the page does not show it.
        const QImage arrow(tmp->filePath(QStringLiteral("ar.bmp")));
        QCOMPARE(readFile(tmp->filePath(QStringLiteral("ar.bmp"))).left(2), QByteArray("BM"));
        QCOMPARE(arrow.size(), QSize(10, 13));
        QVERIFY(platform->get()->messages.isEmpty());
    }

    void bannerPage() {
        TickerStrip strip;
        QVERIFY(TickerMainUpdateInfoMsg(&strip));
        const QString piece = QStringLiteral("<font face='tahoma' size=2 color=#%1>%2") + kNbsp10 + QStringLiteral("</font>");
        const QString expected =
            QStringLiteral("<html><body topmargin=9 leftmargin=0 bgcolor=Black><b><marquee direction=Left scrolldelay=95>") +
            piece.arg(QStringLiteral("80BF1C"), QStringLiteral("Morvello +")) + piece.arg(QStringLiteral("FF931F"), QStringLiteral("PLKZ +")) + piece.arg(QStringLiteral("FF7E5E"), QStringLiteral("Version X24")) +
            piece.arg(QStringLiteral("FF931F"), QStringLiteral("Copyright (C) Morvello. All rights reserved.")) +
            piece.arg(QStringLiteral("EEEEEE"), QStringLiteral("www.morvello.example")) + QStringLiteral("</marquee></b></body></html>\r\n");
        QCOMPARE(readFile(page()), expected.toLatin1());
        QCOMPARE(strip.line().direction, TickerDirection::Left);
        QCOMPARE(strip.line().scrollDelayMs, 95);
        QCOMPARE(strip.line().pieces.size(), 5);
        QCOMPARE(strip.line().pieces[1].colour, QColor(255, 147, 31));
        QCOMPARE(strip.line().pieces[0].text, QStringLiteral("Morvello +") + QString(10, QChar::Nbsp));
        QCOMPARE(strip.line().background, QColor(Qt::black));
    }

    void keyFiguresPage_data() {
        QTest::addColumn<qint64>("customers");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("nothing") << qint64(0) << 0.0
                                 << QStringList{"0", "0.00", "0", "0.00 / 0.00", "0.00", "0.00", "0", "0.00", "0", "0.00"};
        QTest::newRow("grouped and negative")
            << qint64(1234) << -1234.5
            << QStringList{"1234", "-1,234.50", "57", "1,000,000.25 / 0.10", "12.00", "-3.00", "2", "300.50", "1",
                           "1,234.50"};
    }
    void keyFiguresPage() {
        QFETCH(qint64, customers);
        QFETCH(double, balance);
        QFETCH(QStringList, values);
        KeyFigures f;
        f.customers = customers;
        f.customersBalance = Currency::fromDouble(balance);
        if (customers) {
            f.products = 57;
            f.stockAtSelling = Currency::fromDouble(1000000.25);
            f.stockAtBuying = Currency::fromDouble(0.1);
            f.monthSales = Currency::fromDouble(12);
            f.yearSales = Currency::fromDouble(-3);
            f.incomeCheques = 2;
            f.incomeChequesTotal = Currency::fromDouble(300.5);
            f.outcomeCheques = 1;
            f.outcomeChequesTotal = Currency::fromDouble(1234.5);
        }
        SetKeyFiguresSource([f] { return f; });
        TickerStrip strip;
        QVERIFY(TickerClearInfoMsg(&strip));
        QVERIFY(TickerUpdateInfoMsg(&strip));
        const QByteArray expected = cp1256(expectedKeyFiguresPage(values));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readFile(page()), expected);

        const TickerLine& line = strip.line();
        QCOMPARE(line.direction, TickerDirection::Right);
        QCOMPARE(line.pieces.size(), 10);
        QCOMPARE(line.pieces[0].text, QStringLiteral("اجمالي عدد العملاء = ") + QString(3, QChar::Nbsp) + values[0] +
                                          QString(10, QChar::Nbsp));
        QCOMPARE(line.pieces[3].text, QStringLiteral("قيمة المخزون حاليا = ") + values[3] + QString(10, QChar::Nbsp));
        const QList<bool> arrows = {false, true, false, true, false, true, false, true, false, true};
        for (int i = 0; i < 10; ++i) QCOMPARE(line.pieces[i].arrow, arrows[i]);
        QCOMPARE(line.pieces[1].colour, QColor(255, 126, 94));
    }

    void failedFiguresKeepTheEmptyPage() {
        SetKeyFiguresSource([]() -> KeyFigures { throw DbError(QStringLiteral("no such table: Customers")); });
        TickerStrip strip;
        QVERIFY(TickerMainUpdateInfoMsg(&strip));
        // The click on the picture: the empty page, then the figures, which fail.
        QVERIFY(TickerClearInfoMsg(&strip));
        QVERIFY(!TickerUpdateInfoMsg(&strip));
        QCOMPARE(platform->get()->messages.size(), 1);
        // The engine's own words go to the log; the person reads ours.
        QCOMPARE(platform->get()->last().text, kUnexpectedFailureText);
        QCOMPARE(platform->get()->last().icon, MsgIcon::Critical);
        QCOMPARE(platform->get()->last().title, QStringLiteral("Tirvana - Tirvex"));
        QCOMPARE(readFile(page()), QByteArray("<html><body topmargin=9 leftmargin=0 bgcolor=#505050><b></b></body></html>\r\n"));
        QCOMPARE(strip.line().direction, TickerDirection::None);
    }

    // A folder that is missing, or lies under a plain file ("Not a directory"): told in our words
    // with the folder named, and the strip keeps what it showed.
    void unwritableFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "missing";
        QTest::newRow("under a file") << "plain.txt/inner";
    }
    void unwritableFolder() {
        QFETCH(QString, folder);
        QFile plain(tmp->filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        TickerStrip strip;
        QVERIFY(TickerMainUpdateInfoMsg(&strip));
        qputenv("TMP", tmp->filePath(folder).toLocal8Bit());
        QVERIFY(!TickerClearInfoMsg(&strip));
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->last().text, QStringLiteral("المجلد المؤقت %1 غير موجود، أنشئ هذا المجلد ثم أعد المحاولة")
                                                   .arg(isolated(tmp->filePath(folder))));
        QCOMPARE(platform->get()->last().icon, MsgIcon::Critical);
        // Nothing is shown after a failure: the strip keeps the banner.
        QCOMPARE(strip.line().direction, TickerDirection::Left);
        QVERIFY(!QFile::exists(tmp->filePath(folder + QStringLiteral("/ar.bmp"))));
    }

    void noFiguresSource() {
        TickerStrip strip;
        QVERIFY(!HasKeyFiguresSource());
        QVERIFY(!TickerUpdateInfoMsg(&strip));
        QVERIFY(!QFile::exists(page()));
    }
};

QTEST_MAIN(TestTickerPage)
#include "test_tickerpage.moc"
