// The cash drawer balance rule on small ledgers written straight into the voucher tables: what
// counts, on which side, before a day, and that the sums are read from an index alone.
#include <QTest>

#include "QueryPlan.h"
#include "CashFixture.h"
#include "TestFolder.h"
#include "money/CashDrawer.h"

using namespace tirvex;
using namespace tirvex::test;

Q_DECLARE_METATYPE(tirvex::test::CashVoucher)

namespace {
CashVoucher receipt(int day, double amount) {
    CashVoucher v;
    v.day = day;
    v.amount = amount;
    return v;
}
CashVoucher payment(int day, double amount) {
    CashVoucher v = receipt(day, amount);
    v.book = QStringLiteral("Pays");
    return v;
}
}  // namespace

class TestCashDrawer : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

private slots:
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    void opening_data() {
        QTest::addColumn<bool>("row");
        QTest::addColumn<QVariant>("md");
        QTest::addColumn<QVariant>("rsd");
        QTest::addColumn<QString>("balance");
        QTest::newRow("no row") << false << QVariant() << QVariant() << "0.0000";
        QTest::newRow("debit") << true << QVariant(1) << QVariant(1000.0) << "1000.0000";
        QTest::newRow("credit") << true << QVariant(2) << QVariant(500.0) << "-500.0000";
        QTest::newRow("other side") << true << QVariant(3) << QVariant(500.0) << "0.0000";
        QTest::newRow("no side") << true << QVariant() << QVariant(500.0) << "0.0000";
        QTest::newRow("empty amount") << true << QVariant(1) << QVariant() << "0.0000";
    }
    void opening() {
        QFETCH(bool, row);
        QFETCH(QVariant, md);
        QFETCH(QVariant, rsd);
        QFETCH(QString, balance);
        if (row) setDrawerOpening(md, rsd);
        QCOMPARE(CashDrawerBalance(db()).toPlainText(), balance);
        QCOMPARE(CashDrawerBalanceBefore(db(), 20240101).toPlainText(), balance);
    }

    void onlyRowOneIsTheDrawer() {
        setDrawerOpening(1, 700.0, 2);
        QCOMPARE(CashDrawerBalance(db()), Currency());
    }

    // Opening 1,000 debit, 300 received and 100 paid before the period, 50 received in it.
    void figuresAroundAPeriod() {
        setDrawerOpening(1, 1000.0);
        writeVoucher(receipt(20240310, 300));
        writeVoucher(payment(20240314, 100));
        writeVoucher(receipt(20240315, 50));
        QCOMPARE(CashDrawerBalanceBefore(db(), 20240315).toPlainText(), QStringLiteral("1200.0000"));
        QCOMPARE(CashDrawerBalance(db()).toPlainText(), QStringLiteral("1250.0000"));
        const CashDrawerSums all = CashDrawerTotals(db());
        QCOMPARE(all.debit.toPlainText(), QStringLiteral("1350.0000"));
        QCOMPARE(all.credit.toPlainText(), QStringLiteral("100.0000"));
        const CashDrawerPeriodSums period = CashDrawerPeriodTotals(db(), 20240315, 20240331);
        QCOMPARE(period.in.debit.toPlainText(), QStringLiteral("50.0000"));
        QCOMPARE(period.in.credit, Currency());
        // The one pass gives what the rule gives.
        QCOMPARE(period.all.debit, all.debit);
        QCOMPARE(period.all.credit, all.credit);
        QCOMPARE(period.before.balance(), CashDrawerBalanceBefore(db(), 20240315));
        QCOMPARE(period.before.debit.toPlainText(), QStringLiteral("1300.0000"));
        // The first day of the period is not before it; the days of both ends are in it.
        QCOMPARE(CashDrawerBalanceBefore(db(), 20240314).toPlainText(), QStringLiteral("1300.0000"));
        QCOMPARE(CashDrawerPeriodTotals(db(), 20240314, 20240315).in.balance().toPlainText(), QStringLiteral("-50.0000"));
        // An end before the start takes no voucher.
        QCOMPARE(CashDrawerPeriodTotals(db(), 20240331, 20240301).in.balance(), Currency());
        // A voucher without a day number counts in the total only, whatever the period.
        db().exec(QStringLiteral("INSERT INTO Pays (ReceNo, PayKind, Bank, Amount) VALUES ('0009999', 0, ?, 7.5)"), {kNoChoice});
        for (const auto& [from, to] : {std::pair{20240315, 20240331}, std::pair{20240331, 20240301}, std::pair{19000101, 29991231}}) {
            const CashDrawerPeriodSums p = CashDrawerPeriodTotals(db(), from, to);
            QCOMPARE(p.all.balance(), CashDrawerBalance(db()));
            QCOMPARE(p.before.balance(), CashDrawerBalanceBefore(db(), from));
        }
        QCOMPARE(CashDrawerBalance(db()).toPlainText(), QStringLiteral("1242.5000"));
    }

    // Each of these is no drawer movement: it changes no sum, on either book.
    void outOfTheDrawer_data() {
        QTest::addColumn<CashVoucher>("voucher");
        for (const char* book : {"Receipt", "Pays"}) {
            CashVoucher v = receipt(20240105, 77.5);
            v.book = QLatin1String(book);
            for (int kind : {PayCheque, PayElectronic, PayBank, PayChequeCleared}) {
                CashVoucher k = v;
                k.payKind = kind;
                QTest::addRow("%s pay kind %d with the placeholder", book, kind) << k;
                k.bank = QStringLiteral("بنك الرياض");
                QTest::addRow("%s pay kind %d with a bank", book, kind) << k;
            }
            CashVoucher named = v;
            named.bank = QStringLiteral("بنك الرياض");
            QTest::addRow("%s cash with a bank (or a cleared received cheque)", book) << named;
            CashVoucher empty = v;
            empty.bank = QString();
            QTest::addRow("%s cash with an empty bank", book) << empty;
        }
    }
    void outOfTheDrawer() {
        QFETCH(CashVoucher, voucher);
        setDrawerOpening(1, 100.0);
        writeVoucher(receipt(20240102, 10));
        writeVoucher(payment(20240103, 4));
        const CashDrawerSums before = CashDrawerTotals(db());
        writeVoucher(voucher);
        const CashDrawerSums after = CashDrawerTotals(db());
        QCOMPARE(after.debit, before.debit);
        QCOMPARE(after.credit, before.credit);
        QCOMPARE(CashDrawerBalanceBefore(db(), 20240201), before.balance());
    }

    // Every party kind's cash voucher counts, receipts on the debit side, payments on the credit.
    void everyPartyKindCounts() {
        Currency expected;
        for (int kind = 1; kind <= 5; ++kind) {
            CashVoucher r = receipt(20240101 + kind, 10.0 * kind);
            r.custKind = kind;
            writeVoucher(r);
            CashVoucher p = payment(20240101 + kind, 1.25 * kind);
            p.custKind = kind;
            writeVoucher(p);
            expected += Currency::fromDouble(10.0 * kind) - Currency::fromDouble(1.25 * kind);
        }
        QCOMPARE(CashDrawerBalance(db()), expected);
        QCOMPARE(CashDrawerTotals(db()).debit.toPlainText(), QStringLiteral("150.0000"));
    }

    // Each amount counts as its own ten-thousandths, as a running balance adds them.
    void amountsAddExactly() {
        Currency expected;
        for (int i = 0; i < 300; ++i) {
            const double amount = 0.1 + i * 0.00017;
            writeVoucher(receipt(20240101, amount));
            expected += Currency::fromDouble(amount);
        }
        QCOMPARE(CashDrawerBalance(db()), expected);
    }

    // A balance is a look-up: each sum is a range of the bank name's covering index.
    void sumsReadAnIndexAlone_data() {
        QTest::addColumn<QString>("day");
        QTest::newRow("all time") << QString();
        QTest::newRow("before a day") << QStringLiteral(" AND v.ReceDateNo < 20240101");
        QTest::newRow("a period") << QStringLiteral(" AND v.ReceDateNo BETWEEN 20240101 AND 20240131");
    }
    void sumsReadAnIndexAlone() {
        QFETCH(QString, day);
        for (const char* table : {"Receipt", "Pays"}) {
            const QStringList plan =
                queryPlan(QStringLiteral("SELECT sum(Amount) FROM %1 AS v WHERE ").arg(QLatin1String(table)) +
                              CashDrawerVoucherCondition(QStringLiteral("v"), QStringLiteral("?1")) + day,
                          {kNoChoice});
            QVERIFY2(plan.join(u'\n').contains(QStringLiteral("USING COVERING INDEX ix_%1_Bank_ReceDateNo (Bank=?")
                                                   .arg(QLatin1String(table == QByteArray("Receipt") ? "Receipt" : "Pays"))),
                     qPrintable(plan.join(u'\n')));
        }
    }
};

QTEST_MAIN(TestCashDrawer)
#include "test_cash_drawer.moc"
