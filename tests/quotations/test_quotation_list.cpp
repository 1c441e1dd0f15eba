// The quotation list as the salesman works it from the quotation form: by number exactly as
// typed, by period and customer, the reopening of a listed quotation, and its XML and HTML
// exports read back by outside tools.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QTemporaryDir>

#include "QuotationFixture.h"
#include "../parties/CustomersFixture.h"
#include "parties/CustomersFrm.h"
#include "Tools.h"
#include "core/Amount.h"
#include "documents/DocumentList.h"
#include "reports/ListExport.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Runs xmllint on the file with one XPath expression and returns its trimmed output. A failed run
// comes back as "<failed: ...>" with the tool's own text, so a comparison shows the reason, and a
// check for an empty value cannot pass because the tool failed.
QString xpath(const QString& file, const QString& expression) {
    const ToolRun run = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
    return run.ok() ? QString::fromUtf8(run.out).trimmed() : QStringLiteral("<failed: %1>").arg(run.text());
}

}  // namespace

// Every test starts from the same four quotations, stored in init() before the quotation form
// opens. The list is modal and belongs to that form, so a test never opens it directly: it passes
// its steps to whileListShown(), which presses the form's search button, runs them inside the list
// and waits until the list is gone. Within the steps, byNumber() and byPeriod() search as a user
// would, and column() and clickRow() read and use the rows found.
class TestQuotationList : public QObject {
    Q_OBJECT
    QuoteShop shop;
    // Taken from the shop in init(). The export tests put the answers to the file dialogs in its
    // chosenPaths.
    TestPlatform* tp = nullptr;
    QuoteDriver quote;
    // Its form is set only while whileListShown() runs its steps. Outside them it is null, so
    // ui.w() and the helpers built on it belong inside the steps.
    FormControls<QQuSearchFrm> ui;
    // One directory for the whole test object, not one for each test.
    QTemporaryDir out;
    // Row ids of the item and the two lasting customers, stored anew by init() before each test.
    qint64 laptop = 0, nour = 0, odd = 0;

    // Runs `steps` on the list once the form's search button shows it; the list is closed after.
    void whileListShown(const std::function<void()>& steps) {
        // Set as soon as the queued block starts, so the wait below ends even when a check inside
        // the block fails and returns early.
        bool ran = false;
        // Queued before the button is pressed, because the list is modal: the block has to run
        // from an event loop that turns while the list is open, whether or not the press returns
        // before the list closes.
        QTimer::singleShot(0, [&] {
            ran = true;
            ui.form = forms().loaded<QQuSearchFrm>();
            QVERIFY(ui.form && ui.form->isVisible() && ui.form->isModal());
            // A failed check inside the steps returns from that lambda only, so the closing click
            // below still happens.
            steps();
            // A click on a row closes the list by itself, so the close button is pressed only if
            // the form is still loaded.
            if (forms().loaded<QQuSearchFrm>()) QTest::mouseClick(ui.w<OwnerButton>("ownerButton2"), Qt::LeftButton);
        });
        quote.press("ownerButton13");
        QTRY_VERIFY(ran);
        QVERIFY(!forms().loaded<QQuSearchFrm>());
        // Dropped so that no later lookup goes through a form that has closed.
        ui.form = nullptr;
    }
    void press(const char* name) { QTest::mouseClick(ui.w<OwnerButton>(name), Qt::LeftButton); }
    // Types the number key by key, blanks included. The old text is selected first, so the first
    // key replaces it; an empty number would type nothing and leave the old text in the box.
    void byNumber(const QString& number) {
        QTest::mouseClick(ui.w<QRadioButton>("Option1"), Qt::LeftButton);
        auto* box = ui.w<QLineEdit>("InvNotxt");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, number);
        press("ownerButton1");
    }
    // Searches by dates, both given, and by an entry of the customer box. Entry 0 is the "choose"
    // entry, which filters by no customer. The box is set on every call, so a customer picked
    // earlier in the same list is lost here.
    void byPeriod(const QDate& from, const QDate& to, int customerEntry = 0) {
        QTest::mouseClick(ui.w<QRadioButton>("Option2"), Qt::LeftButton);
        ui.w<QDateEdit>("DTFrom")->setDate(from);
        ui.w<QDateEdit>("DTTo")->setDate(to);
        ui.w<QComboBox>("CustNametxt")->setCurrentIndex(customerEntry);
        press("ownerButton1");
    }
    QTableView* grid() const { return ui.w<QTableView>("FG"); }
    // Reads one column from the model, so hidden columns can be read too. A disabled grid counts
    // as no rows: after a search without result the model still holds one blank row, which would
    // otherwise come back as one empty cell.
    QStringList column(int c) const {
        QStringList cells;
        if (!grid()->isEnabled()) return cells;
        for (int r = 0; r < grid()->model()->rowCount(); ++r) cells << grid()->model()->index(r, c).data().toString();
        return cells;
    }
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // table widget. Rows count from 0.
    void clickRow(int row) {
        const QModelIndex index = grid()->model()->index(row, 1);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }

