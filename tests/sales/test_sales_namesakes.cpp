// Two customers of one name on the sales form: the one a cashier picks, from the list or in the
// customer window, is the one whose balance shows, whose invoice is saved, reopened and whose
// return the return button opens; typing the name takes the last of them.
#include <QTimer>

#include "CustomerWindowPick.h"
#include "FreshShop.h"
#include "SellComputerFrmFixture.h"
#include "parties/PartyChoice.h"
#include "mainwindow/Commands.h"
#include "parties/CustomerBalance.h"
#include "parties/CustomerCirclefrm.h"
#include "parties/CustomersFixture.h"
#include "returns/ReturnForms.h"
#include "returns/ReturnFrm.h"
#include "returns/ReturnGrid.h"
#include "sales/SalesForms.h"
#include "statements/StatementWindow.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
const QString kTwin = QStringLiteral("محمد أحمد");

qint64 scalarId(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}

class ReturnControls : public DocumentControls<ReturnFrm, ReturnCol::Product> {};
}  // namespace

class TestSalesNamesakes : public QObject, FreshShop {
    Q_OBJECT
    SalesDriver ui;
    qint64 omar = 0, first = 0, second = 0;
    // The party the receipt voucher of each save was opened for, and the entry its list stands on.
    QList<QPair<qint64, qint64>> vouchers;

    QComboBox* names() const { return ui.w<QComboBox>("CustNametxt"); }
    void key(Qt::Key k) {
        QWidget* w = ui.w<QWidget>("BarCodetxt");
        w->setFocus();
        QTest::keyClick(w, k);
    }
    void clickCustomer(qint64 id) {
        const int entry = names()->findData(id);
        QVERIFY(entry > 0);
        clickListEntry(names(), entry);
    }
    void typeName(const QString& name) {
        QLineEdit* edit = names()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeKeys(edit, name);
    }
    // Picks in the customer window as a user does: the search by city, the row, the choose button.
    void pickInCustomerWindow(const QString& city) {
        QVERIFY(pickByCityInCustomerWindow(city, [&] { ui.press("ownerButton5"); }));
    }
    void shows(qint64 id) {
        QCOMPARE(ui.form->customerId(), id);
        QCOMPARE(names()->currentText(), id == omar ? QStringLiteral("Omar") : kTwin);
        QCOMPARE(names()->currentData().toLongLong(), id);
        QCOMPARE(ui.text("Creditlbl"), CustomerBalance(id).toString());
    }

private slots:
    void initTestCase() {
        registerSalesForms();
        registerReturnForms();
        registerStatementForms();
    }
    void init() {
        openShop();
        signInWithEveryRight(QStringLiteral("cashier"));
        setVatRate(15);
        omar = addCustomer({QStringLiteral("Omar")});
        // The customer window refuses a namesake; a rename or an old database brings one.
        first = addCustomer({kTwin, 1, 100.0, 1, QString(), QStringLiteral("Jeddah")});
        second = addCustomer({kTwin, 2, 2663.0, 1, QString(), QStringLiteral("Riyadh")});
        addSaleItem({QStringLiteral("Laptop"), addProductGroup(QStringLiteral("Laptops")), QStringLiteral("5001"), 115, 90, 10});
        vouchers.clear();
        ui.receipts.inspect = [this](VoucherFrm& v) {
            vouchers << qMakePair(session().SelectedPartyId, v.names().shownId());
        };
        ui.open();
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // Picked after another customer (the pick changes the box's text), from the list or in the
    // customer window: that customer's balance, invoice, voucher, reopened invoice and return.
    void theChosenNamesakeStaysThroughout_data() {
        namesakePickRows();
    }
    void theChosenNamesakeStaysThroughout() {
        QFETCH(QString, how);
        QFETCH(bool, firstOne);
        const qint64 chosen = firstOne ? first : second;
        const qint64 other = firstOne ? second : first;
        QCOMPARE(CustomerBalance(second).toString(), QStringLiteral("-2,663.00"));
        clickCustomer(omar);
        shows(omar);
        if (how == QLatin1String("list"))
            clickCustomer(chosen);
        else
            pickInCustomerWindow(firstOne ? QStringLiteral("Jeddah") : QStringLiteral("Riyadh"));
        shows(chosen);

        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        key(Qt::Key_F8);
        const qint64 sale = scalarId(QStringLiteral("SELECT max(id) FROM Sell_Computer"));
        QVERIFY(sale > 0);
        QCOMPARE(scalarId(QStringLiteral("SELECT CustomerId FROM Sell_Computer WHERE id = ?"), {sale}), chosen);
        QCOMPARE(vouchers, (QList<QPair<qint64, qint64>>{{chosen, chosen}}));
        QCOMPARE(ui.form->customerId(), chosen);

        // Reopened: the stored customer, not the last of the name.
        ui.press("NewBut");
        session().CurrentSellId = sale;
        session().DocEditMode = -1;
        ui.form->Form_Load();
        shows(chosen);

        // The return button opens the return for the chosen customer; saved, it is theirs.
        ui.press("ownerButton12");
        auto* returnForm = forms().loaded<ReSalesFrm>();
        QVERIFY(returnForm);
        QCOMPARE(returnForm->partyId(), chosen);
        ReturnControls back;
        back.form = returnForm;
        returnForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(returnForm));
        back.addLine(QStringLiteral("5001"), QStringLiteral("1"), QStringLiteral("115"));
        back.press("SaveBut");
        QCOMPARE(scalarId(QStringLiteral("SELECT count(*) FROM ReSComp_in")), qint64(1));
        QCOMPARE(scalarId(QStringLiteral("SELECT Company_id FROM ReSComp_in")), chosen);
        QCOMPARE(CustomerBalance(other).toString(), firstOne ? QStringLiteral("-2,663.00") : QStringLiteral("100.00"));
    }

