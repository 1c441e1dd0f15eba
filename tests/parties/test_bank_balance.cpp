// The one bank balance rule, all time and before a day, on a ledger written straight into the
// voucher tables as the voucher forms and the cheque clearing leave them.
#include <QTest>

#include "QueryPlan.h"
#include "BanksFixture.h"
#include "TestFolder.h"

using namespace tirvex;
using namespace tirvex::test;

class TestBankBalance : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

private slots:
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    void everyVoucherCountsOnce() {
        BankLedger ledger;
        ledger.write();
        // The open cheque naming the bank waits; the cash receipt is the drawer's; the payment to
        // bank 5 names bank 3 but is bank 5's alone.
        QCOMPARE(BankBalance(ledger.bank3).toPlainText(), QStringLiteral("1200.5000"));
        QCOMPARE(BankBalance(ledger.bank5).toPlainText(), QStringLiteral("80.0000"));
        ledger.clearCheque();
        QCOMPARE(BankBalance(ledger.bank3).toPlainText(), QStringLiteral("1700.5000"));
        QCOMPARE(BankBalance(ledger.bank3, ledger.name3).toPlainText(), QStringLiteral("1700.5000"));
        QCOMPARE(BankBalance(ledger.bank5).toPlainText(), QStringLiteral("80.0000"));
        // Before the deposit's day: the opening, the cheque paid in and the receipt from the bank.
        QCOMPARE(BankBalanceBefore(ledger.bank3, dayNumber(ledger.day(3))).toPlainText(), QStringLiteral("450.5000"));
        QCOMPARE(BankBalanceBefore(ledger.bank3, ledger.name3, dayNumber(ledger.day(6))).toPlainText(),
                 QStringLiteral("1750.5000"));
        // Before the first day only the opening pair counts.
        QCOMPARE(BankBalanceBefore(ledger.bank3, dayNumber(ledger.first)).toPlainText(), QStringLiteral("300.0000"));
        // Every bank together: 0 - 40 + 1700.5 + 0 + 80.
        QCOMPARE(TotalBanksBalance().toPlainText(), QStringLiteral("1740.5000"));
    }

    void nameAndOpening_data() {
        QTest::addColumn<QVariant>("md");
        QTest::addColumn<QVariant>("rsd");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("expected");
        const QVariant none;
        const QString stored = QStringLiteral("بنك");
        QTest::newRow("opening debit") << QVariant(1) << QVariant(300.0) << stored << "310.0000";
        QTest::newRow("opening credit") << QVariant(2) << QVariant(300.0) << stored << "-290.0000";
        QTest::newRow("other side counts nothing") << QVariant(0) << QVariant(300.0) << stored << "10.0000";
        QTest::newRow("no side counts nothing") << none << QVariant(300.0) << stored << "10.0000";
        QTest::newRow("empty opening amount") << QVariant(1) << none << stored << "10.0000";
        // An old or empty name finds no voucher by name; the bank's own still count by id.
        QTest::newRow("another name") << QVariant(1) << QVariant(0.0) << "بنك قديم" << "-5.0000";
        QTest::newRow("empty name") << QVariant(1) << QVariant(0.0) << "" << "-5.0000";
    }
    void nameAndOpening() {
        QFETCH(QVariant, md);
        QFETCH(QVariant, rsd);
        QFETCH(QString, givenName);
        QFETCH(QString, expected);
        const QDate d(2026, 1, 5);
        const qint64 id = addBank({QStringLiteral("بنك"), md, rsd});
        addBankVoucher({"Receipt", 1, 3, 2, QStringLiteral("بنك"), 15, d});
        addBankVoucher({"Receipt", 4, id, 0, kNoBankName, 5, d});
        QCOMPARE(BankBalance(id, givenName).toPlainText(), expected);
    }

    void kindsAndPlaceholder_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("custKind");
        QTest::addColumn<int>("payKind");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cheque to the bank as party") << "Pays" << 4 << 1 << false << "100.0000";
        QTest::newRow("cheque from the bank as party") << "Receipt" << 4 << 1 << false << "-100.0000";
        QTest::newRow("customer's open cheque") << "Receipt" << 1 << 1 << true << "0.0000";
        QTest::newRow("customer's cash through the bank") << "Receipt" << 1 << 0 << true << "100.0000";
        QTest::newRow("revenue by electronic payment") << "Receipt" << 3 << 2 << true << "100.0000";
        QTest::newRow("partner's bank deposit") << "Receipt" << 5 << 3 << true << "100.0000";
        QTest::newRow("supplier's open cheque") << "Pays" << 2 << 1 << true << "0.0000";
        QTest::newRow("supplier's cleared cheque") << "Pays" << 2 << 4 << true << "-100.0000";
        QTest::newRow("expense by bank withdrawal") << "Pays" << 3 << 3 << true << "-100.0000";
        // Another bank's own voucher naming this bank counts for that bank only.
        QTest::newRow("another bank's payment naming it") << "Pays" << 4 << 0 << true << "0.0000";
        QTest::newRow("another bank's receipt naming it") << "Receipt" << 4 << 3 << true << "0.0000";
    }
    void kindsAndPlaceholder() {
        QFETCH(QString, table);
        QFETCH(int, custKind);
        QFETCH(int, payKind);
        QFETCH(bool, named);
        QFETCH(QString, expected);
        const qint64 id = addBank({QStringLiteral("بنك")});
        const qint64 other = addBank({QStringLiteral("بنك آخر")});
        const qint64 party = custKind == 4 ? (named ? other : id) : 12;
        addBankVoucher({table == QLatin1String("Pays") ? "Pays" : "Receipt", custKind, party, payKind,
                        named ? QStringLiteral("بنك") : kNoBankName, 100, QDate(2026, 2, 1)});
        QCOMPARE(BankBalance(id).toPlainText(), expected);
    }

    // A bank named like the placeholder would take every cash voucher of the drawer.
    void placeholderNamesNoBank() {
        const qint64 id = addBank({kNoBankName, 1, 10.0});
        addBankVoucher({"Receipt", 1, 3, 0, kNoBankName, 70, QDate(2026, 2, 1)});
        addBankVoucher({"Pays", 2, 3, 2, kNoBankName, 30, QDate(2026, 2, 1)});
        QCOMPARE(BankBalance(id).toPlainText(), QStringLiteral("10.0000"));
    }

    // A sum of many small amounts is exact in the currency.
    void sumsAreExact() {
        const qint64 id = addBank({QStringLiteral("بنك")});
        for (int i = 0; i < 10; ++i) addBankVoucher({"Receipt", 1, 3, 3, QStringLiteral("بنك"), 0.1, QDate(2026, 2, 1)});
        QCOMPARE(BankBalance(id).toPlainText(), QStringLiteral("1.0000"));
    }

    // One balance is a look-up: every sum is read from a covering index, by id or by name.
    void everySumReadsAnIndex() {
        const QStringList plan = queryPlan(QStringLiteral("SELECT ") +
                                           BankBalanceColumns(QStringLiteral("b"), QStringLiteral("b.id")) +
                                           QStringLiteral(" FROM Banks AS b WHERE b.id = 1"));
        for (const char* index : {"ix_Pays_CustKind_CustID", "ix_Receipt_CustKind_CustID", "ix_Receipt_Bank_ReceDateNo",
                                  "ix_Pays_Bank_ReceDateNo"})
            QVERIFY2(plan.filter(QStringLiteral("USING COVERING INDEX %1 ").arg(QLatin1String(index))).size() == 1,
                     qPrintable(plan.join(u'\n')));
    }
};

QTEST_MAIN(TestBankBalance)
#include "test_bank_balance.moc"
