// The supplier window worked as a user works it: typing, pressing its buttons, clicking the list,
// copying to and from the customer window, printing, exporting and exchanging, then looking at
// Company, at what was shown and at the files written.
#include <QGroupBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "SuppliersFixture.h"
#include "TinyHttpServer.h"
#include "Tools.h"
#include "core/ProgramFolder.h"
#include "core/WebExchange.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Compared whole with the last message the test platform recorded, so a change of wording in the
// window has to be made here too.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kCodeTaken = QStringLiteral("هذا الكود موجود مسبقاً !");
const QString kNoName = QStringLiteral("من فضلك ادخل الاسم");
}  // namespace

// Each test drives the real window through ui, with the platform standing in for message boxes,
// file dialogs and the print preview, and a local HTTP server standing in for the exchange site.
// Results are read back from Company, from the recorded messages and from the files written.
class TestSuppliersForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, so it is valid from init until cleanup resets the owner.
    TestPlatform* tp = nullptr;
    SuppliersDriver ui;
    // Answers with whatever response holds and keeps the text of the last request; a test sets
    // response before it presses the fetch button.
    TinyHttpServer server;
    // Lives as long as the test object, not one test, so files from earlier tests stay; the tests
    // therefore use distinct file names.
    QTemporaryDir dir;

    qint64 suppliers() { return count(QStringLiteral("SELECT COUNT(*) FROM Company")); }
    // A column name cannot be bound as a parameter, so it is placed in the SQL text, while the id
    // is bound.
    QVariant column(qint64 id, const char* name) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Company WHERE id = ?").arg(QLatin1String(name)), {id});
    }
    void openForm() {
        ui.open();
        // Drops what was recorded while opening, so message counts and last() speak of the test's
        // own actions.
        tp->clear();
    }
    // Adds only while no supplier is loaded; with one loaded, SaveBut edits that supplier instead.
    // Boxes other than code and name keep what they hold.
    void saveNew(const QString& code, const QString& name) {
        ui.type("Codetxt", code);
        ui.type("Nametxt", name);
        ui.press("SaveBut");
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().CurrentStaffId = 1;
        session().WebExchangeKey = QStringLiteral("shop");
        // The temporary QSettings object is destroyed at the end of the statement, which writes
        // the value to disk before a form can read it.
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
        registerSupplierForms();
    }
    // The window closes while the platform and the database folder still exist; the folder is the
    // last to go.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void openingAndFocusColours() {
        openForm();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("الشركات"));
        // An empty list is one blank row in a disabled grid, not zero rows; the search test
        // expects the same for no hits.
        QCOMPARE(ui.gridRows(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        QVERIFY(!ui.enabled("DeleteBut"));
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("0"));
        QVERIFY(ui.w<QGroupBox>("Frame7")->isHidden());
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        auto* fields = ui.w<QComboBox>("SearchFieldtxt");
        QCOMPARE(fields->count(), 5);
        QCOMPARE(fields->itemText(0), QStringLiteral("-- Choose --"));
        auto* name = ui.w<QLineEdit>("Nametxt");
        QCOMPARE(name->palette().color(QPalette::Base), QColor(239, 244, 248));
        // Typing gives the box the focus and turns it white; moving the focus to another box
        // brings the resting colour back.
        ui.type("Nametxt", QStringLiteral("abc"));
        QCOMPARE(name->palette().color(QPalette::Base), QColor(255, 255, 255));
        ui.w<QLineEdit>("Codetxt")->setFocus();
        QCOMPARE(name->palette().color(QPalette::Base), QColor(239, 244, 248));
    }

    // The write rules: a name is required; a code is unique on add only, empty codes included,
    // and rows without any code (added by name alone) never clash.
    void saveRules() {
        // A row given only a name has a null Code, so the first empty code saved below does not
        // clash with it.
        db().exec(QStringLiteral("INSERT INTO Company (Name) VALUES ('بالاسم فقط')"));
        openForm();
        saveNew(QString(), QString());
        QCOMPARE(tp->last().text, kNoName);
        QCOMPARE(suppliers(), 1);
        saveNew(QString(), QStringLiteral("بلا كود"));
        QCOMPARE(tp->last().text, kSaved);
        // The save before stored an empty text as the code, and a second empty text equals it.
        saveNew(QString(), QStringLiteral("بلا كود 2"));
        QCOMPARE(tp->last().text, kCodeTaken);
        saveNew(QStringLiteral("S-1"), QStringLiteral("O'Brien & Co"));
        QCOMPARE(tp->last().text, kSaved);
        // Differs from S-1 in case alone and is still refused.
        saveNew(QStringLiteral("s-1"), QStringLiteral("another"));
        QCOMPARE(tp->last().text, kCodeTaken);
        saveNew(QStringLiteral("S-2"), QStringLiteral("O'Brien & Co"));  // names may repeat
        QCOMPARE(tp->last().text, kSaved);
        // The row inserted by SQL plus three accepted saves; the three refused ones added nothing.
        QCOMPARE(suppliers(), 4);
        // Two rows now share this name; the smaller id is the one saved first, with code S-1.
        const qint64 obrien = db().scalar("SELECT min(id) FROM Company WHERE Name = ?", {QStringLiteral("O'Brien & Co")}).toLongLong();
        QCOMPARE(column(obrien, "Code").toString(), QStringLiteral("S-1"));
        QCOMPARE(column(obrien, "Fax").toString(), QString());  // empty text, not null
        QVERIFY(!column(obrien, "Fax").isNull());

        // Editing may take another supplier's code; the amount is read as the save reads it.
        ui.load(QStringLiteral("بلا كود"));
        QVERIFY(ui.enabled("DeleteBut"));
        ui.type("Codetxt", QStringLiteral("S-1"));
        // The box names and the columns are shifted by one: phonetxt is stored in Phone1 and
        // Phone1txt in Phone2.
        ui.type("phonetxt", QStringLiteral("0123"));
        ui.type("Phone1txt", QStringLiteral("0456"));
        ui.choose("Option2");
        // The thousands separator must not cut the number short: 1,500.50 is stored as 1500.5.
        ui.type("Rasidtxt", QStringLiteral("1,500.50"));
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("تم تعديل البيانات"));
        const qint64 edited = db().scalar("SELECT id FROM Company WHERE Name = ?", {QStringLiteral("بلا كود")}).toLongLong();
        QCOMPARE(column(edited, "Code").toString(), QStringLiteral("S-1"));
        QCOMPARE(column(edited, "Phone1").toString(), QStringLiteral("0123"));
        QCOMPARE(column(edited, "Phone2").toString(), QStringLiteral("0456"));
        QCOMPARE(column(edited, "MD").toInt(), 2);
        QCOMPARE(column(edited, "RSD").toDouble(), 1500.5);
        // A successful edit leaves nothing loaded, so the next save would add a supplier and not
        // rewrite this one.
        QVERIFY(!ui.enabled("DeleteBut"));

        // Loading shows the amount formatted; the row added by name alone shows debit and 0.
        ui.load(QStringLiteral("بلا كود"));
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("1,500.50"));
        QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
        ui.load(QStringLiteral("بالاسم فقط"));
        QCOMPARE(ui.text("Codetxt"), QString());
        QCOMPARE(ui.text("phonetxt"), QString());
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        // A loaded null amount is formatted as 0.00, while the freshly opened window shows a plain
        // 0.
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("0.00"));

        // Delete asks, then removes the row only.
        addPurchase(edited, 100);
        ui.load(QStringLiteral("بلا كود"));
        // The answer is queued before the press, because the question is asked and answered inside
        // press().
        tp->answers.push_back(MsgAnswer::No);
        ui.press("DeleteBut");
        QCOMPARE(suppliers(), 4);
        tp->answers.push_back(MsgAnswer::Yes);
        ui.press("DeleteBut");
        QCOMPARE(tp->last().text, QStringLiteral("تم حذف البيانات"));
        QCOMPARE(suppliers(), 3);
        // The purchase outlives its supplier, which is why a balance can still be asked for a
        // deleted id.
        QCOMPARE(count("SELECT COUNT(*) FROM Comp_in"), 1);
    }

    // The field number is the index in SearchFieldtxt: 0 is the -- Choose -- entry, 1 the code, 2
    // the name, 3 the city and 4 the country.
    void search_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // With no field chosen the text x is ignored, and the names come in order of entry.
        QTest::newRow("choose lists by entry") << 0 << "x" << QStringList{"Zed", "alpha", "Beta", "Ca'ro"};
        // Name order ignores case; a plain byte order would put alpha after Zed.
        QTest::newRow("name empty lists by name") << 2 << "" << QStringList{"alpha", "Beta", "Ca'ro", "Zed"};
        // The text must stand at the start: 001 and 002 match, while 100 and 300 contain 00
        // further on and do not.
        QTest::newRow("code 00 by name") << 1 << "00" << QStringList{"Beta", "Zed"};
        // Cairo and cairo match, but Alcala, which has ca in the middle, does not.
        QTest::newRow("city ca, case ignored") << 3 << "ca" << QStringList{"alpha", "Zed"};
        QTest::newRow("apostrophe") << 2 << "Ca'" << QStringList{"Ca'ro"};
        // The percent sign is searched for as itself; taken as an SQL wildcard it would list all
        // four suppliers.
        QTest::newRow("percent is a letter") << 2 << "%" << QStringList{};
        QTest::newRow("country") << 4 << "eg" << QStringList{"Beta"};
    }
    void search() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        addSupplier({"Zed", "001", 1, 0.0, "Cairo"});
        addSupplier({"alpha", "100", 1, 0.0, "cairo"});
        addSupplier({"Beta", "002", 2, 250.5, "Alcala", "Egypt"});
        addSupplier({"Ca'ro", "300", 1, 0.0, QString()});
        openForm();
        // Loads a supplier first, so that the checks at the end can tell a search that empties the
        // boxes from one that keeps them.
        ui.load(QStringLiteral("Zed"));
        ui.search(field, text);
        if (names.isEmpty()) {
            QCOMPARE(ui.gridRows(), 1);
            QVERIFY(!ui.grid()->isEnabled());
        } else {
            QCOMPARE(ui.column(1), names);
            // Rows are striped: the first data row is white and the second one tinted, so the tint
            // needs at least two hits.
            QCOMPARE(ui.cellColour(1, 6), QColor(255, 255, 255));
            if (names.size() > 1) QCOMPARE(ui.cellColour(2, 0), QColor(255, 238, 192));
        }
        // A search by a field empties the boxes and leaves nothing loaded; "-- Choose --" keeps them.
        QCOMPARE(ui.text("Nametxt").isEmpty(), field != 0);
        QCOMPARE(ui.enabled("DeleteBut"), field == 0);
        // Beta opens on the credit side with 250.5 and has no documents, so its balance is
        // negative and shown without padding zeros.
        if (names.contains("Beta")) QCOMPARE(ui.cell(ui.rowOf("Beta"), 6), QStringLiteral("-250.5"));
    }

    void copyFromCustomerAndBack() {
        const qint64 customer = addCustomer({QStringLiteral("عميل ناصر"), 1, 0.0, 1, QString(), QStringLiteral("جدة"),
                                             QString(), QStringLiteral("0555")});
        db().exec("UPDATE Customers SET Address = 'حي الروضة' WHERE id = ?", {customer});
        addSupplier({QStringLiteral("مورد سامي"), "M1", 1, 0.0, QStringLiteral("الرياض"), QStringLiteral("السعودية"),
                     QStringLiteral("0111"), QStringLiteral("s@x.sa")});
        openForm();
        // A marker in a box the customer picker does not write; it must survive the copy.
        ui.type("Notetxt", QStringLiteral("kept"));
        // "C2S": the customer picker writes four boxes of this window and nothing else.
        bool ran = false;
        // Runs inside the modal customer window that the button press below opens, so it has to be
        // queued first.
        QTimer::singleShot(0, [&] {
            CustomersDriver c;
            c.form = forms().loaded<CustomersFrm>();
            QVERIFY(c.form && c.form->isVisible());
            c.load(QStringLiteral("عميل ناصر"));
            c.press("ownerButton2");
            // A failed QVERIFY or QCOMPARE in a lambda returns from the lambda alone. Reaching
            // this line is the proof that the steps before it held, and the QVERIFY(ran) after the
            // press passes that on to the test.
            ran = true;
        });
        ui.press("ownerButton10");
        QVERIFY(ran);
        QCOMPARE(ui.text("Nametxt"), QStringLiteral("عميل ناصر"));
        QCOMPARE(ui.text("Addresstxt"), QStringLiteral("حي الروضة"));
        QCOMPARE(ui.text("Citytxt"), QStringLiteral("جدة"));
        QCOMPARE(ui.text("phonetxt"), QStringLiteral("0555"));
        QCOMPARE(ui.text("Notetxt"), QStringLiteral("kept"));
        // The copy fills boxes and saves nothing, so Company still holds just the supplier added
        // above.
        QCOMPARE(suppliers(), 1);
        ui.close();

        // "S2C": the customer window's button opens the supplier picker, which fills its boxes.
        CustomersDriver c;
        c.open();
        ran = false;
        QTimer::singleShot(0, [&] {
            Driver<MWFrm> p;
            p.form = forms().loaded<MWFrm>();
            QVERIFY(p.form && p.form->isVisible());
            QCOMPARE(p.column(0), QStringList{QStringLiteral("مورد سامي")});
            p.clickRow(1);
            ran = true;
        });
        c.press("ownerButton10");
        QVERIFY(ran);
        // The choice closed the picker by itself; nothing in the lambda unloads it.
        QCOMPARE(forms().loaded<MWFrm>(), nullptr);
        QCOMPARE(c.text("Nametxt"), QStringLiteral("مورد سامي"));
        QCOMPARE(c.text("Citytxt"), QStringLiteral("الرياض"));
        QCOMPARE(c.text("Countrytxt"), QStringLiteral("السعودية"));
        QCOMPARE(c.text("Mobiletxt"), QStringLiteral("0111"));
        QCOMPARE(c.text("Emailtxt"), QStringLiteral("s@x.sa"));
        c.close();
    }

    void printout() {
        db().exec("UPDATE Setup SET Company = ?, Address = ?, Tel = ?",
                  {QStringLiteral("مؤسسة تيرفانا"), QStringLiteral("جدة"), QStringLiteral("0126543210")});
        const qint64 a = addSupplier({QStringLiteral("Alpha Trading"), "A1", 1, 1500.0, "Cairo"});
        addSupplier({QStringLiteral("Beta Supplies"), "B1", 2, 250.5, "Giza"});
        // Alpha comes to 1500 + 100.25 = 1,600.25 and Beta to -250.50, which makes the printed
        // total 1,349.75.
        addPurchase(a, 100.25);
        openForm();
        // Must be set before the button is pressed, as the preview is written to this path during
        // the press.
        tp->previewPdf = dir.filePath(QStringLiteral("suppliers.pdf"));
        ui.press("ownerButton1");
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        for (const QString& expected : {QStringLiteral("Alpha Trading"), QStringLiteral("Beta Supplies"),
                                        QStringLiteral("1,600.25"), QStringLiteral("-250.50"), QStringLiteral("1,349.75"),
                                        QStringLiteral("Print date")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
        // The printout leaves one row per supplier in the Company_RPT table.
        QCOMPARE(count("SELECT COUNT(*) FROM Company_RPT"), 2);
    }

    void exportsParse() {
        // The ampersand and angle brackets break both formats unless they are escaped, so the name
        // is read back through a parser and not searched for as text.
        addSupplier({QStringLiteral("Cable & Plug <USB>"), "C1", 1, 10.0, QStringLiteral("جدة")});
        addSupplier({QStringLiteral("مورد"), "C2", 1, 0.0});
        openForm();
        const QString xml = dir.filePath(QStringLiteral("s.xml")), html = dir.filePath(QStringLiteral("s.html"));
        // Stands for the path the user picks in the save dialog; an empty list, as at the end of
        // this test, is a cancelled dialog.
        tp->chosenPaths = {xml};
        // The first button only shows the frame with the export choices; the second writes the XML
        // file and hides the frame again.
        ui.press("ownerButton4");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isVisible());
        ui.press("ownerButton3");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Supplying_Companies.xml"));
        const ToolRun lint = runTool("xmllint", {"--xpath", "string(/Companies_Data/Record[1]/Name)", xml});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        QCOMPARE(lint.text().trimmed(), QStringLiteral("Cable & Plug <USB>"));
        const ToolRun city = runTool("xmllint", {"--xpath", "string(/Companies_Data/Record[1]/City)", xml});
        QCOMPARE(city.text().trimmed(), QStringLiteral("جدة"));
        tp->chosenPaths = {html};
        ui.press("ownerButton4");
        ui.press("ownerButton6");
        // Row 1 of the table is the heading, so row 2 is the first supplier, and its second cell
        // holds the name.
        const ToolRun page = runTool("xmllint", {"--html", "--encode", "UTF-8", "--xpath", "string(//tr[2]/td[2])", html});
        QCOMPARE(page.text().trimmed(), QStringLiteral("Cable & Plug <USB>"));
        // A cancelled dialog writes nothing.
        QFile::remove(xml);
        tp->chosenPaths.clear();
        ui.press("ownerButton4");
        ui.press("ownerButton3");
        QVERIFY(!QFile::exists(xml));
    }

    void exchangeRoundTrip() {
        const qint64 a = addSupplier({QStringLiteral("مورد عربي"), "A1", 2, 75.5, QStringLiteral("جدة")});
        addSupplier({QStringLiteral("Second"), "B2", 1, 0.0});
        openForm();
        const QString file = dir.filePath(QStringLiteral("shop_suppliers.xml"));
        tp->chosenPaths = {file};
        ui.press("xmlbut");
        // The proposed name starts with the exchange key set in init, and the download further
        // down asks the server for the same name.
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("shop_suppliers.xml"));
        const QByteArray written = readFile(file);
        QVERIFY(runTool("xmllint", {"--noout", file}).ok());
        QCOMPARE(written.count("<details>"), 2);
        // The supplier has no fax, yet the element is written with a filler; after the import at
        // the end of this test the column holds the word none.
        QVERIFY(written.contains("<Fax>6e 6f 6e 65\r\n</Fax>"));

        // Into a second database: one name matches and is rewritten, one is added.
        ui.close();
        folder.reset();
        folder = std::make_unique<TestFolder>();
        // The folder was replaced in mid-test, so the key and the server address that init set are
        // set again before the window opens.
        session().WebExchangeKey = QStringLiteral("shop");
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
        const qint64 local = addSupplier({QStringLiteral("Second"), "OLD", 1, 5.0});
        // The server hands back the exact bytes exported above, so writer and reader are tested
        // against each other.
        server.response = TinyHttpServer::http(200, written);
        openForm();
        ui.press("ownerButton34");
        QVERIFY(server.lastRequest.contains("GET /toxml/export/upload/shop_suppliers.xml"));
        QVERIFY(ui.w<QGroupBox>("Frame7")->isVisible());
        // Both records are listed for a look before anything is written; the merge waits for the
        // next button.
        QCOMPARE(ui.grid("Grid_Pesquisa")->model()->rowCount(), 2);
        ui.press("ownerButton16");
        QCOMPARE(tp->last().text, QStringLiteral("تم الحفظ"));
        QCOMPARE(tp->last().title, QStringLiteral("Import data"));
        // Second was matched by name and rewritten, مورد عربي was added: 1 + 1 = 2.
        QCOMPARE(suppliers(), 2);
        QCOMPARE(column(local, "Code").toString(), QStringLiteral("B2"));
        const qint64 added = db().scalar("SELECT id FROM Company WHERE Name = ?", {QStringLiteral("مورد عربي")}).toLongLong();
        QCOMPARE(column(added, "City").toString(), QStringLiteral("جدة"));
        QCOMPARE(column(added, "MD").toInt(), 2);
        QCOMPARE(column(added, "RSD").toDouble(), 75.5);
        QCOMPARE(column(added, "Fax").toString(), QStringLiteral("none"));
        Q_UNUSED(a);
    }

    void exchangeAnswers_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("messages");
        // A well-formed file with no records: it is shown like any other, and the same bytes sent
        // with status 404 are not.
        const QByteArray good = buildExchangeFile(ExchangeKind::Suppliers, {});
        QTest::newRow("empty file") << TinyHttpServer::http(200, good) << true << 0;
        QTest::newRow("false") << TinyHttpServer::http(200, "false") << false << 0;
        QTest::newRow("not found") << TinyHttpServer::http(404, good) << false << 0;
        QTest::newRow("HTTP Error text") << TinyHttpServer::http(200, "<b>HTTP Error 500</b>") << false << 0;
        // Of the five answers this is the one that reports to the user, with two messages; the
        // other refusals stay silent.
        QTest::newRow("not well-formed") << TinyHttpServer::http(200, "<Supplier_Data><details>") << false << 2;
    }
    void exchangeAnswers() {
        QFETCH(QByteArray, response);
        QFETCH(bool, shown);
        QFETCH(int, messages);
        server.response = response;
        openForm();
        ui.press("ownerButton34");
        QCOMPARE(ui.w<QGroupBox>("Frame7")->isVisible(), shown);
        QCOMPARE(int(tp->messages.size()), messages);
        // Merging zero records still counts as a success and ends with the saved message.
        if (shown) {
            ui.press("ownerButton16");
            QCOMPARE(tp->last().text, QStringLiteral("تم الحفظ"));
        }
    }

    // Every row is checked before the first write: a bad number anywhere leaves Company untouched.
    void malformedRowWritesNothing() {
        auto record = [](const QString& name, const QVariant& rsd) {
            ExchangeRecord r;
            r.append({QStringLiteral("Name"), name});
            r.append({QStringLiteral("MD"), 1});
            r.append({QStringLiteral("RSD"), rsd});
            return r;
        };
        // The good record comes first on purpose: writing row by row would have stored it before
        // the third was reached. The null amount in between is not what the error names, so an
        // absent amount is accepted.
        server.response = TinyHttpServer::http(
            200, buildExchangeFile(ExchangeKind::Suppliers, {record("good", 5), record("none-amount", QVariant()),
                                                             record("bad", QStringLiteral("12abc"))}));
        openForm();
        ui.press("ownerButton34");
        ui.press("ownerButton16");
        QCOMPARE(tp->last().title, kExchangeErrorTitle);
        QVERIFY(tp->last().text.contains(QStringLiteral("12abc")));
        QCOMPARE(suppliers(), 0);
        // The frame stays open after a refusal, so the list that was fetched is still there to
        // look at.
        QVERIFY(ui.w<QGroupBox>("Frame7")->isVisible());
    }

    // A record the supplier card could not have stored refuses the whole file, naming the line,
    // the value and the column by the card's caption, in Arabic alone; nothing of it is written.
    void hostileRowRefusesTheFile_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");  // the value the refusal shows set apart; empty: none
        QTest::addColumn<QString>("caption");

        const QString side = QStringLiteral("رصيد أول المدة (مدين / دائن)");
        const QString amount = QStringLiteral("رصيد أول المدة");
        const QString code = QStringLiteral("الكود");
        // The side must be written as a bare 1 or 2; forms that merely equal one of them as
        // numbers, such as +1, 1e0 and 2.0, are refused as well.
        QTest::newRow("side of 0") << "MD" << "0" << "0" << side;
        QTest::newRow("side of 3") << "MD" << "3" << "3" << side;
        QTest::newRow("side with a sign") << "MD" << "+1" << "+1" << side;
        QTest::newRow("side with an exponent") << "MD" << "1e0" << "1e0" << side;
        QTest::newRow("side by a fraction") << "MD" << "2.0" << "2.0" << side;
        QTest::newRow("amount with letters") << "RSD" << "12abc" << "12abc" << amount;
        QTest::newRow("amount with an exponent") << "RSD" << "1e3" << "1e3" << amount;
        QTest::newRow("amount with a sign") << "RSD" << "+5" << "+5" << amount;
        QTest::newRow("amount below the currency") << "RSD" << "-1e20" << "-1e20" << amount;
        // In ten-thousandths this is 10 to the 19th, more than the roughly 9.22 times 10 to the
        // 18th that a signed 64-bit integer can hold.
        QTest::newRow("amount beyond the currency") << "RSD" << "1000000000000000" << "1000000000000000" << amount;
        // From here on come values with control characters; the message gives the caption without
        // repeating the value, so the third column is empty.
        QTest::newRow("a NUL in the name") << "Name" << QStringLiteral("مورد") + QChar(0) + "X" << "" << QStringLiteral("الاسم");
        QTest::newRow("a control character in the code") << "Code" << "C\x1b" << "" << code;
        QTest::newRow("a line break in the notes") << "Notetxt" << "a\nb" << "" << QStringLiteral("ملاحظات");
        QTest::newRow("a tab in the web site") << "WebSite" << "w\tw" << "" << QStringLiteral("موقع الانترنت");
        QTest::newRow("code another supplier holds") << "Code" << "HELD" << "HELD" << code;
        QTest::newRow("code another case holds") << "Code" << "held" << "held" << code;
        // T3 belongs to the third record, so the clash shows only when a row is compared with
        // those that come after it.
        QTest::newRow("code a later new row gives") << "Code" << "T3" << "T3" << code;
        // Local is rewritten by the first record under its own code L1, so that code is still
        // taken when the second record asks for it.
        QTest::newRow("code a rewritten supplier keeps") << "Code" << "L1" << "L1" << code;
    }
    void hostileRowRefusesTheFile() {
        QFETCH(QString, element);
        QFETCH(QString, value);
        QFETCH(QString, named);
        QFETCH(QString, caption);
        addSupplier({QStringLiteral("Local"), "L1", 1, 5.0});
        addSupplier({QStringLiteral("Holder"), "HELD", 2, 1.0});
        // A record that would merge without complaint, so that the one element changed below is
        // the only ground for refusal. The id is 7 in every record, and the merge matches by name.
        const auto record = [](const QString& name, const QString& code) {
            return ExchangeRecord{{"id", 7}, {"Code", code}, {"Name", name}, {"MD", 1}, {"RSD", 10}};
        };
        ExchangeRecord hostile = record(QStringLiteral("Other"), "O2");
        bool placed = false;
        // Replaces the value where the record already has the element; Notetxt and WebSite are not
        // in it and are appended after the loop.
        for (ExchangeElement& e : hostile)
            if (e.name == element) placed = (e.value = value, true);
        if (!placed) hostile.append({element, value});
        server.response = TinyHttpServer::http(
            200, buildExchangeFile(ExchangeKind::Suppliers,
                                   {record(QStringLiteral("Local"), "L1"), hostile, record(QStringLiteral("Third"), "T3")}));
        // Copies every column of every row, so a rewrite shows as well as an insert. The first
        // record would change Local's amount from 5 to 10 if the merge wrote anything.
        const auto snapshot = [] {
            QList<QVariantList> all;
            Query q = db().query("SELECT * FROM Company ORDER BY id");
            while (q.next()) {
                QVariantList row;
                for (int c = 0; c < q.columnCount(); ++c) row << q.value(c);
                all << row;
            }
            return all;
        };
        const QList<QVariantList> before = snapshot();
        openForm();
        ui.press("ownerButton34");
        ui.press("ownerButton16");
        const QString text = tp->last().text;
        QCOMPARE(tp->last().title, kExchangeErrorTitle);
        QVERIFY2(text.startsWith(QStringLiteral("السطر 2 ")), qPrintable(text));
        // U+2068 and U+2069 isolate the value, so a Latin code or a signed number keeps its own
        // reading direction inside the Arabic sentence.
        if (!named.isEmpty()) QVERIFY2(text.contains(QChar(0x2068) + named + QChar(0x2069)), qPrintable(text));
        QVERIFY2(text.contains(QChar(0x2068) + caption + QChar(0x2069)), qPrintable(text));
        // No element name may show in the message; the user knows the fields by their captions.
        for (const QString& column : exchangeKind(ExchangeKind::Suppliers).readElements)
            QVERIFY2(!text.contains(column, Qt::CaseInsensitive), qPrintable(text));
        // The isolates checked above belong to the format category and pass, while a line break or
        // a control character copied from the value would fail.
        for (const QChar c : text) QVERIFY(c.category() != QChar::Other_Control);
        QCOMPARE(snapshot(), before);
        QVERIFY(ui.w<QGroupBox>("Frame7")->isVisible());
    }

    // What a shop may hold merges whole: an opening balance below zero, suppliers stored by name
    // alone (no code, written "none"), two suppliers trading their codes, a new supplier taking
    // the code a rewritten one gives up, and an existing supplier rewritten onto a code in use,
    // which the card's edit does not check either.
    void soundFileMergesWhole() {
        // A and B trade X1 and X2, C gives up X3 which New then takes, and K1 stays with Keeper
        // while C moves onto it. Checking codes row by row against the table would refuse the
        // trade, since X2 is still B's when the first record is read.
        const qint64 a = addSupplier({QStringLiteral("A"), "X1", 1, 0.0});
        const qint64 b = addSupplier({QStringLiteral("B"), "X2", 1, 0.0});
        const qint64 c = addSupplier({QStringLiteral("C"), "X3", 1, 0.0});
        addSupplier({QStringLiteral("Keeper"), "K1", 1, 0.0});
        const auto record = [](const QString& name, const QVariant& code, const QVariant& md, const QVariant& rsd) {
            return ExchangeRecord{{"id", 7}, {"Code", code}, {"Name", name}, {"MD", md}, {"RSD", rsd}};
        };
        // The lower-case a must find the supplier stored as A, or it would be added as a new one.
        // C appears twice, with Y3 and then K1.
        server.response = TinyHttpServer::http(
            200, buildExchangeFile(ExchangeKind::Suppliers,
                                   {record("a", "X2", 2, "-40.5"), record("B", "X1", 1, "0"),
                                    record(QStringLiteral("بالاسم 1"), QVariant(), QVariant(), QVariant()),
                                    record(QStringLiteral("بالاسم 2"), QVariant(), QVariant(), QVariant()),
                                    record("C", "Y3", 1, "1"), record("New", "X3", 2, "999999999999.99"),
                                    record("C", "K1", 1, "2")}));
        openForm();
        ui.press("ownerButton34");
        ui.press("ownerButton16");
        QCOMPARE(tp->last().text, QStringLiteral("تم الحفظ"));
        QCOMPARE(column(a, "Code").toString(), QStringLiteral("X2"));
        QCOMPARE(column(a, "MD").toInt(), 2);
        QCOMPARE(column(a, "RSD").toDouble(), -40.5);
        QCOMPARE(column(b, "Code").toString(), QStringLiteral("X1"));
        // The later of the two records for C wins, with code K1 and amount 2; Y3 is not kept.
        QCOMPARE(column(c, "Code").toString(), QStringLiteral("K1"));
        QCOMPARE(column(c, "RSD").toDouble(), 2.0);
        // The amount has to come through a large value without losing its two decimals.
        QCOMPARE(count("SELECT COUNT(*) FROM Company WHERE Name = 'New' AND Code = 'X3' AND MD = 2 AND RSD = 999999999999.99"), 1);
        // The missing code is stored as the word none on both rows, so that word does not count as
        // a clash, while side and amount stay null and do not become 0.
        QCOMPARE(count("SELECT COUNT(*) FROM Company WHERE Name LIKE 'بالاسم _' AND Code = 'none' AND MD IS NULL AND RSD IS NULL"), 2);
        // Four suppliers before the merge, two added by name alone and New make seven; A, B and C
        // were rewritten in place.
        QCOMPARE(suppliers(), 7);
    }
};

QTEST_MAIN(TestSuppliersForm)
#include "test_suppliers_form.moc"
