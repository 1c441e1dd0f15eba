// The web exchange of transfers: the saved transfer written as its exchange file (read back with an
// outside XML parser), and downloads from a loopback service into a new, unsaved transfer; a file
// that fails any check is refused whole with its reason and leaves the empty new transfer.
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "documents/LineMaths.h"
#include "TinyHttpServer.h"
#include "Tools.h"
#include "TransferFixture.h"
#include "core/ProgramFolder.h"
#include "core/WebExchange.h"
#include "documents/DocumentEdits.h"
#include "documents/WorkingSerials.h"
#include "transfers/TransferExchange.h"
#include "transfers/TransferForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Writes the UTF-8 bytes of the value as two hex digits and a space, then drops the last space:
// "10" becomes "31 30". An empty value gives an empty element.
QByteArray hexOf(const QString& value) {
    QByteArray hex;
    for (char c : value.toUtf8()) hex += QByteArray(1, c).toHex() + ' ';
    return hex.trimmed();
}
// A component as another installation writes it: elements by name in any order, values in hex.
QByteArray component(const QList<QPair<QString, QString>>& elements) {
    QByteArray out = "<Component>\r\n";
    // The line break before the closing tag belongs to the element's text, so the reader has to
    // ignore white space around the hex pairs: cost "10" is sent as "31 30" and a line break.
    for (const auto& [name, value] : elements)
        out += "<" + name.toLatin1() + ">" + hexOf(value) + "\r\n</" + name.toLatin1() + ">\r\n";
    return out + "</Component>\r\n";
}
// Components go in as raw bytes, unchecked, so a test can also wrap a broken one in a good
// declaration and root.
QByteArray fileOf(const QList<QByteArray>& components) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<OutStore_Data>\r\n";
    for (const QByteArray& c : components) out += c;
    return out + "</OutStore_Data>\r\n";
}
using Elements = QList<QPair<QString, QString>>;
// One good transfer line from Store A to Store B. The total is fixed text, 2 x 1,500 + 10 = 3,010,
// and does not follow the amount: a line of 0.5 still carries 3,010.00.
Elements line(const QString& product, const QString& amount, const QString& opt = QStringLiteral("3"),
              const QString& date = QStringLiteral("2026/05/17")) {
    // storeto must stay the first pair: the "unknown store" row changes it by index 0.
    return {{"storeto", "Store B"}, {"product", product}, {"amount", amount}, {"price", "1,500.00"}, {"cost", "10"},
            {"total", "3,010.00"},  {"storeop", opt},     {"storefrom", "Store A"}, {"storedate", date}, {"id", "77"}};
}
}  // namespace

class TestTransferExchange : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Owns the platform that tp points into; tp is valid from init() until cleanup() resets this.
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    TransferDriver ui;
    QTemporaryDir out;
    // Row ids that init() fills again for every test.
    qint64 storeA = 0, storeB = 0, mouse = 0;

    // The local QSettings object writes the address to the file when it goes out of scope, so it
    // is on disk before a test presses the download button.
    void setBase(const QString& base) {
        QSettings s(settingsPath(), QSettings::IniFormat);
        s.setValue("Exchange/BaseAddress", base);
    }

