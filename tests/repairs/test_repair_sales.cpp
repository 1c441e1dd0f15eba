// Parts sold for a repair card: the sell button hands the card to the sales form, whose next new
// invoice is linked to it once; the card lists its invoices, their lines and reopens one.
#include <QTableWidget>

#include "RepairFixture.h"
#include "sales/SellComputerFrmFixture.h"
#include "mainwindow/Commands.h"
#include "repairs/RepairForms.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SalesForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Writes only the invoice header, no lines, and returns its row id, which is what link() stores. A
// test that wants lines adds them to Components itself.
qint64 addSale(const QString& number, double net, qint64 customer) {
    // The values are bound in column order, customer before net, which differs from the parameter
    // order.
    db().exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, CustomerId, Pure_Amount, PayKind) VALUES (?, ?, ?, 1)"),
              {number, customer, net});
    return db().lastInsertId();
}
void link(qint64 sale, qint64 card) {
    db().exec(QStringLiteral("INSERT INTO maint_sales (sellid, sellinv, maintid) VALUES (?, '', ?)"), {sale, card});
}
// Gives every link as sellid:sellinv:maintid in the order inserted, joined by semicolons: invoice
// 1 numbered 0000001 on card 3 reads "1:0000001:3". With no links group_concat yields NULL, which
// becomes the empty string the unlinked case compares with.
QString links() {
    return db().scalar(QStringLiteral("SELECT group_concat(sellid || ':' || sellinv || ':' || maintid, ';') FROM "
                                      "(SELECT * FROM maint_sales ORDER BY rowid)")).toString();
}
}  // namespace

// QObject must stay the first base, since moc requires it. The ids below are set again by init()
// for each test.
class TestRepairSales : public QObject, RepairDesk {
    Q_OBJECT
    qint64 clerk = 0, omar = 0, cable = 0;

    // Rows count from 1 here, while the widget counts from 0. A cell without an item reads as an
    // empty string, so a blank row, or one past the end, compares equal to a list of blanks.
    QStringList row(int gridRow) {
        auto* g = ui->w<QTableWidget>("FG");
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c)
            cells << (g->item(gridRow - 1, c) ? g->item(gridRow - 1, c)->text() : QString());
        return cells;
    }
    void clickRow(const char* grid, int gridRow) {
        auto* g = ui->w<QTableWidget>(grid);
        // Item views take their mouse events on the viewport, and visualRect() is in viewport
        // coordinates, so the click has to go there.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(gridRow - 1, 0)).center());
    }
    // A line of one cable on the open sales form, saved.
    void sellCable() {
        SalesDriver sales;
        sales.form = forms().loaded<SellComputerFrm>();
        QVERIFY(sales.form);
        // A sale begun from a card already carries the card's customer; the name is typed only
        // when the form has none.
        if (sales.form->customer().customerId() == 0) sales.typeInList("CustNametxt", QStringLiteral("Omar"));
        sales.scan(QStringLiteral("7001"));
        sales.press("AddBut");
        sales.press("SaveBut");
    }

