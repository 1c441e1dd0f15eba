// The capital window as the owner meets it: the nine figures as it loads, each from the one rule
// of its balance, the total of the six cash figures, and the printout.
#include <QLabel>

#include "AnalysisFixture.h"
#include "FinanceFixture.h"
#include "Tools.h"
#include "analysis/AnalysisForms.h"
#include "analysis/CapitalFrm.h"
#include "mainwindow/MenuEntries.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The order must match the expected lists in figures_data, since shownFigures reads the labels in
// this order and the lists are compared place by place.
const char* const kFigures[] = {"TotalBoxlbl",    "TotalBankslbl",   "TotalCustBalancelbl", "TotalMWBalancelbl", "TotalIncomelbl",
                                "TotalOutcomelbl", "Totallbl",        "TotalStoreBlbl",      "TotalStoreSlbl"};

// With md 1 the opening raises a bank's balance, while the same mark on a customer lowers his: the
// rows below expect -500.00 for a customer opened with 1 and 500.
qint64 addBank(const QString& name, int md, double rsd) {
    db().exec(QStringLiteral("INSERT INTO Banks (Name, Active, MD, RSD) VALUES (?, 1, ?, ?)"), {name, md, rsd});
    return db().lastInsertId();
}

}  // namespace

// Qt Test calls init and cleanup around each data row as well, so the books one row writes are
// gone before the next row starts.
class TestCapital : public QObject, AnalysisShop {
    Q_OBJECT

    QStringList shownFigures() {
        // The form is created here, after the test has written its books, because the figures are
        // worked out as the window loads and no button is pressed.
        ListDriver<CapitalFrm> ui;
        ui.showAsWindow();
        QStringList shown;
        for (const char* name : kFigures) shown << ui.text(name);
        ui.close();
        return shown;
    }

private slots:
    void initTestCase() { registerAnalysisForms(); }
    void init() { openShop(QDate(2025, 4, 20)); }
    void cleanup() { closeShop(); }

    void menuEntryOpensIt() { QVERIFY(findMenuEntry(QStringLiteral("MA23"))->opener); }

