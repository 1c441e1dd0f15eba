// The repair card list: its five searches on a six-card shop, the customer it keeps, reopening a
// card, and the XML, HTML and printed list; files judged by xmllint, iconv and pdftotext.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "RepairFixture.h"
#include "documents/DocumentList.h"
#include "parties/CustomersFixture.h"
#include "repairs/RepairForms.h"
#include "repairs/RepairListStore.h"
#include "repairs/ViewMaintFrm.h"
#include "reports/ListExport.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// The expected XML is built with explicit CR LF bytes, so the comparison does not depend on the
// line ending of the system running the tests.
const QByteArray kCrLf("\r\n");
}

class TestRepairList : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform: valid from init until cleanup resets it.
    TestPlatform* tp = nullptr;
    // One directory serves the whole run, unlike folder, so files of earlier tests are still
    // there; the tests use different file names or remove the file first.
    QTemporaryDir out;
    FormControls<ViewMaintFrm> ui;
    qint64 omar = 0, sara = 0, sleeper = 0, laptop = 0, dell = 0;
    // In order of insertion: cards[2] is the id of the card numbered 0000003.
    QList<qint64> cards;

    // Selects the option with focus and the space key, so the window reacts as it does to a user.
    // A failed QVERIFY marks the test as failed but returns from this helper alone; the calling
    // test goes on.
    void choose(const char* option) {
        auto* o = ui.w<QRadioButton>(option);
        o->setFocus();
        QTest::keyClick(o, Qt::Key_Space);
        QVERIFY(o->isChecked());
    }
    // Replaces the text by real key strokes. The box passes through each prefix, so for 0114 a
    // handler that follows typing also sees 0, 01 and 011 before the full number.
    void typeIn(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // Both ends belong to the period: 1 to 5 November takes in the cards received on the 1st and
    // on the 5th.
    void period(const QDate& from, const QDate& to) {
        ui.w<QDateEdit>("DTFrom")->setDate(from);
        ui.w<QDateEdit>("DTTo")->setDate(to);
    }
    // Runs the search handler directly and returns the description column of the rows, in list
    // order. Despite the local variable's name, the strings are card descriptions such as "Two",
    // which identify the six cards, and not customer names.
    QStringList found() {
        ui.form->ownerButton1_Click();
        QStringList customers;
        const DocumentListModel& m = ui.form->list();
        for (const ListedRow& r : m.rows()) customers << r.cells.value(CardCol::Description);
        return customers;
    }

private slots:
    void initTestCase() { registerRepairForms(); }
    // The window is shown last, so that it loads with the staff member, customers, device and
    // cards already stored.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // A fixed clock keeps the window's dates independent of the day the tests run. It stands
        // one day after the newest card was received.
        tp->clock = QDateTime(QDate(2024, 11, 10), QTime(10, 0));
        session().resetValues();
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        // The staff member's full name differs from the user name clerk, so the tests can tell
        // which one is shown: the list has "Ali Hassan", the printed list "clerk".
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Ali', Last_Name = 'Hassan' WHERE id = ?"), {clerk});
        session().CurrentStaffId = clerk;
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tech Shop', Tel = '0114567890' WHERE id = 1"));
        omar = addCustomer(QStringLiteral("Omar"), QStringLiteral("0501"));
        // Deliberately the same number as Sara's mobile, to show which of the two fields the
        // look-up tries first.
        db().exec(QStringLiteral("UPDATE Customers SET Phone = '0114' WHERE id = ?"), {omar});
        sara = addCustomer(QStringLiteral("Sara"), QStringLiteral("0114"));
        sleeper = addCustomer(QStringLiteral("Sleeper"), QStringLiteral("0599"), false);
        laptop = addDevice(QStringLiteral("Laptop"));
        dell = addModel(QStringLiteral("Dell"), laptop);
        cards.clear();
        // The values are chosen for the searches: status 4 occurs twice, Six has no customer, SN_2
        // holds an SQL wildcard, and "A & B" needs escaping in XML and HTML. The amounts add up to
        // 465.50.
        const struct { const char* des; qint64 customer; const char* received; int status; double amount; const char* serial; } six[] = {
            {"A & B", omar, "2024-11-01", 1, 100, "SN-1"}, {"Two", omar, "2024-11-03", 4, 250.5, "SN_2"},
            {"Three", sara, "2024-11-05", 4, 40, "SN-3"},  {"Four", sleeper, "2024-11-05", 2, 60, "SN-4"},
            {"Five", sara, "2024-11-08", 0, 10, "SN-5"},   {"Six", 0, "2024-11-09", 6, 5, "SN-6"}};
        for (int i = 0; i < 6; ++i) {
            // The number is padded to seven digits, so i = 0 gives 0000001.
            cards << addCard({.number = QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), .customer = six[i].customer,
                              .device = laptop, .model = dell, .cardStatus = six[i].status, .amount = six[i].amount,
                              .des = QString::fromUtf8(six[i].des), .serial = QLatin1String(six[i].serial),
                              .receiveDate = QLatin1String(six[i].received)});
            // Delivery falls two days after receipt, also kept as a number: 2024-11-01 gives
            // 2024-11-03 and 20241103. Cards Two, Four and Six are marked delivered (odd i), and
            // just the first is paid. The book number, B'1% for the first card, carries a quote
            // and a percent sign to test how the search text reaches the SQL.
            db().exec(QStringLiteral("UPDATE Maint SET EmployeeId = ?, refno = ?, DelevaryDate = date(ReceiveDate, '+2 day'), "
                                     "DelevaryDateno = CAST(strftime('%Y%m%d', ReceiveDate, '+2 day') AS INTEGER), "
                                     "DelChk = ?, Payed = ? WHERE id = ?"),
                      {clerk, QStringLiteral("B'%1%").arg(i + 1), i % 2, i == 0 ? 1 : 0, cards.last()});
        }
        ui.showAsWindow();
    }
    // The window closes while the platform and the folder still exist, since closing it can still
    // use both.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // Each row gives the kind of search, the text entered and the descriptions expected. The order
    // of the descriptions is free, because both lists are sorted before the comparison.
    void searches_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("card number") << "number" << "0000003" << QStringList{"Three"};
        // The number is matched as a whole, so 3 does not find 0000003.
        QTest::newRow("card number without its zeros") << "number" << "3" << QStringList{};
        // Taken as a LIKE pattern this text would match all six cards; taken literally it matches
        // none.
        QTest::newRow("card number with a percent sign") << "number" << "000000%" << QStringList{};
        QTest::newRow("book number with a quote") << "book" << "B'2%" << QStringList{"Two"};
        QTest::newRow("serial with an underscore") << "serial" << "SN_2" << QStringList{"Two"};
        // As a wildcard the underscore would match the hyphen of SN-1.
        QTest::newRow("underscore is no wildcard") << "serial" << "SN_1" << QStringList{};
        // Index 0 asks for any status. Read as a status code it would find Five alone, the one
        // card with status 0.
        QTest::newRow("status, placeholder") << "status" << "0" << QStringList{"A & B", "Two", "Three", "Four", "Five", "Six"};
        QTest::newRow("status 4") << "status" << "4" << QStringList{"Two", "Three"};
        QTest::newRow("customer by reception") << "customer" << "Omar" << QStringList{"A & B", "Two"};
        QTest::newRow("every customer") << "customer" << "" << QStringList{"A & B", "Two", "Three", "Four", "Five", "Six"};
        QTest::newRow("a name of nobody searches everyone") << "customer" << "Nobody"
                                                            << QStringList{"A & B", "Two", "Three", "Four", "Five", "Six"};
        // Omar's cards are due on the 3rd and the 5th, both inside the period, but Two is already
        // delivered and the check box drops it.
        QTest::newRow("customer by delivery, delivered left out") << "deliveryOmar" << "Omar" << QStringList{"A & B"};
        // Sara's cards are due on the 7th and the 10th, the two ends of the period. By date of
        // receipt, the 5th and the 8th, Three would be missing.
        QTest::newRow("customer by delivery, not delivered") << "delivery" << "Sara" << QStringList{"Three", "Five"};
    }
    void searches() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Covers the receipt dates of all six cards; the two delivery searches set a narrower
        // period further down.
        period(QDate(2024, 11, 1), QDate(2024, 11, 9));
        if (how == QLatin1String("number") || how == QLatin1String("book")) {
            choose(how == QLatin1String("number") ? "SearchOP1" : "Option3");
            typeIn(ui.w<QLineEdit>("InvNotxt"), text);
        } else if (how == QLatin1String("serial")) {
            choose("SearchOP4");
            typeIn(ui.w<QLineEdit>("Serialnotxt"), text);
        } else if (how == QLatin1String("status")) {
            choose("SearchOP3");
            // The entry's index is the status code searched for, so the text 4 selects entry 4 and
            // finds the cards with status 4.
            ui.w<QComboBox>("CardStatustxt")->setCurrentIndex(text.toInt());
            // Five and Six are due on the 10th and 11th, past the end of the period, so the
            // placeholder row would lose them if the delivery option counted here.
            choose("Option2");  // no part in a status search
        } else {
            choose("SearchOP2");
            // With no text the box is left as the window loaded it, which searches all customers,
            // including the card that has none.
            if (!text.isEmpty()) {
                auto* combo = ui.w<QComboBox>("CustNametxt");
                combo->setFocus();
                combo->lineEdit()->selectAll();
                QTest::keyClicks(combo->lineEdit(), text);
            }
            if (how == QLatin1String("deliveryOmar")) {
                choose("Option2");
                period(QDate(2024, 11, 3), QDate(2024, 11, 5));
                ui.w<QCheckBox>("EstimateChk")->setChecked(true);
            }
            if (how == QLatin1String("delivery")) {
                choose("Option2");
                period(QDate(2024, 11, 7), QDate(2024, 11, 10));
                ui.w<QCheckBox>("EstimateChk")->setChecked(true);
            }
        }
        // The database's own order: compared as sets.
        QStringList listed = found();
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        // The grid can be used just when the search has found something.
        QCOMPARE(ui.w<QTableView>("FG")->isEnabled(), !expected.isEmpty());
        if (expected.isEmpty()) QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
    }

    void rowsTotalsAndPeriods() {
        choose("SearchOP2");
        period(QDate(2024, 11, 1), QDate(2024, 11, 5));
        // Both cards received on the 5th, the last day of the period, are counted with those of
        // the 1st and the 3rd.
        QCOMPARE(found().size(), 4);
        // 100 + 250.50 + 40 + 60.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("450.50"));
        const DocumentListModel& m = ui.form->list();
        // The first card in full, which relies on it being listed first: employee, customer, date
        // received, delivery date, description, amount, then the words for paid and for not yet
        // delivered. Stored dates such as 2024-11-01 are shown with slashes.
        QCOMPARE(m.rows()[0].cells, (QStringList{QStringLiteral("Ali Hassan"), QStringLiteral("Omar"),
                                                 QStringLiteral("2024/11/01"), QStringLiteral("2024/11/03"),
                                                 QStringLiteral("A & B"), QStringLiteral("100.00"), QStringLiteral("تم الدفع"),
                                                 QStringLiteral("لم يتم التسليم")}));
        // Rows alternate in colour, white on rows 0 and 2 and a pale yellow on row 1; different
        // columns are read to show that the colour goes with the row.
        QCOMPARE(m.data(m.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 255));
        QCOMPARE(m.data(m.index(1, 3), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 238, 192));
        QCOMPARE(m.data(m.index(2, 7), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 255));
        // From after to finds nothing.
        period(QDate(2024, 11, 5), QDate(2024, 11, 1));
        QCOMPARE(found(), QStringList{});
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
    }

    void theListKeepsItsOwnCustomer() {
        choose("SearchOP2");
        period(QDate(2024, 11, 1), QDate(2024, 11, 9));
        // The telephone first, then the mobile: 0114 is Omar's telephone and Sara's mobile.
        typeIn(ui.w<QLineEdit>("CustNametxt1"), QStringLiteral("0114"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Omar"));
        typeIn(ui.w<QLineEdit>("CustNametxt1"), QStringLiteral("0599"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Sleeper"));
        // The session's selected customer is shared between windows. The search must go on using
        // Sleeper, held by this window, and so finds Four instead of Omar's two cards.
        session().SelectedPartyId = omar;  // another window's choice
        QCOMPARE(found(), QStringList{QStringLiteral("Four")});
        typeIn(ui.w<QLineEdit>("CustNametxt1"), QStringLiteral("0000"));
        // A number that belongs to nobody clears the customer, and 0 means a search over everyone.
        QCOMPARE(ui.form->customerId(), qint64(0));
        QCOMPARE(found().size(), 6);
        // The picker, its inactive customer found by id.
        QTimer::singleShot(0, [&] {
            // This function is queued before the click on ownerButton5, because that click does
            // not return until the picker is closed. It runs in the picker's own event loop and
            // works it from there.
            CustomersDriver picker;
            picker.form = forms().loaded<CustomersFrm>();
            // The picker learns from this session value which window asked for a customer.
            QCOMPARE(session().PickerCaller, QStringLiteral("ViewMaint"));
            picker.search(QStringLiteral("Sleeper"), 0, false);
            picker.clickRow(1);
            picker.press("ownerButton2");
            // The form is looked up again, since pressing ownerButton2 may already have closed it.
            if (CustomersFrm* f = forms().loaded<CustomersFrm>()) f->ownerButton3_Click();
        });
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton5"), Qt::LeftButton);
        QCOMPARE(ui.form->customerId(), sleeper);
        QCOMPARE(found(), QStringList{QStringLiteral("Four")});
        ui.close();
        // Closing the list also clears the shared selection, so the next window does not start
        // with a customer left over from this one.
        QCOMPARE(session().SelectedPartyId, qint64(0));
    }

    // Two customers of one name: the one chosen is the one searched, whichever way it was chosen.
    void theChosenNamesakeIsTheOneSearched_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("mobile look-up") << "lookup";
        QTest::newRow("picker") << "picker";
        QTest::newRow("entry of the list") << "entry";
    }
    void theChosenNamesakeIsTheOneSearched() {
        QFETCH(QString, how);
        // The city is what tells the two Omars apart in the picker, where the name would list
        // both.
        db().exec(QStringLiteral("UPDATE Customers SET City = 'Jeddah' WHERE id = ?"), {omar});
        const qint64 namesake = addCustomer(QStringLiteral("Omar"), QStringLiteral("0502"));
        // Lies inside the period, so a search by name, or for the wrong Omar, would bring up
        // Seven.
        addCard({.number = QStringLiteral("0000007"), .customer = namesake, .device = laptop, .model = dell,
                 .des = QStringLiteral("Seven"), .receiveDate = QStringLiteral("2024-11-02")});
        // The window was loaded in init, before the second Omar existed; loading it again puts him
        // in the customer list.
        ui.form->Form_Load();
        choose("SearchOP2");
        period(QDate(2024, 11, 1), QDate(2024, 11, 9));
        if (how == QLatin1String("lookup")) typeIn(ui.w<QLineEdit>("CustNametxt1"), QStringLiteral("0501"));
        if (how == QLatin1String("picker")) {
            QTimer::singleShot(0, [&] {
                CustomersDriver picker;
                picker.form = forms().loaded<CustomersFrm>();
                picker.search(QStringLiteral("Jeddah"), 2, false);
                // A single row proves that the city search left out the namesake, so the click on
                // row 1 can hit no one else.
                QCOMPARE(picker.gridRows(), 1);
                picker.clickRow(1);
                picker.press("ownerButton2");
                if (CustomersFrm* f = forms().loaded<CustomersFrm>()) f->ownerButton3_Click();
            });
            QTest::mouseClick(ui.w<OwnerButton>("ownerButton5"), Qt::LeftButton);
        }
        if (how == QLatin1String("entry")) {
            auto* box = ui.w<QComboBox>("CustNametxt");
            // Searched by id, because the text Omar stands in the list twice. The check below
            // rules out -1, not found, and the first entry.
            const int entry = box->findData(omar);
            QVERIFY(entry > 0);
            // The entry is clicked in the open popup, as setting the index from code would not
            // raise the signal that Qt sends for a user's choice. The popup opens and closes with
            // some delay, hence the waiting checks.
            box->showPopup();
            QAbstractItemView* view = box->view();
            QTRY_VERIFY(view->isVisible());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(entry, 0)).center());
            QTRY_VERIFY(!view->isVisible());
        }
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Omar"));
        QCOMPARE(ui.form->customerId(), omar);
        QCOMPARE(found(), (QStringList{QStringLiteral("A & B"), QStringLiteral("Two")}));
    }

    void aRowClickOpensThatCard() {
        choose("SearchOP2");
        period(QDate(2024, 11, 1), QDate(2024, 11, 9));
        found();
        auto* grid = ui.w<QTableView>("FG");
        // Row 2, counted from 0, is the third card; this relies on the list standing in the order
        // the cards were added.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
        MaintFrm* card = forms().loaded<MaintFrm>();
        QVERIFY(card);
        QCOMPARE(card->ReceNotxt->text(), QStringLiteral("0000003"));
        QCOMPARE(card->openedCardId(), cards[2]);
        // The card window is still open, and the second click loads the other card into that same
        // window, so the pointer stays good.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
        QCOMPARE(card->ReceNotxt->text(), QStringLiteral("0000002"));
    }

    void xmlFileIsByteExactAndParses() {
        choose("SearchOP1");
        typeIn(ui.w<QLineEdit>("InvNotxt"), QStringLiteral("0000001"));
        found();
        // The export button shows once a search has found a card.
        QVERIFY(ui.w<OwnerButton>("ownerButton3")->isVisibleTo(ui.form));
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton3"), Qt::LeftButton);
        // The first button just opens the panel with the export choices; the file is saved by a
        // button inside it, which hides the panel again.
        QVERIFY(!ui.w<QWidget>("ExportFrm")->isHidden());
        const QString path = out.filePath(QStringLiteral("cards.xml"));
        // The answer for the next save dialog, given in advance so that no real dialog opens.
        tp->chosenPaths = {path};
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton4"), Qt::LeftButton);
        QVERIFY(ui.w<QWidget>("ExportFrm")->isHidden());
        QCOMPARE(tp->dialogs.last().title, QStringLiteral("Save XML File"));
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Maintenance_data.xml"));
        QByteArray expected = "<?xml version=\"1.0\" encoding=\"windows-1256\" ?>" + kCrLf + "<Maintenance_data>" + kCrLf +
                              "     <Invoice>" + kCrLf;
        // Tags and values in file order. The values are written as they must stand in the file, so
        // the ampersand is already escaped, and the Arabic text is encoded to Windows-1256 in the
        // loop.
        const QList<std::pair<QByteArray, QString>> values = {
            {"Employee", QStringLiteral("Ali Hassan")},       {"Customer", QStringLiteral("Omar")},
            {"Enter_Date", QStringLiteral("2024/11/01")},     {"Receive_Date", QStringLiteral("2024/11/03")},
            {"Description", QStringLiteral("A &amp; B")},     {"Amount", QStringLiteral("100.00")},
            {"Pay", QStringLiteral("تم الدفع")},              {"Receive", QStringLiteral("لم يتم التسليم")}};
        for (const auto& [name, value] : values)
            expected += "          <" + name + ">" + kCrLf + "               " + encodeWindows(value) + kCrLf + "          </" +
                        name + ">" + kCrLf;
        expected += "     </Invoice>" + kCrLf + "</Maintenance_data>" + kCrLf;
        QCOMPARE(readFile(path), expected);
        // 29 line ends: two for the declaration and the root tag, 26 for the card (its two tags
        // and eight fields of three lines), one for the closing root tag.
        QCOMPARE(readFile(path).count("\r\n"), 2 + 26 + 1);
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        // A cancelled dialog writes nothing; a file that cannot be written is reported.
        QFile::remove(path);
        // The path given earlier has been used up, so this dialog counts as cancelled.
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton3"), Qt::LeftButton);
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton4"), Qt::LeftButton);
        QVERIFY(!QFile::exists(path));
        // Clears the record, so that the one message counted below comes from the failed save.
        tp->clear();
        // The folders in this path do not exist, so the file cannot be opened for writing.
        tp->chosenPaths = {out.filePath(QStringLiteral("missing/folder/cards.xml"))};
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton3"), Qt::LeftButton);
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton4"), Qt::LeftButton);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
    }

    void htmlPageReadsAsWindows1256() {
        choose("SearchOP2");
        period(QDate(2024, 11, 1), QDate(2024, 11, 3));
        found();
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton3"), Qt::LeftButton);
        const QString path = out.filePath(QStringLiteral("cards.html"));
        tp->chosenPaths = {path};
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton6"), Qt::LeftButton);
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Maintenance_View.html"));
        // An independent decoder reads the page, so the Arabic checks below do not rest on the
        // program's own conversion.
        const ToolRun utf8 = runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                               QStringLiteral("-t"), QStringLiteral("UTF-8"), path});
        QVERIFY(utf8.ok());
        const QString page = QString::fromUtf8(utf8.out);
        QVERIFY(page.contains(QStringLiteral("<TD><B>الدفع</B></TD>")));
        QVERIFY(page.contains(QStringLiteral("<TD>A &amp; B</TD>")));
        QVERIFY(page.contains(QStringLiteral("<TD>تم الدفع</TD>")));
        // One heading row and the two cards received from the 1st to the 3rd.
        QCOMPARE(page.count(QStringLiteral("<TR>")), 3);
    }

    void printedListCarriesTheSearchedPeriod() {
        QCOMPARE(CardListTitle(QDate(2024, 11, 1), QDate(2024, 11, 9)),
                 QStringLiteral("استعلام عن بطاقات الصيانة من الفترة  2024/11/01  إلى الفترة  2024/11/09"));
        choose("SearchOP2");
        period(QDate(2024, 11, 1), QDate(2024, 11, 9));
        found();
        period(QDate(2023, 1, 1), QDate(2023, 1, 2));  // moved after the search
        // The preview is written to this file instead of being shown, so its text can be read.
        tp->previewPdf = out.filePath(QStringLiteral("list.pdf"));
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        // The total of all six cards, 100 + 250.50 + 40 + 60 + 10 + 5, beside the searched period,
        // the company and the user name.
        for (const QString& expected : {QStringLiteral("2024/11/01"), QStringLiteral("2024/11/09"), QStringLiteral("465.50"),
                                        QStringLiteral("Tech Shop"), QStringLiteral("Omar"), QStringLiteral("clerk")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        QVERIFY(!text.contains(QStringLiteral("2023/01/01")));
        QVERIFY(!text.contains(QStringLiteral("Ali Hassan")));
        // Printing fills this table with one row for each of the six cards and leaves the payment
        // text empty, even for the paid one.
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint_XML WHERE Pay = ''")), qint64(6));
        // Before any search the print does nothing.
        ui.close();
        ui.showAsWindow();
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        // Still the one preview from before: the reopened window has no search behind it.
        QCOMPARE(tp->previews, 1);
    }

private:
    // Uses the encoder from the reports code for the expected XML bytes; the HTML test goes the
    // other way and decodes with iconv.
    static QByteArray encodeWindows(const QString& text) { return reports::encodeWindows1256(text); }
};

// The class is declared in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
QTEST_MAIN(TestRepairList)
#include "test_repair_list.moc"