    // A typed name is no pick: of the two the one listed last, and its balance, whatever was
    // picked before; the invoice goes to the customer whose balance shows.
    void typingTheNameTakesTheLast_data() {
        QTest::addColumn<qint64>("before");  // 0: Omar, 1: the first namesake picked
        QTest::newRow("after another customer") << qint64(0);
        QTest::newRow("after the first namesake was picked") << qint64(1);
    }
    void typingTheNameTakesTheLast() {
        QFETCH(qint64, before);
        clickCustomer(before == 0 ? omar : first);
        shows(before == 0 ? omar : first);
        typeName(kTwin);
        shows(second);
        // The same text with a blank more names no entry: the customer and balance stay.
        typeName(kTwin + QLatin1Char(' '));
        QCOMPARE(ui.form->customerId(), second);
        QCOMPARE(ui.text("Creditlbl"), CustomerBalance(second).toString());
        typeName(kTwin);
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        key(Qt::Key_F8);
        QCOMPARE(scalarId(QStringLiteral("SELECT CustomerId FROM Sell_Computer")), second);
    }

    // The return button opens the return on the customer the box shows: a name typed after a pick
    // that matches nobody hands none, also to a return window still open on an earlier customer.
    void returnButtonTakesTheShownCustomer_data() {
        QTest::addColumn<QString>("typed");  // after picking the first namesake; empty: nothing typed
        QTest::addColumn<bool>("returnOpen");  // the return window already shows Omar
        QTest::addColumn<int>("expected");     // 0 none, 1 the first namesake, 2 the second
        QTest::newRow("picked") << QString() << false << 1;
        QTest::newRow("a name of nobody") << QStringLiteral("عميل جديد") << false << 0;
        QTest::newRow("a name of nobody, the return open") << QStringLiteral("عميل جديد") << true << 0;
        QTest::newRow("the name typed: the last of it") << kTwin << false << 2;
    }
    void returnButtonTakesTheShownCustomer() {
        QFETCH(QString, typed);
        QFETCH(bool, returnOpen);
        QFETCH(int, expected);
        if (returnOpen) {
            clickCustomer(omar);
            ui.press("ownerButton12");
            QVERIFY(forms().loaded<ReSalesFrm>());
            QCOMPARE(forms().loaded<ReSalesFrm>()->partyId(), omar);
            // Moved off the sales form's buttons, and the sales form taken up again.
            QWidget* opened = forms().loaded<ReSalesFrm>()->window();
            opened->move(ui.form->window()->frameGeometry().right() + 20, opened->y());
            ui.form->activateWindow();
        }
        clickCustomer(first);
        if (!typed.isEmpty()) typeName(typed);
        ui.press("ownerButton12");
        auto* returnForm = forms().loaded<ReSalesFrm>();
        QVERIFY(returnForm);
        const qint64 ids[] = {0, first, second};
        QCOMPARE(returnForm->partyId(), ids[expected]);
        if (expected == 0) QCOMPARE(returnForm->Companytxt->currentIndex(), 0);
        forms().unload(returnForm);
    }

    // The statement link and the rating chart show the picked customer, not its namesake.
    void linksTakeThePickedCustomer() {
        clickCustomer(omar);
        clickCustomer(first);
        shows(first);
        qint64 charted = 0;
        int chartEntry = -1;
        QTimer::singleShot(0, [&] {
            if (CustomerCirclefrm* chart = forms().loaded<CustomerCirclefrm>()) {
                chartEntry = chart->chosenEntry();
                charted = chartEntry > 0 ? chart->Producttxt->itemData(chartEntry).toLongLong() : 0;
                chart->ownerButton2_Click();
            }
        });
        QTest::mouseClick(ui.w<QLabel>("Label36"), Qt::LeftButton);
        QCOMPARE(charted, first);
        QTest::mouseClick(ui.w<QLabel>("Label35"), Qt::LeftButton);
        auto* statement = forms().loaded<CustMoveFrm>();
        QVERIFY(statement);
        QCOMPARE(statement->CustNametxt->currentText(), kTwin);
        QCOMPARE(statement->partyId(), first);
        // The sales form keeps its own customer while the statement window resets the shared id.
        QCOMPARE(ui.form->customerId(), first);
    }

    // Of two customers of one mobile's name, the look-up takes the one with that mobile.
    void mobileLookUpTakesThatCustomer() {
        db().exec(QStringLiteral("UPDATE Customers SET Mobile = '0501' WHERE id = ?"), {first});
        db().exec(QStringLiteral("UPDATE Customers SET Mobile = '0502' WHERE id = ?"), {second});
        clickCustomer(omar);
        // The mobile look-up stands beyond the edge of the test's small screen: a shop's is wider.
        ui.form->resize(1600, ui.form->height());
        QTRY_VERIFY(!ui.w<OwnerButton>("ownerButton25")->visibleRegion().isEmpty());
        ui.type("CustBarCodetxt", QStringLiteral("0501"));
        ui.press("ownerButton25");
        shows(first);
    }
};

QTEST_MAIN(TestSalesNamesakes)
#include "test_sales_namesakes.moc"
