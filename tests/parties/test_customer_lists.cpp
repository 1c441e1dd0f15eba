// The customer lists without the window: which customers a search and the list of customers who
// owe select, their balances against the one balance rule, and the rows' colours.
#include <QRegularExpression>
#include <QTest>

#include "QueryPlan.h"
#include "TestFolder.h"
#include "database/Database.h"
#include "core/Session.h"
#include "parties/CustomerBalance.h"
#include "parties/CustomerLists.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Side 1 with an opening amount of 0 gives a balance of zero, so a customer added here owes
// nothing until a test writes a document or changes the opening.
qint64 add(const QString& name, const QString& contact, const QString& city, const QString& vat, int active = 1) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, ContactPerson, City, VatNo, Active, MD, RSD) "
                             "VALUES (?, ?, ?, ?, ?, 1, 0)"),
              {name, contact, city, vat, active});
    return db().lastInsertId();
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
QStringList names(const std::vector<ListedCustomer>& rows) {
    QStringList list;
    for (const ListedCustomer& c : rows) list << c.name;
    return list;
}

}  // namespace

// The list functions are called directly on the test database, with rows written straight into its
// tables. The tests cover in turn the choice of customers, the index behind the search, the
// balances, the debtors, and the cells and colours made from the rows.
class TestCustomerLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        // Empties the table first, so that the expected lists can name every customer there is.
        db().exec(QStringLiteral("DELETE FROM Customers"));
        add(QStringLiteral("Abdo"), QStringLiteral("Karim"), QStringLiteral("Alexandria"), QStringLiteral("300100"));
        add(QStringLiteral("abbas"), QStringLiteral("kamal"), QStringLiteral("Aswan"), QStringLiteral("300200"));
        add(QStringLiteral("Zab"), QStringLiteral("Sami"), QStringLiteral("Cairo"), QStringLiteral("400100"));
        // The only inactive customer; name, contact, city and VAT number all share a beginning
        // with active customers, so that only the switch can keep it out.
        add(QStringLiteral("Absent"), QStringLiteral("Kadi"), QStringLiteral("Asyut"), QStringLiteral("300300"), 0);
        // Carries the LIKE wildcards as plain characters: a percent sign in the name, an
        // underscore in the contact and in the VAT number.
        add(QStringLiteral("50% off"), QStringLiteral("K_9"), QStringLiteral("Giza"), QStringLiteral("30_100"));
        add(QStringLiteral("محمد علي"), QStringLiteral("مندوب"), QStringLiteral("القاهرة"), QStringLiteral("500"));
    }
    void cleanup() { folder.reset(); }

    void prefixSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<QStringList>("listed");
        // Sorting ignores letter case: by character code Abdo would come before abbas.
        QTest::newRow("everyone active, by name") << "" << 0 << true << QStringList{"50% off", "abbas", "Abdo", "Zab", "محمد علي"};
        QTest::newRow("inactive too") << "" << 0 << false
                                      << QStringList{"50% off", "abbas", "Abdo", "Absent", "Zab", "محمد علي"};
        QTest::newRow("name begins, any case") << "AB" << 0 << true << QStringList{"abbas", "Abdo"};
        // The letter b occurs inside Abdo, abbas and Zab but begins none of them.
        QTest::newRow("not found further on") << "b" << 0 << true << QStringList{};
        QTest::newRow("inactive name") << "Abs" << 0 << false << QStringList{"Absent"};
        QTest::newRow("inactive name left out") << "Abs" << 0 << true << QStringList{};
        QTest::newRow("arabic name") << "محمد" << 0 << true << QStringList{"محمد علي"};
        QTest::newRow("contact person") << "ka" << 1 << true << QStringList{"abbas", "Abdo"};
        // Matched on the city, Aswan and Asyut, yet still sorted by name.
        QTest::newRow("city") << "as" << 2 << false << QStringList{"abbas", "Absent"};
        // The inactive 300300 is left out by the switch, and 30_100 does not match because its
        // third character is an underscore, not a zero.
        QTest::newRow("VAT number") << "300" << 3 << true << QStringList{"abbas", "Abdo"};
        QTest::newRow("a typed % is a letter") << "50%" << 0 << true << QStringList{"50% off"};
        QTest::newRow("a typed % matches no other name") << "%" << 0 << true << QStringList{};
        // As a wildcard the underscore would also find 300100 and 300200.
        QTest::newRow("a typed _ is a letter") << "30_" << 3 << true << QStringList{"50% off"};
        // As a wildcard it would also find Karim and kamal.
        QTest::newRow("_ matches no other letter") << "K_" << 1 << true << QStringList{"50% off"};
    }
    void prefixSearch() {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(bool, activeOnly);
        QFETCH(QStringList, listed);
        const auto rows = SearchCustomers(db(), {text, CustomerSearchField(field), activeOnly});
        QCOMPARE(names(rows), listed);
    }

    // The search finds its prefix through the field's index, not by reading every customer.
    void prefixSearchUsesTheFieldsIndex_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("column");
        QTest::newRow("name") << 0 << "Name";
        QTest::newRow("contact person") << 1 << "ContactPerson";
        QTest::newRow("city") << 2 << "City";
        QTest::newRow("VAT number") << 3 << "VatNo";
    }
    void prefixSearchUsesTheFieldsIndex() {
        QFETCH(int, field);
        QFETCH(QString, column);
        // Asks for the statement and its bound values without running it, so the plan examined is
        // that of the query the store builds.
        const auto [sql, values] = CustomerStore::listQuery({QStringLiteral("ab"), CustomerSearchField(field), true});
        const QString plan = queryPlan(sql, values).join(u'\n');
        // The plan must show a range on the searched column, with a lower and an upper bound; a
        // scan, or an index on another column, does not match. SQLite's wording of plans is not
        // fixed between releases, so an upgrade may require this pattern to change even if the
        // index is still used.
        const QRegularExpression seek(QStringLiteral("SEARCH TABLE Customers AS c USING (COVERING )?INDEX ix_Customers_%1 "
                                                     "\\(%1>\\? AND %1<\\?\\)").arg(column));
        QVERIFY2(plan.contains(seek), qPrintable(plan));
    }

    // The list reads every balance in its own query; it must give what CustomerBalance gives,
    // customer by customer, on amounts that do not add up evenly in binary.
    void listBalancesEqualTheBalanceRule() {
        std::vector<qint64> ids;
        // Spreads the openings over the odd cases: every fourth customer has no side, every fifth
        // no amount, and the sides run from 1 to 3, of which 3 is neither debit nor credit.
        for (int i = 0; i < 40; ++i) {
            db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, ?, ?)"),
                      {QStringLiteral("c%1").arg(i, 2, 10, QChar(u'0')), i % 4 == 3 ? QVariant() : QVariant(1 + i % 3),
                       i % 5 == 0 ? QVariant() : QVariant(0.1 * i + 0.07)});
            ids.push_back(db().lastInsertId());
        }
        for (int k = 0; k < 900; ++k) {
            // 7 and 40 share no factor, so the step reaches all 40 customers, and each gets 22 or
            // 23 of the 900 entries.
            const qint64 c = ids[size_t((k * 7) % 40)];
            // Thirds have no exact binary or decimal form, so rounding at a different point would
            // show. For k = 31 the amount is 0.31 + 0.3333... + 13.044, about 13.6873.
            const double amount = 0.01 * (k % 97) + 1.0 / 3.0 * (k % 5) + 13.044 * (k % 2);
            switch (k % 6) {
            case 0: db().exec(QStringLiteral("INSERT INTO Sell_Computer (CustomerId, Pure_Amount) VALUES (?, ?)"), {c, amount}); break;
            case 1: db().exec(QStringLiteral("INSERT INTO Maint (CustomerId, Amount) VALUES (?, ?)"), {c, amount}); break;
            case 2: db().exec(QStringLiteral("INSERT INTO Pays (CustKind, CustID, Amount) VALUES (?, ?, ?)"), {1 + k % 2, c, amount}); break;
            case 3: db().exec(QStringLiteral("INSERT INTO Receipt (CustKind, CustID, Amount) VALUES (?, ?, ?)"), {1 + k % 3, c, amount}); break;
            case 4: db().exec(QStringLiteral("INSERT INTO ReSComp_in (Company_id, TotalSum) VALUES (?, ?)"), {c, amount}); break;
            // A sale with no amount, which both ways of reckoning must treat alike.
            default: db().exec(QStringLiteral("INSERT INTO Sell_Computer (CustomerId, Pure_Amount) VALUES (?, NULL)"), {c}); break;
            }
        }
        // None of the customers from init begins with c, so the search returns exactly the 40
        // added here.
        const auto listed = SearchCustomers(db(), {QStringLiteral("c"), CustomerSearchField::Name, true});
        QCOMPARE(listed.size(), ids.size());
        int nonZero = 0;
        for (const ListedCustomer& row : listed) {
            // Units are ten-thousandths of the currency, so a difference too small to show in
            // cents still fails.
            QCOMPARE(row.balance.units(), CustomerBalance(row.id).units());
            nonZero += row.balance.units() != 0;
        }
        // Guards the comparison itself: if the entries reached no balance, zeros would equal zeros
        // and the loop would prove nothing.
        QVERIFY(nonZero > 30);
    }

    void unpaidKeepsTheDebtors() {
        // A sale of 500 less a receipt of 200 leaves 300 owed, which shows as -300.00: a
        // customer's debt is negative.
        const qint64 owes = add(QStringLiteral("Abdel"), {}, {}, {});
        db().exec(QStringLiteral("INSERT INTO Sell_Computer (CustomerId, Pure_Amount) VALUES (?, 500)"), {owes});
        db().exec(QStringLiteral("INSERT INTO Receipt (CustKind, CustID, Amount) VALUES (1, ?, 200)"), {owes});
        const qint64 asleep = add(QStringLiteral("Abend"), {}, {}, {}, 0);
        // Side 2 makes the opening a debt; a single cent is enough to be listed.
        db().exec(QStringLiteral("UPDATE Customers SET MD = 2, RSD = 0.01 WHERE id = ?"), {asleep});
        const qint64 ahead = add(QStringLiteral("Abel"), {}, {}, {});
        // A receipt with no sale puts this customer 5 ahead, so the balance is positive and must
        // not be listed.
        db().exec(QStringLiteral("INSERT INTO Receipt (CustKind, CustID, Amount) VALUES (1, ?, 5)"), {ahead});
        // Abdo also begins with abd but owes nothing, so both the prefix and the debt must hold.
        QCOMPARE(names(UnpaidCustomers(db(), {QStringLiteral("abd"), CustomerSearchField::Name, true})), QStringList{"Abdel"});
        const auto all = UnpaidCustomers(db(), {QString(), CustomerSearchField::Name, false});
        QCOMPARE(names(all), (QStringList{"Abdel", "Abend"}));
        QCOMPARE(all[0].balance.toString(), QStringLiteral("-300.00"));
        QCOMPARE(all[1].balance.toString(), QStringLiteral("-0.01"));
        // The active list takes no account of balances: the customer who is ahead is in it, and
        // the inactive debtor Abend is not.
        QCOMPARE(names(ActiveCustomers(db())), (QStringList{"50% off", "abbas", "Abdel", "Abdo", "Abel", "Zab", "محمد علي"}));
    }

    void linesBandTheRowsAndMarkDebtors() {
        std::vector<ListedCustomer> rows(4);
        // In ten-thousandths: -10000 is -1.00, 12345000 is 1,234.50, and -1 is the smallest debt
        // there can be.
        const qint64 units[] = {-10000, 0, 12345000, -1};
        for (int i = 0; i < 4; ++i) {
            rows[size_t(i)].name = QStringLiteral("n%1").arg(i);
            rows[size_t(i)].balance = Currency::fromUnits(units[i]);
        }
        rows[2].phone = QStringLiteral("012");
        const std::vector<BalanceLine> lines = BalanceLines(rows);
        QCOMPARE(lines.size(), size_t(4));
        // The cells are name, telephone, city and balance; a city that was never set gives an
        // empty cell.
        QCOMPARE(lines[2].cells, (QStringList{"n2", "012", "", "1,234.50"}));
        QCOMPARE(lines[0].cells[3], QStringLiteral("-1.00"));
        QCOMPARE(lines[3].cells[3], QStringLiteral("0.00"));  // -0.0001 shows as nothing owed in cents
        const QColor rowColours[] = {kListWhite, kListCream, kListWhite, kListCream};
        // Green follows the exact balance, not the text: the last row shows 0.00 but is still a
        // debt of 0.0001. A zero balance keeps its row's band.
        const QColor balanceColours[] = {kDebtorGreen, kListCream, kListWhite, kDebtorGreen};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(lines[size_t(i)].rowColour, rowColours[i]);
            QCOMPARE(lines[size_t(i)].balanceColour, balanceColours[i]);
        }
        QCOMPARE(kListCream, QColor(255, 238, 192));
        QCOMPARE(kDebtorGreen, QColor(128, 255, 128));
    }
};

QTEST_GUILESS_MAIN(TestCustomerLists)
#include "test_customer_lists.moc"