private slots:
    // The folder and the platform come first, the session is reset before its key and staff id are
    // set, and the stores, products and form registration are in place before the form opens.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        // This key is the first part of the exchange file's name, k3y_outstore.xml, in the save
        // dialog and in the download address alike.
        session().WebExchangeKey = QStringLiteral("k3y");
        const qint64 staff = addStaff(QStringLiteral("keeper"), QString(), true);
        setRights(staff, grantAllBut({}));
        session().CurrentStaffId = staff;
        storeA = addStore(QStringLiteral("A"), QStringLiteral("Store A"));
        storeB = addStore(QStringLiteral("B"), QStringLiteral("Store B"));
        // Both products get 10 in the catalogue but no stock row at either store; a test that
        // needs store stock sets it itself.
        mouse = addProduct(QStringLiteral("Mouse"), 10, 1500);
        addProduct(QStringLiteral("Cable"), 10, 5);
        registerTransferForms();
        ui.open();
    }
    // The form is closed while the platform and folder it was opened on still exist; the command
    // is then registered empty, and the folder goes last.
    void cleanup() {
        ui.close();
        registerNamedCommand(QStringLiteral("OutStoreFrm"), {});
        platform.reset();
        folder.reset();
    }

    void exportedFileOfASavedTransfer() {
        setStock(mouse, storeA, 5);
        ui.press("NewBut");
        // Direction 1 with no receiving store, so the storeto element checked below has no store
        // name to carry.
        ui.route(1, storeA, 0);
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("2"));
        // Unsaved: nothing is written.
        const QString path = out.filePath(QStringLiteral("k3y_outstore.xml"));
        // A path is queued although no file is expected: had the form wrongly gone on to write,
        // the file would appear here and the check below would fail.
        tp->chosenPaths.push_back(path);
        ui.press("xmlbut");
        QVERIFY(!QFile::exists(path));
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
        ui.press("SaveBut");
        // Drops the path that the unsaved attempt may have left, so that exactly one answer waits
        // for the second dialog.
        tp->chosenPaths.clear();
        tp->chosenPaths.push_back(path);
        ui.press("xmlbut");
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("k3y_outstore.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<OutStore_Data>\r\n<Component>\r\n<id>"));
        QVERIFY(bytes.endsWith("</Component>\r\n</OutStore_Data>\r\n"));
        // Evaluates an XPath expression on the exported file with xmllint. A failed run returns
        // the tool's text in place of the value, so the comparison fails and shows why.
        const auto xpath = [&](const QString& expr) {
            const ToolRun r = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expr, path});
            return r.ok() ? QString::fromUtf8(r.out).trimmed() : r.text();
        };
        QCOMPARE(xpath(QStringLiteral("count(/OutStore_Data/Component)")), QStringLiteral("2"));
        // Two lines of the same product stay two components. Each is expected to hold 12 elements,
        // from id to storedate, though the last two checks look at one component apiece.
        QCOMPARE(xpath(QStringLiteral("count(/OutStore_Data/Component[2]/*)")), QStringLiteral("12"));
        QCOMPARE(xpath(QStringLiteral("name(/OutStore_Data/Component[1]/*[12])")), QStringLiteral("storedate"));
        // Reverses the hex coding: line breaks are folded to spaces and the spaces removed, so "31
        // 30" becomes "3130" and then "10". The component number counts from 1, as XPath does.
        const auto decoded = [&](const QString& element, int component = 1) {
            const QString hex = xpath(QStringLiteral("string(/OutStore_Data/Component[%1]/%2)").arg(component).arg(element));
            return QString::fromUtf8(QByteArray::fromHex(hex.toLatin1().simplified().replace(' ', "")));
        };
        QCOMPARE(decoded(QStringLiteral("storeop")), QStringLiteral("1"));
        QCOMPARE(decoded(QStringLiteral("storefrom")), QStringLiteral("Store A"));
        // With no receiving store chosen, the file carries the text the list shows for no choice.
        QCOMPARE(decoded(QStringLiteral("storeto")), QStringLiteral("-- اختر --"));
        QCOMPARE(decoded(QStringLiteral("price"), 2), QStringLiteral("1,500.00"));
        QCOMPARE(decoded(QStringLiteral("amount"), 2), QStringLiteral("1"));
        QCOMPARE(decoded(QStringLiteral("storedate")), exchangeDateText(ui.w<QDateEdit>("DTPurchase")->date()));
        // A cancelled dialog writes nothing.
        QFile::remove(path);
        // An empty queue stands for a cancelled dialog. The earlier export had to be deleted
        // first, or the check that no file exists would fail on it.
        tp->chosenPaths.clear();
        ui.press("xmlbut");
        QVERIFY(!QFile::exists(path));
        // The same company and secret give the same file name at every start.
        QCOMPARE(computeWebExchangeKey(QStringLiteral("Shop")), computeWebExchangeKey(QStringLiteral("Shop")));
    }

    // Follows one download through four stages: loaded but unsaved, a save stopped by a No, a save
    // agreed to, and a line typed over afterwards.
    void downloadedIntoANewTransfer() {
        TinyHttpServer server;
        setBase(server.base());
        server.response = TinyHttpServer::http(200, fileOf({component(line("Mouse", "2")), component(line("Cable", "0.5"))}));
        ui.press("ownerButton34");
        // The request is the base address, a fixed path and the file name made from the session's
        // key.
        QVERIFY(server.lastRequest.startsWith("GET /toxml/export/upload/k3y_outstore.xml HTTP/1.1"));
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QVERIFY(ui.w<QRadioButton>("Option3")->isChecked());
        // The file names the stores by text; the form has to turn the names into this shop's own
        // store ids.
        QCOMPARE(ui.w<QComboBox>("Branchtxt")->currentData().toLongLong(), storeA);
        QCOMPARE(ui.w<QComboBox>("FBtxt")->currentData().toLongLong(), storeB);
        QCOMPARE(ui.w<QDateEdit>("DTPurchase")->date(), QDate(2026, 5, 17));
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.cell(1, TransferCol::Id).toLongLong(), mouse);
        // The file's "1,500.00" is kept in the grid as plain "1500", while the unit cost is
        // formatted: 3,010 / 2 = 1,505.00.
        QCOMPARE(ui.cell(1, TransferCol::Price), QStringLiteral("1500"));
        QCOMPARE(ui.cell(1, TransferCol::UnitCost), QStringLiteral("1,505.00"));
        // The totals come from the file, 3,010 + 3,010. Worked out again, the cable line would be
        // 0.5 x 1,500 + 10 = 760 and the sum 3,770.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("6,020.00"));
        QVERIFY(ui.w<QWidget>("Frame7")->isHidden());
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(ui.form->workingSerials().isEmpty());
        // No serial rows exist yet, but the counter already stands at the number of loaded lines,
        // so a line added next cannot share a group number with them.
        QCOMPARE(ui.form->workingSerials().cmpIndexCounter(), 2);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 0);
        // Downloaded lines move as the sending shop moved them: store A holds one mouse and no cable, so
        // the save asks for each product before the source goes below zero. A No keeps the form as it is.
        const qint64 cable = countOf(QStringLiteral("SELECT id FROM Products WHERE Product = 'Cable'"));
        setStock(mouse, storeA, 1);
        const QString askMouse = TransferStore::beyondSourceQuestion(QStringLiteral("Mouse"));
        const QString askCable = TransferStore::beyondSourceQuestion(QStringLiteral("Cable"));
        // The answers are used in the order of the questions: Yes for the mouse, No for the cable.
        tp->answers = {MsgAnswer::Yes, MsgAnswer::No};
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), (QStringList{askMouse, askCable}));
        QCOMPARE(tp->last().icon, MsgIcon::Question);
        // One No stops the whole save: the mouse agreed to is not moved either, no register number
        // is taken, and the single stock row set above is still the only one.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutInvNo")), 0);
        QCOMPARE(stockAt(mouse, storeA).toDouble(), 1.0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM SProducts")), 1);
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("6,020.00"));
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(!ui.form->editingSaved());
        // Yes to both: saved as it came, store A below zero.
        tp->clear();
        tp->answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), (QStringList{askMouse, askCable, kTransferSavedText}));
        // The mouse goes from 1 to -1 at store A and from nothing to 2 at store B; the cable has
        // no row at A and ends at -0.5.
        QCOMPARE(stockAt(mouse, storeA).toDouble(), -1.0);
        QCOMPARE(stockAt(mouse, storeB).toDouble(), 2.0);
        QCOMPARE(stockAt(cable, storeA).toDouble(), -0.5);
        QCOMPARE(stockAt(cable, storeB).toDouble(), 0.5);
        QVERIFY(ui.form->editingSaved());
        // A line typed over is weighed as typed: refused at the form beyond what store A holds.
        ui.clickRow(1);
        // Store A stands at -1 and the saved transfer took 2, which leaves 1 for this edit, so 3
        // is too many.
        ui.type("Amounttxt", QStringLiteral("3"));
        tp->clear();
        ui.press("AddBut");
        QCOMPARE(tp->texts(), QStringList{kNotEnoughText});
    }

    // Answers the form takes or refuses: refused ones leave the empty new transfer.
    void downloadAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("message");  // part of the message shown; empty: none
        // A line with no cost element at all, which the form takes as a cost of 0.
        Elements noCost = line("Mouse", "2");
        noCost.removeIf([](const auto& e) { return e.first == QStringLiteral("cost"); });
        QTest::newRow("no cost") << fileOf({component(noCost)}) << 200 << 1 << "";
        // A quantity as the grid writes it, however small: plain digits the download takes back.
        Elements tiny = noCost;
        // plainText matters here: QString::number would write this figure as 1e-05, with an
        // exponent.
        for (auto& [n, v] : tiny)
            if (n == QStringLiteral("amount")) v = LineMaths::plainText(0.00001);
        QTest::newRow("a quantity of 0.00001 as written") << fileOf({component(tiny)}) << 200 << 1 << "";
        // This row and the next two load nothing and show no message. In the third the body is a
        // good file, so the status alone decides.
        QTest::newRow("false") << QByteArray("false") << 200 << 0 << "";
        QTest::newRow("HTTP Error") << QByteArray("xx HTTP Error 404") << 200 << 0 << "";
        QTest::newRow("status 500") << fileOf({component(line("Mouse", "2"))}) << 500 << 0 << "";
        // A file that declares a document type is refused with the same general message as the
        // deep nesting and the 40 MB body.
        QTest::newRow("a DTD") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"y\">]><OutStore_Data/>") << 200 << 0 << "هناك خطأ فني";
        QTest::newRow("deep nesting") << fileOf({QByteArray("<Component>") + QByteArray("<a>").repeated(5000)}) << 200 << 0 << "هناك خطأ فني";
        QTest::newRow("not hex") << QByteArray("<OutStore_Data><Component><product>zz</product></Component></OutStore_Data>") << 200 << 0 << "product";
        QTest::newRow("storeop 7") << fileOf({component(line("Mouse", "2", "7"))}) << 200 << 0 << "اتجاه التحويل";
        // "+1", "1e0" and "1.0" all equal 1 as numbers, so the direction has to be compared as
        // written text and not converted first.
        QTest::newRow("storeop with a sign") << fileOf({component(line("Mouse", "2", "+1"))}) << 200 << 0 << "اتجاه التحويل";
        QTest::newRow("storeop with an exponent") << fileOf({component(line("Mouse", "2", "1e0"))}) << 200 << 0 << "اتجاه التحويل";
        QTest::newRow("storeop by a fraction") << fileOf({component(line("Mouse", "2", "1.0"))}) << 200 << 0 << "اتجاه التحويل";
        QTest::newRow("unknown product") << fileOf({component(line("Keyboard", "2"))}) << 200 << 0 << "Keyboard";
        QTest::newRow("amount -3") << fileOf({component(line("Mouse", "-3"))}) << 200 << 0 << "أكبر من صفر";
        // 31 February does not exist; the message repeats the date as it was sent.
        QTest::newRow("31/02/2026") << fileOf({component(line("Mouse", "2", "3", "31/02/2026"))}) << 200 << 0 << "31/02/2026";
        QTest::newRow("two headers") << fileOf({component(line("Mouse", "2")), component(line("Mouse", "2", "1"))}) << 200 << 0 << "السطر 2";
        Elements unknownStore = line("Mouse", "2");
        unknownStore[0].second = QStringLiteral("Store Z");
        QTest::newRow("unknown store") << fileOf({component(unknownStore)}) << 200 << 0 << "Store Z";
        // The line rules of the transfer file's import: no negative figure, no line over the limit, no
        // figure with letters after it.
        const auto with = [](const QString& name, const QString& value) {
            // Copies the good line and changes one named element, so each row below differs from
            // an accepted line in a single value. A name not in the line would change nothing.
            Elements e = line("Mouse", "2");
            for (auto& [n, v] : e)
                if (n == name) v = value;
            return e;
        };
        QTest::newRow("price -5") << fileOf({component(with("price", "-5"))}) << 200 << 0 << "السعر لا يمكن أن يكون سالباً";
        QTest::newRow("cost -1") << fileOf({component(with("cost", "-1"))}) << 200 << 0 << "التكلفة لا يمكن أن تكون سالبة";
        QTest::newRow("amount 1e14") << fileOf({component(with("amount", "100000000000000"))}) << 200 << 0
                                     << "الحد المسموح به للسطر";
        QTest::newRow("amount 12abc") << fileOf({component(with("amount", "12abc"))}) << 200 << 0 << "السطر 1";
        QTest::newRow("40 MB") << QByteArray("<OutStore_Data>") + QByteArray(40 * 1024 * 1024, ' ') << 200 << 0 << "هناك خطأ فني";
    }
    // Serves one body with one status, presses download once, then checks the line count, the
    // message and the state of the form.
    void downloadAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, lines);
        QFETCH(QString, message);
        TinyHttpServer server;
        setBase(server.base());
        server.response = TinyHttpServer::http(status, body);
        tp->clear();
        ui.press("ownerButton34");
        QCOMPARE(ui.lineCount(), lines);
        if (message.isEmpty()) {
            QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        } else {
            QVERIFY2(tp->texts().join(u'|').contains(message), qPrintable(tp->texts().join(u'|')));
            QCOMPARE(tp->last().title, kExchangeErrorTitle);
        }
        // A refusal must not leave half a header behind: the source list is back at its
        // placeholder and there is nothing to save.
        if (lines == 0) {
            QCOMPARE(ui.text("Branchtxt"), QStringLiteral("-- اختر --"));
            QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());
        } else {
            // Both rows that load a line were built without a cost element, hence 0 for either.
            QCOMPARE(ui.cell(1, TransferCol::Cost), QStringLiteral("0"));
        }
    }

    // The download replaces the transfer on screen: a typed one is offered its save before anything
    // is fetched; Cancel keeps it and fetches nothing, No downloads over it.
    void downloadAskedBeforeItReplaces_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("No") << false;
        QTest::newRow("Cancel") << true;
    }
    void downloadAskedBeforeItReplaces() {
        QFETCH(bool, cancel);
        // The stock of 5 lets the typed line of 4 pass the form's own check.
        setStock(mouse, storeA, 5);
        ui.route(1, storeA, 0);
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("4"));
        TinyHttpServer server;
        setBase(server.base());
        server.response = TinyHttpServer::http(200, fileOf({component(line("Mouse", "2")), component(line("Cable", "0.5"))}));
        tp->clear();
        // One answer is queued, for the save question that must come before the request.
        tp->answers = {cancel ? MsgAnswer::Cancel : MsgAnswer::No};
        ui.press("ownerButton34");
        QCOMPARE(tp->texts().value(0), kSaveNewDocumentQuestion);
        // The server has seen a request exactly when the answer was not Cancel.
        QCOMPARE(server.lastRequest.isEmpty(), cancel);
        QCOMPARE(ui.lineCount(), cancel ? 1 : 2);
        // The quantity tells which transfer is on screen: 4 was typed, 2 came from the file.
        QCOMPARE(ui.cell(1, TransferCol::Quantity), cancel ? QStringLiteral("4") : QStringLiteral("2"));
        QCOMPARE(ui.w<QComboBox>("Branchtxt")->currentData().toLongLong(), storeA);
        // Neither answer writes the typed transfer or the downloaded one to the database.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 0);
    }
};

// Supplies the application object that widgets need. The moc include after it is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTransferExchange)
#include "test_transfer_exchange.moc"