private slots:
    // The order matters: the shop must run before anything is stored, and the form opens last,
    // when the customers and quotations are already there.
    void init() {
        shop.start();
        tp = shop.tp;
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Samir', Last_Name = 'Haddad' WHERE id = ?"), {shop.staff});
        laptop = addQuoteItem({QStringLiteral("Laptop"), 0, QStringLiteral("5001"), 100, 80, 5});
        nour = addCustomer(QStringLiteral("Nour"));
        // Holds the characters that XML and HTML must escape, for the export test.
        odd = addCustomer(QStringLiteral("Tom & Jerry <Shop> O'Neil"));
        // Three days of quotations; one by a member since removed, one of a customer since removed.
        storeQuotation(QStringLiteral("0000011"), nour, {{laptop, 1, 100, 0}}, 100, false, 0, false, 0, 100,
                       QDate(2026, 12, 1), shop.staff, 0, 60);
        // The last three arguments are the staff member, the pay kind and the buying price. Kind 1
        // is listed as آجل and 0 as نقدي, and the net 200 less 150 is listed as a profit of 50.00.
        storeQuotation(QStringLiteral("0000012"), odd, {{laptop, 2, 100, 0}}, 200, false, 0, false, 0, 200,
                       QDate(2026, 12, 10), shop.staff, 1, 150);
        // No staff row is expected under 999, so the Employee cell stays empty while the quotation
        // is still listed.
        storeQuotation(QStringLiteral("0000013"), nour, {{laptop, 3, 100, 0}}, 300, false, 0, false, 0, 300,
                       QDate(2026, 12, 15), 999, 0, 200);
        const qint64 gone = addCustomer(QStringLiteral("Gone"));
        // Stored while the customer still exists; the customer is deleted afterwards and the
        // quotation keeps the id. Pay kind and buying price are left to their defaults, and the
        // list is expected to show the whole net, 50.00, as profit.
        storeQuotation(QStringLiteral("0000014"), gone, {{laptop, 1, 50, 0}}, 50, false, 0, false, 0, 50,
                       QDate(2026, 12, 15), shop.staff);
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {gone});
        quote.open();
    }
    // Undoes init() in reverse: the form goes before the shop it works on.
    void cleanup() {
        quote.close();
        shop.stop();
    }

    void opensEmpty() {
        whileListShown([&] {
            // A title bar that names it, no close box: it closes by its own button.
            QVERIFY(!ui.form->windowFlags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(ui.form->windowFlags().testFlag(Qt::WindowTitleHint));
            QVERIFY(!ui.form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QCOMPARE(ui.form->windowTitle(), QStringLiteral("بحث عن عرض أسعار"));
            QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
            // Both ends start on the same day, so a period search with nothing changed covers that
            // one day.
            QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), QDate(2026, 12, 15));
            QCOMPARE(ui.w<QDateEdit>("DTTo")->date(), QDate(2026, 12, 15));
            QCOMPARE(ui.text("CustNametxt"), kChooseEntry);
            // The state before any search is the same as after one that finds nothing, and
            // column() reads both as no rows.
            QVERIFY(!grid()->isEnabled());
            QCOMPARE(grid()->model()->columnCount(), 8);
            // isHidden() asks for the panel's own state, not whether its parents happen to be on
            // screen.
            QVERIFY(ui.w<QWidget>("ExportFrm")->isHidden());
        });
    }

    void byNumberExactlyAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("the whole number") << "0000012" << QStringList{"0000012"};
        // The number is matched as text, not as a value: 12 and 0000012 are equal as numbers, yet
        // nothing is found.
        QTest::newRow("without its zeros") << "12" << QStringList{};
        // The blank is not trimmed away before the search, so it too makes the number a different
        // one.
        QTest::newRow("with a blank") << "0000012 " << QStringList{};
    }
    void byNumberExactlyAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        whileListShown([&] {
            byNumber(typed);
            QCOMPARE(column(QuoteListCol::Number), found);
        });
    }

    void byPeriodAndCustomer_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("customer");  // entry of the customer list
        QTest::addColumn<QStringList>("found");
        // The bounds are the very days of 0000011 and 0000012, so leaving out either bound would
        // lose a row. The two quotations of the 15th stay out.
        QTest::newRow("both bounds included") << QDate(2026, 12, 1) << QDate(2026, 12, 10) << 0
                                              << QStringList{"0000011", "0000012"};
        // The bounds are not swapped: the four quotations all lie between these two days, yet none
        // is found.
        QTest::newRow("from after to") << QDate(2026, 12, 15) << QDate(2026, 12, 1) << 0 << QStringList{};
        // Entry 1 is Nour. The period holds all four quotations and the customer narrows them to
        // her two.
        QTest::newRow("one customer") << QDate(2026, 12, 1) << QDate(2026, 12, 31) << 1
                                      << QStringList{"0000011", "0000013"};
    }
    void byPeriodAndCustomer() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, customer);
        QFETCH(QStringList, found);
        whileListShown([&] {
            // Pins the entry that the data rows refer to by position, so a changed order of the
            // customer box fails here and not as a puzzling list of numbers.
            QCOMPARE(ui.w<QComboBox>("CustNametxt")->itemText(1), QStringLiteral("Nour"));
            byPeriod(from, to, customer);
            QCOMPARE(column(QuoteListCol::Number), found);
            QCOMPARE(grid()->isEnabled(), !found.isEmpty());
        });
    }

    void theCellsOfARow() {
        whileListShown([&] {
            byPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
            QCOMPARE(column(QuoteListCol::Number), (QStringList{"0000011", "0000012", "0000013", "0000014"}));
            QCOMPARE(column(QuoteListCol::Employee), (QStringList{"Samir Haddad", "Samir Haddad", "", "Samir Haddad"}));
            QCOMPARE(column(QuoteListCol::Date), (QStringList{"2026/12/01", "2026/12/10", "2026/12/15", "2026/12/15"}));
            QCOMPARE(column(QuoteListCol::Pay), (QStringList{"نقدي", "آجل", "نقدي", "نقدي"}));
            QCOMPARE(column(QuoteListCol::Net), (QStringList{"100.00", "200.00", "300.00", "50.00"}));
            // The last cell belongs to the deleted customer: a missing customer empties the name
            // but does not drop the row.
            QCOMPARE(column(QuoteListCol::Customer),
                     (QStringList{"Nour", "Tom & Jerry <Shop> O'Neil", "Nour", ""}));
            QCOMPARE(column(QuoteListCol::Outstanding), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
            // The profit is filled for everyone and shown to administrators only.
            QCOMPARE(column(QuoteListCol::Profit), (QStringList{"40.00", "50.00", "100.00", "50.00"}));
            QVERIFY(grid()->isColumnHidden(QuoteListCol::Profit));
            QVERIFY(grid()->isColumnHidden(QuoteListCol::Outstanding));
            const auto colour = [&](int r) {
                return grid()->model()->index(r, 0).data(Qt::BackgroundRole).value<QColor>();
            };
            // The row colours alternate, beginning with white at row 0.
            QCOMPARE((QList<QColor>{colour(0), colour(1), colour(2)}), (QList<QColor>{kListRowWhite, kListRowBand, kListRowWhite}));
        });
    }

    void aClickReopensTheQuotationAndCloses() {
        // Looked up by number, since the row ids are given by the database.
        const qint64 wanted = db().scalar(QStringLiteral("SELECT id FROM QSell_Computer WHERE InvNo = '0000012'")).toLongLong();
        // Another form's hand-off does not matter: the list hands the id to the quotation form.
        session().DocEditMode = 0;
        session().CurrentSellId = 1;
        whileListShown([&] {
            // One row is found, so row 0 is the wanted quotation. The click must close the list by
            // itself, which whileListShown() then confirms.
            byNumber(QStringLiteral("0000012"));
            clickRow(0);
        });
        QVERIFY(quote.form->editing());
        QCOMPARE(quote.form->quotationId(), wanted);
        QCOMPARE(quote.text("ReceNotxt"), QStringLiteral("0000012"));
        QCOMPARE(quote.form->customerId(), odd);
        QCOMPARE(quote.lineCount(), 1);
        // The form's lines count from 1, unlike the rows of the list.
        QCOMPARE(quote.cell(1, QuoteCol::Quantity), QStringLiteral("2"));
        // A click on the heading reopens nothing.
        whileListShown([&] {
            byNumber(QStringLiteral("0000011"));
            // The heading is a widget with its own viewport, apart from the one that clickRow()
            // uses.
            QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              grid()->horizontalHeader()->viewport()->rect().center());
            QVERIFY(forms().loaded<QQuSearchFrm>());
        });
        // The list showed 0000011 this time, so a reopening by mistake would have changed the id.
        QCOMPARE(quote.form->quotationId(), wanted);
    }

    // Each search shows its own rows only, with their own names and dates, also when it takes over
    // the room of a list shown before; a click after a new search opens the row it shows.
    void aNewSearchShowsOnlyItsRows() {
        // The last row of the last search below. Its customer is deleted, and it must open all the
        // same.
        const qint64 wanted = db().scalar(QStringLiteral("SELECT id FROM QSell_Computer WHERE InvNo = '0000014'")).toLongLong();
        whileListShown([&] {
            byPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
            QCOMPARE(column(QuoteListCol::Number), (QStringList{"0000011", "0000012", "0000013", "0000014"}));
            // The list shrinks from four rows to one and then grows to two, so cells left over
            // from an earlier search would show up in one of these comparisons.
            byNumber(QStringLiteral("0000012"));
            QCOMPARE(column(QuoteListCol::Number), QStringList{"0000012"});
            QCOMPARE(column(QuoteListCol::Customer), QStringList{"Tom & Jerry <Shop> O'Neil"});
            byPeriod(QDate(2026, 12, 15), QDate(2026, 12, 15));
            QCOMPARE(column(QuoteListCol::Number), (QStringList{"0000013", "0000014"}));
            QCOMPARE(column(QuoteListCol::Employee), (QStringList{"", "Samir Haddad"}));
            QCOMPARE(column(QuoteListCol::Customer), (QStringList{"Nour", ""}));
            QCOMPARE(column(QuoteListCol::Date), (QStringList{"2026/12/15", "2026/12/15"}));
            QCOMPARE(column(QuoteListCol::Profit), (QStringList{"100.00", "50.00"}));
            // Nothing found: the one empty row, and a click on it opens nothing.
            byNumber(QStringLiteral("0000099"));
            QVERIFY(!grid()->isEnabled());
            // The blank row is really in the model, which gives the click below a cell to land on.
            QCOMPARE(grid()->model()->rowCount(), 1);
            QCOMPARE(grid()->model()->index(0, QuoteListCol::Number).data().toString(), QString());
            clickRow(0);
            QVERIFY(forms().loaded<QQuSearchFrm>());
            // A search run while the grid holds the focus lists its rows too.
            byPeriod(QDate(2026, 12, 1), QDate(2026, 12, 10));
            grid()->setFocus();
            QTRY_VERIFY(grid()->hasFocus());
            // Set and called directly, not through byNumber(), because that moves the focus to the
            // number box and the search has to run with the focus in the grid.
            ui.w<QLineEdit>("InvNotxt")->setText(QStringLiteral("0000011"));
            ui.w<QRadioButton>("Option1")->setChecked(true);
            ui.form->ownerButton1_Click();
            QCOMPARE(column(QuoteListCol::Number), QStringList{"0000011"});
            byPeriod(QDate(2026, 12, 14), QDate(2026, 12, 16));
            QCOMPARE(column(QuoteListCol::Number), (QStringList{"0000013", "0000014"}));
            // Row 1 is 0000014. The same row was 0000012 in the first and in the latest period
            // search but one, so an id kept from either would open the wrong quotation.
            clickRow(1);
        });
        QVERIFY(quote.form->editing());
        QCOMPARE(quote.form->quotationId(), wanted);
        QCOMPARE(quote.text("ReceNotxt"), QStringLiteral("0000014"));
    }

    // Stored values the form never writes are shown as the list has always shown them.
    void oddStoredValues_data() {
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QVariant>("payKind");
        QTest::addColumn<QVariant>("net");
        QTest::addColumn<QVariant>("buying");
        QTest::addColumn<QStringList>("shown");  // number, date, pay, net, profit
        // An invalid QVariant is bound as NULL.
        const QVariant none;
        // A missing pay kind reads as آجل, as do 1 and 2 below; of the kinds tried here only 0
        // reads as نقدي. Missing amounts count as zero.
        QTest::newRow("nothing stored") << none << none << none << none << none
                                        << QStringList{"", "", "آجل", "0.00", "0.00"};
        // The time is cut off the date, and the profit may be negative: 1234.50 - 2000.00 =
        // -765.50.
        QTest::newRow("date with a time") << QVariant("Q-1") << QVariant("2026-12-20 09:30:00") << QVariant(0)
                                          << QVariant(1234.5) << QVariant(2000.0)
                                          << QStringList{"Q-1", "2026/12/20", "نقدي", "1,234.50", "-765.50"};
        // A day that does not exist gives an empty cell, not a neighbouring day. 0.125 is exact in
        // binary, so 0.13 shows that a half is rounded up.
        QTest::newRow("no such day") << QVariant("") << QVariant("2026-02-30") << QVariant(2) << QVariant(0.125)
                                     << QVariant(0.0) << QStringList{"", "", "آجل", "0.13", "0.13"};
        // The digits of the number are shown as stored, not turned into 0 to 9. The missing buying
        // price counts as zero, so the loss equals the net.
        QTest::newRow("not a date") << QVariant("٧٧") << QVariant("junk") << QVariant(1) << QVariant(-10.0)
                                    << none << QStringList{"٧٧", "", "آجل", "-10.00", "-10.00"};
    }
    void oddStoredValues() {
        QFETCH(QVariant, number);
        QFETCH(QVariant, date);
        QFETCH(QVariant, payKind);
        QFETCH(QVariant, net);
        QFETCH(QVariant, buying);
        QFETCH(QStringList, shown);
        // DateofSaleNo is fixed at 20261220 while DateofSale varies, so the search for that day
        // finds the row even when its date is missing or unreadable.
        db().exec(QStringLiteral("INSERT INTO QSell_Computer (InvNo, DateofSale, DateofSaleNo, CustomerId, PayKind, "
                                 "Pure_Amount, Buying_Price, Employee_Name) VALUES (?, ?, 20261220, ?, ?, ?, ?, ?)"),
                  {number, date, nour, payKind, net, buying, shop.staff});
        whileListShown([&] {
            byPeriod(QDate(2026, 12, 20), QDate(2026, 12, 20));
            // Only one row falls on that day, so each column adds one cell and the five stand in
            // the order of `shown`.
            QStringList cells;
            for (int c : {QuoteListCol::Number, QuoteListCol::Date, QuoteListCol::Pay, QuoteListCol::Net,
                          QuoteListCol::Profit})
                cells << column(c);
            QCOMPARE(cells, shown);
            QCOMPARE(column(QuoteListCol::Employee), QStringList{"Samir Haddad"});
            QCOMPARE(column(QuoteListCol::Customer), QStringList{"Nour"});
        });
    }

    // The XML export in windows-1256 with the names escaped, read by an outside parser; the
    // profit left empty for a cashier; the HTML page with its eight headings.
    void exports() {
        const QString xml = out.filePath(QStringLiteral("Sales_Data.xml"));
        const QString html = out.filePath(QStringLiteral("Sales_View.html"));
        whileListShown([&] {
            // This day holds only 0000012, whose customer has the name that needs escaping.
            byPeriod(QDate(2026, 12, 10), QDate(2026, 12, 10));
            press("ownerButton3");
            QVERIFY(!ui.w<QWidget>("ExportFrm")->isHidden());
            // The path that the export's file dialog will answer with; it must be set before the
            // button is pressed.
            tp->chosenPaths = {xml};
            press("ownerButton4");
            tp->chosenPaths = {html};
            press("ownerButton3");
            press("ownerButton6");
        });
        QCOMPARE(xpath(xml, QStringLiteral("count(/Sales_Data/Invoice)")), QStringLiteral("1"));
        QStringList names;
        // XPath positions start at 1. Asking for the name at each position checks the order of the
        // elements as well as their names.
        for (int i = 1; i <= 8; ++i) names << xpath(xml, QStringLiteral("name(/Sales_Data/Invoice/*[%1])").arg(i));
        QCOMPARE(names, (QStringList{"Employee", "InvNo", "Sales_Date", "Pay", "Sum", "Customer", "Outstanding", "Profit"}));
        // The parser undoes the escaping, so the name must come back exactly as it was stored;
        // normalize-space() drops the blanks around it.
        QCOMPARE(xpath(xml, QStringLiteral("normalize-space(/Sales_Data/Invoice/Customer)")),
                 QStringLiteral("Tom & Jerry <Shop> O'Neil"));
        QCOMPARE(xpath(xml, QStringLiteral("normalize-space(/Sales_Data/Invoice/Pay)")), QStringLiteral("آجل"));
        // A missing element would read as empty too, but the names compared above show that Profit
        // is there.
        QCOMPARE(xpath(xml, QStringLiteral("normalize-space(/Sales_Data/Invoice/Profit)")), QString());
        const QByteArray bytes = readFile(xml);
        // A parser hides how the file was written, so the declared encoding and the blank inside
        // the closing tag are checked on the raw bytes.
        QVERIFY(bytes.contains("encoding=\"windows-1256\""));
        QVERIFY(bytes.trimmed().endsWith("</Sales_Data >"));
        const ToolRun page = runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"), QStringLiteral("-t"),
                                                               QStringLiteral("UTF-8"), html});
        QVERIFY2(page.ok(), qPrintable(page.text()));
        const QString text = QString::fromUtf8(page.out);
        QCOMPARE(text.count(QStringLiteral("<TD><B>")), 8);
        QVERIFY(text.contains(QStringLiteral("Tom &amp; Jerry &lt;Shop&gt; O'Neil")));
        // The row's profit is 200 - 150 = 50.00 and its net 200.00 does not contain that text, so
        // only the profit could match.
        QVERIFY(!text.contains(QStringLiteral("50.00")));  // the profit cell is empty for a cashier
    }

    // The customer picker hands its choice back by its own tags: to the form, whose box names the
    // customer even when the list leaves it out (inactive), and to the list, whose next search
    // filters by it.
    void customerPicker() {
        // Stored as inactive by the last argument, so the form's customer box does not list it.
        const qint64 old = addCustomer(QStringLiteral("Old friend"), false);
        CustomersDriver picker;
        const auto chooseIn = [&](const QString& name) {
            // Queued before the click that opens the picker, as in whileListShown(). The name is
            // captured by value because the argument is gone by the time the timer fires, while
            // the picker lives until the test ends.
            QTimer::singleShot(0, [&picker, name] {
                picker.form = forms().loaded<CustomersFrm>();
                QVERIFY(picker.form);
                picker.search(name, 0, false);
                picker.clickRow(1);
                picker.press("ownerButton2");
            });
        };
        chooseIn(QStringLiteral("Old friend"));
        QTest::mouseClick(quote.w<OwnerButton>("ownerButton5"), Qt::LeftButton);
        QTRY_VERIFY(!forms().loaded<CustomersFrm>());
        QCOMPARE(quote.text("CustNametxt"), QStringLiteral("Old friend"));
        QCOMPARE(quote.form->customerId(), old);
        whileListShown([&] {
            chooseIn(QStringLiteral("Nour"));
            press("ownerButton5");
            QTRY_VERIFY(!forms().loaded<CustomersFrm>());
            QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Nour"));
            // The period is set by hand because byPeriod() would put the customer box back to
            // entry 0 and lose the picker's choice.
            QTest::mouseClick(ui.w<QRadioButton>("Option2"), Qt::LeftButton);
            ui.w<QDateEdit>("DTFrom")->setDate(QDate(2026, 12, 1));
            ui.w<QDateEdit>("DTTo")->setDate(QDate(2026, 12, 31));
            press("ownerButton1");
            QCOMPARE(column(QuoteListCol::Number), (QStringList{"0000011", "0000013"}));
        });
    }

    void aCancelledDialogWritesNothing() {
        QTemporaryDir here;
        const QString before = QDir::currentPath();
        // The process moves to an empty directory, so a file written under a bare name after a
        // cancelled dialog would land there and be counted.
        QDir::setCurrent(here.path());
        whileListShown([&] {
            byPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
            press("ownerButton3");
            // With no path to give, the dialog answers as if cancelled, for the XML export and
            // then for the HTML one.
            tp->chosenPaths.clear();
            press("ownerButton4");
            press("ownerButton3");
            press("ownerButton6");
        });
        // Moved back before the check, since the directory is removed when `here` goes out of
        // scope, even if the check fails.
        QDir::setCurrent(before);
        QVERIFY(QDir(here.path()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestQuotationList)
#include "test_quotation_list.moc"