    // drawer, banks, customers, suppliers, incoming, outgoing, total, stock at buying, at selling
    void figures_data() {
        // Names the case whose rows figures() writes; a name that matches none of its branches
        // leaves the shop empty, as the first row does.
        QTest::addColumn<QString>("books");
        QTest::addColumn<QStringList>("figures");
        const QString z = "0.00";
        QTest::newRow("nothing at all") << "" << QStringList{z, z, z, z, z, z, z, z, z};
        QTest::newRow("a customer's credit opening") << "credit customer" << QStringList{z, z, "500.00", z, z, z, "500.00", z, z};
        QTest::newRow("a customer's debit opening") << "debit customer" << QStringList{z, z, "-500.00", z, z, z, "-500.00", z, z};
        QTest::newRow("an inactive customer counts nothing") << "inactive customer" << QStringList{z, z, z, z, z, z, z, z, z};
        // Purchases of 1,000 less 400 paid leave 600, shown as -600.00; with -400.00 in the drawer
        // the total is -1,000.00.
        QTest::newRow("a supplier keeps his sign; his cash payment left the drawer") << "supplier"
                                                                             << QStringList{"-400.00", z, z, "-600.00", z, z, "-1,000.00", z, z};
        // The opening gives 600.00; the receipt moves 300 of it into the drawer, and 300 + 300
        // keeps the total at 600.00.
        QTest::newRow("a cash receipt moves the drawer, not the total")
            << "cash receipt" << QStringList{"300.00", z, "300.00", z, z, z, "600.00", z, z};
        // The bank opens with 500 and receives 1,000 from the drawer: 1,500 - 1,000 leaves the
        // total at the opening 500.00.
        QTest::newRow("a cash payment to a bank moves both, not the total")
            << "to a bank" << QStringList{"-1,000.00", "1,500.00", z, z, z, z, "500.00", z, z};
        // The cleared cheques of 100 and 900 count nothing, so the total is 250 - 80 = 170.00.
        QTest::newRow("open cheques; the outgoing ones are subtracted")
            << "cheques" << QStringList{z, z, z, z, "250.00", "80.00", "170.00", z, z};
        QTest::newRow("the stock stands outside the total")
            << "stock" << QStringList{z, z, z, z, z, z, z, "300.00", "375.00"};
    }
    void figures() {
        QFETCH(QString, books);
        QFETCH(QStringList, figures);
        auto customer = [](int md, double rsd, int active = 1) {
            db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('c', ?, ?, ?)"), {active, md, rsd});
            return db().lastInsertId();
        };
        if (books == "credit customer") customer(2, 500);
        if (books == "debit customer") customer(1, 500);
        // Both an opening and a sale are written, so the row would fail if either one of an
        // inactive customer's amounts were counted.
        if (books == "inactive customer") {
            const qint64 id = customer(2, 500, 0);
            addSale({"0000001", kFirst, id, 0, 900.0});
        }
        if (books == "supplier") {
            db().exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES ('s', 1, 0)"));
            const qint64 id = db().lastInsertId();
            addHeader("Comp_in", kFirst, 1000, QStringLiteral("0"), id);
            // Kind 2 marks a supplier's voucher, and the default bank placeholder makes it a cash
            // payment out of the drawer.
            addVoucher(true, kFirst, 2, 400, id);
        }
        if (books == "cash receipt") {
            // A customer who owed 300 on opening pays it in cash, no bank chosen.
            const qint64 id = customer(2, 600);
            addVoucher(false, kFirst, 1, 300, id);
        }
        if (books == "to a bank") {
            const qint64 bank = addBank(QStringLiteral("بنك الرياض"), 1, 500);
            addVoucher(true, kFirst, 4, 1000, bank);
        }
        if (books == "cheques") {
            db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Amount, Cleared) VALUES ('1', 250, 0), ('2', 100, 1)"));
            db().exec(QStringLiteral("INSERT INTO OutcomeCheck (CheckNo, Amount, Cleared) VALUES ('3', 80, 0), ('4', 900, 1)"));
        }
        if (books == "stock") {
            marchShop();
            // marchShop also writes documents that would move the cash figures; with them deleted
            // just the stock remains, and 300.00 x 1.25 gives the 375.00 at selling price.
            db().execScript(QStringLiteral("DELETE FROM Sell_Computer; DELETE FROM Maint; DELETE FROM Receipt; DELETE FROM Pays; "
                                           "DELETE FROM Comp_in; DELETE FROM ReComp_in; DELETE FROM ReSComp_in; "
                                           "UPDATE Products SET Selling_Value = Buying_Value * 1.25"));
        }
        QCOMPARE(shownFigures(), figures);
        // A message raised while loading would mean a figure could not be worked out, even if the
        // labels happened to match.
        QVERIFY(tp->messages.isEmpty());
    }

    void printout() {
        // An opening of 1,234.50 plus the open cheque of 250.00 makes the 1,484.50 looked for in
        // the print.
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('c', 1, 2, 1234.5)"));
        db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Amount, Cleared) VALUES ('1', 250, 0)"));
        ListDriver<CapitalFrm> ui;
        ui.showAsWindow();
        // The date in the title comes from the scripted clock that init sets, not from the
        // computer's own day.
        QVERIFY(ui.form->windowTitle().endsWith(QStringLiteral("رأس المالي في  2025/04/20 م ")));
        ui.press("ownerButton1");
        ui.form->ownerButton1_Click();  // printed twice: one placeholder row still
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Components_RPT")).toInt(), 1);
        const QString printed = pdfText(tp->previewPdf);
        for (const char* text : {"رأس المال في", "2025/04/20", "1,234.50", "250.00", "1,484.50", "إجمالي النقدية بالخزينة",
                                 "إجمالي المخزون الحالي بسعر البيع"})
            QVERIFY2(printed.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + " in " + printed));
    }
};

// The Q_OBJECT class stands in a .cpp file, so its moc output has to be included below; without it
// the test would not link.
QTEST_MAIN(TestCapital)
#include "test_capital.moc"
