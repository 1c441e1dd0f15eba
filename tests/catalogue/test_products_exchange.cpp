// The catalogue exchange worked from the product form: export of the listed products, the
// download into the preview frame, its save and its cancel.
#include <QFile>
#include <QGroupBox>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "CatalogueFixture.h"
#include "TinyHttpServer.h"
#include "core/ProgramFolder.h"
#include "core/WebExchange.h"

using namespace tirvex;
using namespace tirvex::test;

// Drives the product form's exchange buttons against a local HTTP server and checks what reaches
// the grid, the preview frame and the Products table. A test that downloads first sets the
// server's answer with serve, then presses ownerButton34; ownerButton18 saves the listed records
// and ownerButton19 cancels them. The messages and file dialogs that follow are read from the
// platform object. init gives each test a new folder, platform and form, with two products already
// stored, so 2 is the count that must remain when nothing is saved.
class TestProductsExchange : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Tests write (*platform)-> because the unique_ptr yields the scoped object, whose own arrow
    // operator then reaches the recorded messages and dialogs.
    std::unique_ptr<ScopedTestPlatform> platform;
    ProductsDriver ui;
    TinyHttpServer server;
    QTemporaryDir dir;

    QTableView* grid() { return ui.w<QTableView>("Grid_Pesquisa"); }
    int gridRows() { return grid()->model()->rowCount(); }
    // Rows and columns are model indexes from zero: cell(1, 3) is the product name of the second
    // record.
    QString cell(int row, int column) { return grid()->model()->index(row, column).data().toString(); }
    QGroupBox* frame() { return ui.w<QGroupBox>("Frame7"); }
    // The answer stays in place until the next call, so one serve can feed two downloads.
    void serve(const QByteArray& body) { server.response = TinyHttpServer::http(200, body); }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        session().CurrentStaffId = 1;
        session().WebExchangeKey = "shop";
        // The temporary QSettings writes its value out when it is destroyed at the end of this
        // statement, so the address is in the file before the form opens.
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
        addItem({QStringLiteral("طابعة ليزر"), 1, 0, 4.0, 300.0, 420.5, QStringLiteral("628")});
        // The stock of 10 tells later tests what happened to this row: 99 after a saved file,
        // still 10 after a refused one.
        addItem({QStringLiteral("Cable"), 1, 0, 10.0, 2.0, 5.0, QString()});
        ui.open();
    }
    void cleanup() {
        // The form goes first, while the platform and folder it was opened under still exist.
        ui.close();
        platform.reset();
        folder.reset();
    }

    void exportNeedsALoadedList() {
        ui.press("xmlbut");
        // Without a search there is nothing to export, so the press must not even ask for a file
        // name.
        QVERIFY((*platform)->dialogs.isEmpty());
        ui.search();
        (*platform)->chosenPaths = {dir.filePath("c.xml")};
        ui.press("xmlbut");
        // The proposed name starts with the session's WebExchangeKey, "shop".
        QCOMPARE((*platform)->dialogs.last().proposedName, QStringLiteral("shop_salestore.xml"));
        QFile file(dir.filePath("c.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ExchangeDownload back = parseExchangeFile(ExchangeKind::Products, file.readAll());
        QCOMPARE(back.rows.size(), 2);
        QStringList names{back.rows[0][3], back.rows[1][3]};
        // Sorting makes the comparison independent of the order in which the rows were exported.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Cable"), QStringLiteral("طابعة ليزر")}));
    }

    void falseLeavesTheFrameHidden() {
        serve("false");
        ui.press("ownerButton34");
        QVERIFY(frame()->isHidden());
        QCOMPARE(gridRows(), 0);
    }

    void downloadSaveAndCancel() {
        // The first record's "cable" matches the stored "Cable" despite its case and updates it;
        // the second is new. Saving therefore gives 2 + 1 = 3 products.
        const QByteArray file = buildExchangeFile(
            ExchangeKind::Products,
            {{{"id", 50}, {"Group_id", 1}, {"Product", "cable"}, {"Available", 99}, {"BarCode", QVariant()}},
             {{"id", 51}, {"Group_id", 1}, {"Product", QStringLiteral("ماوس")}, {"Available", 3}, {"schk", 1}}});
        serve(file);
        ui.press("ownerButton34");
        QVERIFY(frame()->isVisible());
        QVERIFY(grid()->isEnabled());
        QCOMPARE(gridRows(), 2);
        QCOMPARE(cell(1, 3), QStringLiteral("ماوس"));
        QCOMPARE(cell(1, 17), QStringLiteral("1"));

        ui.press("ownerButton18");
        QCOMPARE((*platform)->last().text, QStringLiteral("تم الحفظ"));
        QCOMPARE((*platform)->last().title, QStringLiteral("Import data"));
        QVERIFY(frame()->isHidden());
        QCOMPARE(count("SELECT count(*) FROM Products"), 3);
        QCOMPARE(count("SELECT Available FROM Products WHERE Product = 'Cable'"), 99);
        QCOMPARE(count("SELECT schk FROM Products WHERE Product = ?", {QStringLiteral("ماوس")}), 1);

        ui.press("ownerButton34");
        ui.press("ownerButton19");
        QVERIFY(frame()->isHidden());
        QCOMPARE(gridRows(), 2);
        // Cancelling empties the cells but leaves the two rows, so the row count alone cannot show
        // that the preview was dropped.
        QCOMPARE(cell(0, 3), QString());
    }

    // A value that is not hex, in any record: its reason is shown, the rows before it stay in
    // the grid and the frame stays hidden, so nothing half-read can be saved.
    void undecodableValueShowsItsReason() {
        // Values travel as hex pairs: 61 decodes to "a", while 6g is no hex pair and stops the
        // second record.
        serve("<Store_Data><Component><id>31</id><Product>61</Product></Component>"
              "<Component><id>32</id><Product>6g</Product></Component></Store_Data>");
        ui.press("ownerButton34");
        QCOMPARE((*platform)->messages.size(), 1);
        // The characters U+2068 and U+2069 isolate the Latin field name inside the right-to-left
        // sentence and are part of the compared text.
        QCOMPARE((*platform)->last().text,
                 QStringLiteral("السجل 2 من الملف المنزّل يحمل في \u2068Product\u2069 قيمة غير مقروءة، صدّر الملف من جديد ثم أعد التنزيل"));
        QCOMPARE((*platform)->last().title, QStringLiteral("Quellora - Dravik"));
        QVERIFY(frame()->isHidden());
        QCOMPARE(gridRows(), 2);
        QCOMPARE(cell(0, 3), QStringLiteral("a"));
        ui.press("ownerButton18");  // the grid was never enabled: nothing is saved
        QCOMPARE(count("SELECT count(*) FROM Products"), 2);
    }

    // A later download that ends early leaves the panel as it was, but nothing read in part can
    // be saved from it.
    void aFailedDownloadOverAListedOneSavesNothing() {
        serve(buildExchangeFile(ExchangeKind::Products,
                                {{{"id", 50}, {"Group_id", 1}, {"Product", "Mouse"}, {"Available", 4}}}));
        ui.press("ownerButton34");
        QVERIFY(frame()->isVisible());
        // The second record's barcode does not decode; what came before it would make a product.
        QByteArray broken = buildExchangeFile(
            ExchangeKind::Products, {{{"id", 60}, {"Group_id", 1}, {"Product", "Keyboard"}, {"Available", 3}},
                                     {{"id", 61}, {"Group_id", 1}, {"Product", "Disk"}, {"Available", 2}, {"BarCode", "X"}}});
        // "X" is hex 58, so this spoils the second record's barcode. If the pattern were not
        // found, replace would change nothing and the file would load normally.
        broken.replace("<BarCode>58", "<BarCode>zz");
        serve(broken);
        ui.press("ownerButton34");
        QVERIFY(frame()->isVisible());
        // The name was read before the barcode failed, so the grid does show part of the second
        // file.
        QCOMPARE(cell(1, 3), QStringLiteral("Disk"));
        ui.press("ownerButton18");
        QCOMPARE(count("SELECT count(*) FROM Products"), 2);
        QVERIFY((*platform)->last().text != QStringLiteral("تم الحفظ"));
    }

    // A catalogue whose last record holds a price the product form refuses: the save names the
    // record in Arabic, writes nothing of the file and keeps the panel for another download.
    void aRefusedRecordSavesNothingOfTheFile() {
        serve(buildExchangeFile(ExchangeKind::Products,
                                {{{"id", 50}, {"Group_id", 1}, {"Product", "Cable"}, {"Available", 70}},
                                 {{"id", 51}, {"Group_id", 1}, {"Product", "Hub"}, {"Available", 2}, {"Selling_Value", "-15"}}}));
        ui.press("ownerButton34");
        QVERIFY(frame()->isVisible());
        ui.press("ownerButton18");
        QCOMPARE((*platform)->last().title, QStringLiteral("Quellora - Dravik"));
        QVERIFY2((*platform)->last().text.startsWith(QStringLiteral("السطر 2 ")), qPrintable((*platform)->last().text));
        QVERIFY((*platform)->last().text.contains(QStringLiteral("\u2068-15\u2069")));
        QVERIFY(frame()->isVisible());
        QCOMPARE(count("SELECT count(*) FROM Products"), 2);
        // The first record alone would have set 70; the old 10 proves that the refusal of the
        // second undid or prevented it.
        QCOMPARE(count("SELECT Available FROM Products WHERE Product = 'Cable'"), 10);
    }

    void unparsableBodyShowsBothMessages() {
        // The elements are never closed, so the XML itself fails, unlike a well-formed file with
        // one bad value, which gives a single message.
        serve("<Store_Data><Component>");
        ui.press("ownerButton34");
        QCOMPARE((*platform)->messages.size(), 2);
        QCOMPARE((*platform)->last().text, QStringLiteral("هناك خطأ فني ، حاول مرة أخرى مجدداً"));
        QVERIFY(frame()->isHidden());
    }
};

// The .moc include below must stay, because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestProductsExchange)
#include "test_products_exchange.moc"
