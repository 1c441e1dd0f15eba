// The printed voucher read back from its PDF: the title with its number, the amount as shown and
// in words, the party, the date and the detail, from the form as it stands at the click.
#include "PrintedAmounts.h"
#include "Tools.h"
#include "VoucherFixture.h"
#include "core/ArabicWords.h"
#include "money/VoucherListPrint.h"
#include "money/VoucherPrint.h"

using namespace tirvex;
using namespace tirvex::test;

// QTest keeps the cells of a data table as QVariant, so a VoucherBook column needs the type
// registered with Qt before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(tirvex::VoucherBook)

class TestVoucherPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform. It is set in init and dangles once cleanup has reset platform, so
    // use it only inside a test.
    TestPlatform* tp = nullptr;
    VoucherDriver ui;
    // Lives as long as the test object, not one data row, so a PDF written by one row would still
    // be there for the next.
    QTemporaryDir out;

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->previewPdf = out.filePath(QStringLiteral("voucher.pdf"));
        // Without this a click that prints nothing could pass on the PDF left by the preceding
        // row.
        QFile::remove(tp->previewPdf);
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        // The first and last name sit in two columns; the printout is expected to join them as
        // "Samir Haddad".
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Samir', Last_Name = 'Haddad' WHERE id = ?"), {clerk});
        session().CurrentStaffId = clerk;
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // QTest calls this after a failed check too. The form closes first, while the platform and the
    // database folder it works with still exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void printedVoucher_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amountCaption");
        QTest::addColumn<QString>("partyCaption");
        QTest::addColumn<bool>("nameShown");
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        // nameShown is false for kind 3 in both books: a revenue receipt and an expense payment
        // print without the name, even though one stands on the form.
        QTest::newRow("customer receipt") << R << 1 << "سند قبض رقم" << "تم استلام مبلغ وقدره" << "من السادة :" << true;
        QTest::newRow("revenue receipt") << R << 3 << "سند قبض رقم" << "تم استلام مبلغ وقدره" << "من السادة :" << false;
        QTest::newRow("customer payment") << P << 1 << "سند صرف رقم" << "تم صرف مبلغ" << "للسادة /" << true;
        QTest::newRow("expense payment") << P << 3 << "سند صرف رقم" << "تم صرف مبلغ" << "للسادة /" << false;
    }
    void printedVoucher() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, amountCaption);
        QFETCH(QString, partyCaption);
        QFETCH(bool, nameShown);
        // A kind 3 receipt has no party record and stores 0. A kind 3 payment points at an expense
        // item, and kind 1 at a customer in either book.
        const qint64 party = kind == 1 ? addCustomer(QStringLiteral("Nour Salem"))
                                       : book == VoucherBook::Payment ? addExpenseItem(QStringLiteral("Nour Salem")) : 0;
        const QString table = book == VoucherBook::Receipt ? QStringLiteral("Receipt") : QStringLiteral("Pays");
        // The three vouchers differ in nothing but their number, so finding 0000003 in the title
        // shows that the loaded one was printed.
        for (const char* no : {"0000001", "0000002", "0000003"})
            db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, CustKind, CustID, PayKind, Bank, CheckDue, Amount, Detail) "
                                     "VALUES (?, '2026-02-07', ?, ?, 0, '-- اختر --', '2026-02-07', 1234.56, 'old detail')")
                          .arg(table),
                      {QLatin1String(no), kind, party});
        ui.open(book);
        QVERIFY(ui.form->LoadStored(QStringLiteral("0000003")));
        // With party 0 there is no stored name to load. One is typed so that its absence from the
        // printout means it was left out, not that the form was empty.
        if (kind == 3 && book == VoucherBook::Receipt) ui.type("CustNametxt", QStringLiteral("Nour Salem"));
        // Changed on the form and not saved: the printout shows the form.
        ui.type("Detailtxt", QStringLiteral("دفعة شهر مارس"));
        ui.press("PrintBut");
        QCOMPARE(tp->previews, 1);
        QVERIFY(tp->messages.isEmpty());
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(title) && text.contains(QStringLiteral("0000003")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1,234.56")), qPrintable(text));
        // The words of the parsed amount, separators removed.
        QVERIFY2(text.contains(QStringLiteral("الف ومئتان واربعة وثلاثون ريال سعودي")) && text.contains(QStringLiteral("56")),
                 qPrintable(text));
        QVERIFY2(text.contains(amountCaption) && text.contains(partyCaption), qPrintable(text));
        // Compared both ways: the name must be present when nameShown is true and absent when it
        // is false.
        QCOMPARE(text.contains(QStringLiteral("Nour Salem")), nameShown);
        QVERIFY2(text.contains(QStringLiteral("2026/02/07")), qPrintable(text));
        // The new detail must be there and the stored one must not, which rules out a printout
        // read back from the voucher's row.
        QVERIFY2(text.contains(QStringLiteral("دفعة شهر مارس")) && !text.contains(QStringLiteral("old detail")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Samir Haddad")) && text.contains(QStringLiteral("Tirvana Shop")), qPrintable(text));
        // Printing again leaves one row in the data source, holding the form's values.
        ui.press("PrintBut");
        // Two clicks were made, so a count of 1 means the second replaced the first one's row. The
        // amount is kept there as text with its separator, "1,234.56", not as a number.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM Esal")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM Esal")).toString(), QStringLiteral("1,234.56"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Detail FROM Esal")).toString(), QStringLiteral("دفعة شهر مارس"));
    }

    // The largest amounts print whole in their boxes: the voucher's amount, and the voucher list's
    // amounts and total, read back from the PDF.
    void largestAmountsPrintWhole_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QStringList>("boxes");  // control=what it prints
        QTest::newRow("voucher") << false << QStringList{"Amountlbl=9,999,999.99"};
        // The list gets two rows of 9,999,999.99, and twice that is the 19,999,999.98 expected in
        // the total. The total is handed over as text, not summed here.
        QTest::newRow("voucher list") << true << QStringList{"Text1=9,999,999.99", "Totallbl=19,999,999.98"};
    }
    void largestAmountsPrintWhole() {
        QFETCH(bool, list);
        QFETCH(QStringList, boxes);
        const QString largest = QStringLiteral("9,999,999.99");
        reports::ReportPrint print;
        reports::Layout layout;
        if (list) {
            SanadPrint sanad;
            sanad.title = QStringLiteral("استعلام عن سندات القبض");
            sanad.total = QStringLiteral("19,999,999.98");
            for (const char* no : {"0000001", "0000002"})
                sanad.rows.push_back({QLatin1String(no), QStringLiteral("2026/02/07"), QStringLiteral("عميل"),
                                      QStringLiteral("Nour Salem"), largest});
            print = SanadReport(sanad);
            layout = SanadLayout();
        } else {
            VoucherPrintData data;
            data.number = QStringLiteral("0000003");
            data.date = QDate(2026, 2, 7);
            data.custKind = 1;
            data.name = QStringLiteral("Nour Salem");
            data.amount = largest;
            print = VoucherReport(data);
            layout = VoucherLayout();
        }
        // An empty result is a pass; otherwise its entries become the failure text, one to a line.
        const QStringList cut = amountsCut(layout, print, boxes);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The text tool folds runs of blanks, so the two blanks are read off the filled layout.
    void titleAndDetailCarryTwoBlanks() {
        VoucherPrintData data;
        data.book = VoucherBook::Payment;
        data.number = QStringLiteral("0000003");
        data.date = QDate(2026, 2, 7);
        // The name is left unset for this kind 5 payment, which is why Patientlbl is expected to
        // be empty below.
        data.custKind = 5;
        data.amount = QStringLiteral("1,000.50");
        data.detail = QStringLiteral("x");
        reports::Layout layout = VoucherLayout();
        // Fills the layout in place. The captions below are read from that same object, so this
        // has to succeed before they mean anything.
        QVERIFY(reports::prepareReport(layout, VoucherReport(data)));
        QCOMPARE(layout.caption(QStringLiteral("Label10")), QStringLiteral("سند صرف رقم  0000003"));
        QCOMPARE(layout.caption(QStringLiteral("Notelbl")), QStringLiteral("مقابل /  x"));
        QCOMPARE(layout.caption(QStringLiteral("Label7")), QStringLiteral("تم صرف مبلغ "));
        QCOMPARE(layout.caption(QStringLiteral("Label6")), QStringLiteral("للسادة / "));
        // The report starts from the text "1,000.50", so equal words show that it was parsed to
        // 1000.5 with the separator dropped.
        QCOMPARE(layout.caption(QStringLiteral("Horoflbl")), AmountInWords(1000.5));
        QCOMPARE(layout.caption(QStringLiteral("Patientlbl")), QString());
    }
};

// Supplies main and runs the private slots. The class is defined in a .cpp file, so its moc output
// has to be included after it.
QTEST_MAIN(TestVoucherPrint)
#include "test_voucher_print.moc"