private slots:
    void initTestCase() {
        registerSalesForms();
        registerRepairForms();
    }
    // Runs before every test and every data row. The tests count whole tables and take max(id) as
    // the newest invoice, so each must start from a shop without sales.
    void init() {
        openShop();
        clerk = signInWithEveryRight(QStringLiteral("clerk"));
        setVatRate(15);
        omar = addCustomer(QStringLiteral("Omar"), QStringLiteral("0501"));
        // "7001" is the code sellCable() scans; the two must stay the same.
        cable = addSaleItem({QStringLiteral("Cable"), addProductGroup(QStringLiteral("Parts")), QStringLiteral("7001"), 100, 40, 20});
        openDesk();
    }
    void cleanup() { closeDesk(); }

    void listShowsEachLinkedInvoiceOnceWithTheTotal() {
        const qint64 card = addCard({.customer = omar, .device = laptop, .model = dell});
        const qint64 first = addSale(QStringLiteral("0000010"), 100, omar);
        const qint64 second = addSale(QStringLiteral("0000011"), 250.5, omar);
        link(first, card);
        link(second, card);
        // The repeated link must add neither a row nor money: the total is 100 + 250.5 = 350.50,
        // not 601.00.
        link(second, card);
        db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, TotalSum) "
                                 "VALUES (?, ?, 2, 50, 100), (?, 999, 1, 5, 5)"),
                  {first, cable, first});
        // A new card comes first to show the empty state: grid disabled and total zero, before a
        // saved card fills both.
        ui->openNew();
        QVERIFY(!ui->w<QTableWidget>("FG")->isEnabled());
        QCOMPARE(ui->text("TSlbl"), QStringLiteral("0.00"));
        ui->openCard(card);
        QCOMPARE(ui->w<QTableWidget>("FG")->rowCount(), 2);
        QCOMPARE(row(1), (QStringList{QStringLiteral("0000010"), QStringLiteral("100")}));
        QCOMPARE(row(2), (QStringList{QStringLiteral("0000011"), QStringLiteral("250.5")}));
        QCOMPARE(ui->text("TSlbl"), QStringLiteral("350.50"));
        QVERIFY(ui->w<OwnerButton>("ownerButton10")->isEnabled());

        // The lines of the first invoice, cyan; the line of a product that is gone is left out.
        clickRow("FG", 1);
        auto* lines = ui->w<QTableWidget>("FG2");
        QVERIFY(!ui->w<QFrame>("Frame4")->isHidden());
        QCOMPARE(lines->rowCount(), 1);
        QStringList cells;
        for (int c = 0; c < 5; ++c) cells << lines->item(0, c)->text();
        QCOMPARE(cells, (QStringList{QStringLiteral("1"), QStringLiteral("Cable"), QStringLiteral("2"),
                                     QStringLiteral("50"), QStringLiteral("100.00")}));
        QCOMPARE(lines->item(0, 2)->background().color(), QColor(0, 255, 255));
        ui->press("ownerButton11");
        QVERIFY(ui->w<QFrame>("Frame4")->isHidden());
        // An invoice without lines: the header only, the frame as it was.
        clickRow("FG", 2);
        // The grid still held the first invoice's line, so zero rows shows that the click cleared
        // it.
        QCOMPARE(lines->rowCount(), 0);
        QVERIFY(ui->w<QFrame>("Frame4")->isHidden());
    }

    void aLinkToAGoneInvoiceIsAnEmptyRowThatOpensNothing() {
        const qint64 card = addCard({.customer = omar, .device = laptop, .model = dell});
        const qint64 kept = addSale(QStringLiteral("0000010"), 100, omar);
        link(kept, card);
        // No invoice has this id, as the shop holds just one. The link still takes a row in the
        // grid but adds nothing to the total.
        link(kept + 50, card);
        ui->openNew();
        ui->openCard(card);
        QCOMPARE(row(2), (QStringList{QString(), QString()}));
        QCOMPARE(ui->text("TSlbl"), QStringLiteral("100.00"));
        clickRow("FG", 2);
        ui->press("ownerButton12");
        // This check has to come before the sales form is shown below, as it relies on none being
        // loaded.
        QVERIFY(!forms().loaded<SellComputerFrm>());
        // A row whose invoice exists opens it for editing, also on a sales form already open.
        forms().show<SellComputerFrm>(ShowMode::Window);
        clickRow("FG", 1);
        // The sales window stands over the card now: the button is worked by its handler.
        ui->form->ownerButton12_Click();
        QVERIFY2(forms().loaded<SellComputerFrm>()->editingSaved(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(forms().loaded<SellComputerFrm>()->ReceNotxt->text(), QStringLiteral("0000010"));
    }

    // "linked" tells whether the first saved invoice belongs to the card. Closing the card keeps
    // the pending link; beginning a new invoice before saving drops it.
    void sellingLinksTheNextInvoiceToTheCardOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("linked");
        QTest::newRow("sold from the card") << "plain" << true;
        QTest::newRow("card form closed before the sales save") << "closed" << true;
        QTest::newRow("new invoice begun before the save") << "new" << false;
    }
    void sellingLinksTheNextInvoiceToTheCardOnce() {
        QFETCH(QString, how);
        QFETCH(bool, linked);
        const qint64 card = addCard({.number = QStringLiteral("0000007"), .customer = omar, .device = laptop, .model = dell});
        ui->openNew();
        ui->openCard(card);
        // A reopened card without sold parts sells once it is saved.
        QVERIFY(!ui->w<OwnerButton>("ownerButton10")->isEnabled());
        ui->press("SaveBut");
        ui->press("ownerButton10");
        QVERIFY(session().SaleFromMaint);
        auto* sales = forms().loaded<SellComputerFrm>();
        QVERIFY(sales && sales->isVisible());
        QCOMPARE(sales->customer().customerId(), omar);
        if (how == QLatin1String("closed")) {
            ui->form->ownerButton4_Click();
            // The form may unload only once events are processed, so the test waits for it. The
            // pointer is then cleared, both to avoid using a destroyed form and to skip the card
            // checks further down.
            QTRY_VERIFY(!forms().loaded<MaintFrm>());
            ui->form = nullptr;
        }
        if (how == QLatin1String("new")) sales->NewBut_Click();
        sellCable();
        const qint64 sale = sqlNumber(QStringLiteral("SELECT max(id) FROM Sell_Computer"));
        QVERIFY(sale > 0);
        // The number is read back from the saved invoice, so the test doesn't depend on how the
        // form assigns it.
        const QString number = db().scalar(QStringLiteral("SELECT InvNo FROM Sell_Computer WHERE id = ?"), {sale}).toString();
        QCOMPARE(links(), linked ? QStringLiteral("%1:%2:%3").arg(sale).arg(number).arg(card) : QString());
        if (ui->form) {
            // The open card shows the invoice and its total as soon as the sale is saved.
            const double net = db().scalar(QStringLiteral("SELECT Pure_Amount FROM Sell_Computer WHERE id = ?"), {sale}).toDouble();
            QVERIFY(net > 0);
            // Fifteen significant digits without trailing zeros match the grid's own text, as in
            // 250.5, while the total label keeps two decimals.
            const QStringList shown = linked ? QStringList{number, QString::number(net, 'g', 15)} : QStringList{QString(), QString()};
            QCOMPARE(row(1), shown);
            QCOMPARE(ui->text("TSlbl"), linked ? Currency::fromDouble(net).toString() : QStringLiteral("0.00"));
        }
        // A second invoice on the same form is no longer the card's.
        sales->NewBut_Click();
        sellCable();
        // The link count stays at one, or at none, while the invoice count reaches two: the second
        // sale was really saved, only not linked.
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM maint_sales")), linked ? qint64(1) : qint64(0));
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(2));
    }

    void aNewCardNotSavedSellsForNoCard() {
        ui->openNew();
        QVERIFY(!ui->w<OwnerButton>("ownerButton10")->isEnabled());
        // A click on a disabled button does nothing, so the handler is called directly. It must
        // still open the sales form, which sellCable() checks, but leave no card to link.
        ui->form->ownerButton10_Click();
        sellCable();
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM maint_sales")), qint64(0));
    }
};

QTEST_MAIN(TestRepairSales)
#include "test_repair_sales.moc"
