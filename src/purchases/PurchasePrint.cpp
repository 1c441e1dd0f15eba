/*
 * Builds and prints the invoice of one stored purchase. PurchaseReport reads the header and the
 * lines from the database and returns a ReportPrint: rows for the scratch table plus a fill
 * function that sets the captions. PrintPurchase wraps it, turns an unreadable or absent purchase
 * into an outcome, and otherwise hands the result to printReport with a freshly loaded layout.
 * Figures come from the stored purchase, not from the form, so unsaved edits do not appear.
 */
#include "purchases/PurchasePrint.h"

#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "reports/LayoutFile.h"
#include "reports/ReportPrint.h"

Q_LOGGING_CATEGORY(lcPurchasePrint, "tirvex.purchases.print")

namespace tirvex {

using namespace reports;

namespace {

QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// PurchaseReport pushes its row values in exactly this order; a column moved here must move there
// too.
const QStringList kColumns = {QStringLiteral("M"),        QStringLiteral("Product"), QStringLiteral("Buying_Value"),
                              QStringLiteral("Component_No"), QStringLiteral("Cost"), QStringLiteral("TotalSum"),
                              QStringLiteral("UnitCost")};

// Header values of one purchase, read once and copied into the fill function, which still needs
// them after PurchaseReport has returned.
struct StoredPurchase {
    QString number;
    qint64 supplierId = 0;
    qint64 branchId = 0;
    QDate date;
    double total = 0;
    double vat = 0;  // the VAT charged, as stored with the purchase
    qint64 employeeId = 0;
};

}  // namespace

Layout PurchaseLayout() { return loadLayout(QStringLiteral("PurchaseRPT")); }

std::optional<ReportPrint> PurchaseReport(qint64 compinId) {
    StoredPurchase p;
    {
        Query q = db().query(QStringLiteral(
            "SELECT InvNo, Company_id, BranchID, Date_of_Purchase, TotalSum, Employee_ID, CheckNo FROM Comp_in WHERE id = ?"));
        q.bind(1, compinId);
        if (!q.next()) return std::nullopt;
        p.number = text(q, 0);
        p.supplierId = q.toInt(1);
        p.branchId = q.toInt(2);
        // Only the first ten characters count, so "2024-05-01 13:00:00" gives 1 May 2024. A NULL
        // date becomes an invalid QDate, which prints as an empty caption.
        p.date = QDate::fromString(text(q, 3).left(10), Qt::ISODate);
        p.total = q.toDouble(4);
        p.employeeId = q.toInt(5);
        p.vat = ParseAmount(text(q, 6));
    }
    ReportPrint print;
    print.scratchTable = QStringLiteral("PBillRPT");
    print.columns = kColumns;
    {
        // The left join keeps a line whose product row is gone; it prints without a name. Row
        // order is the one PurchaseStore::open uses.
        Query q = db().query(QStringLiteral(
            "SELECT p.Product, l.Price, l.Amount, l.Cost, l.TotalSum FROM Comp_in_data AS l "
            "LEFT JOIN Products AS p ON p.id = l.Component_id WHERE l.Comp_in_id = ? ORDER BY l.rowid"));
        q.bind(1, compinId);
        int m = 0;
        while (q.next()) {
            // Unit cost spreads goods total and expense share over the quantity: total 100, cost
            // 20 and amount 10 give 12.
            const double amount = q.toDouble(2), cost = q.toDouble(3), total = q.toDouble(4);
            // A line without quantity prints no unit cost.
            print.rows.push_back({++m, q.value(0), FormatAmount(q.toDouble(1)), q.value(2), q.value(3), q.value(4),
                                  amount == 0 ? QVariant() : QVariant((total + cost) / amount)});
        }
    }
    // No company lines: the heading is the design's picture and the logo. The user is the one
    // who saved the purchase, set by the fill.
    print.user = false;
    // Captures the header by value, while the supplier, store and user names are looked up when
    // the fill runs.
    print.fill = [p](Layout& layout, const ReportRows&) {
        QString name, address, city;
        {
            Query q = db().query(QStringLiteral("SELECT Name, Address, City FROM Company WHERE id = ?"));
            q.bind(1, p.supplierId);
            if (q.next()) {
                name = text(q, 0);
                address = text(q, 1);
                city = text(q, 2);
            }
        }
        // For a supplier no longer stored the three names stay empty, so the captions show their
        // labels alone.
        layout.setCaption(QStringLiteral("CustNamelbl"), QStringLiteral("المورد : ") + name);
        layout.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان :") + address);
        layout.setCaption(QStringLiteral("CustCitylbl"), QStringLiteral("المدينة :") + city);
        layout.setCaption(QStringLiteral("BillDatelbl"), p.date.toString(QStringLiteral("yyyy/MM/dd")));
        // The number stored with the purchase, as the form shows it after a save or an opening.
        layout.setCaption(QStringLiteral("BillNolbl"), p.number);
        // Branch 0 stands for the sales hall and has a fixed caption; other ids are looked up in
        // Branches, and one not found leaves the caption blank.
        if (p.branchId == 0) {
            layout.setCaption(QStringLiteral("Tolbl"), QStringLiteral("إلى صالة المبيعات"));
        } else {
            const QVariant store = db().scalar(QStringLiteral("SELECT Name FROM Branches WHERE id = ?"), {p.branchId});
            layout.setCaption(QStringLiteral("Tolbl"), store.isNull() ? QString() : QStringLiteral("إلى ") + store.toString());
        }
        // The lines are before VAT: the stored VAT stands between them and the total.
        layout.setCaption(QStringLiteral("Vatlbl"), FormatAmount(p.vat));
        layout.setCaption(QStringLiteral("Totallbl"), FormatAmount(p.total));
        layout.setCaption(QStringLiteral("Horoflbl"), AmountInWords(p.total));
        // User names are stored as typed: decoding them is the identity.
        if (const auto user = staffUserName(db(), p.employeeId)) layout.setCaption(QStringLiteral("Userlbl"), *user);
    };
    return print;
}

PrintOutcome PrintPurchase(qint64 compinId) {
    if (compinId == 0) return PrintOutcome::NoRows;
    std::optional<ReportPrint> print;
    try {
        // Reading happens before any layout is loaded, so a DbError here ends the print with a
        // logged query and a message to the user.
        print = PurchaseReport(compinId);
    } catch (const DbError& e) {
        qCWarning(lcPurchasePrint) << "reading purchase" << compinId << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    return printReport(PurchaseLayout(), *print);
}

}  // namespace tirvex
