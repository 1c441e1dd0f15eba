/*
 * Reads a stored transfer and builds its printout. TransferReport takes the header, then the
 * lines, and leaves behind a fill function that sets the captions once there is a layout.
 * PrintTransfer wraps this: an absent transfer becomes NoRows, a database error while reading
 * becomes a message and Failed, and the rest goes to printReport with a fresh layout.
 */
#include "transfers/TransferPrint.h"

#include <QLoggingCategory>

#include "core/Amount.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "reports/LayoutFile.h"
#include "transfers/TransferStore.h"

Q_LOGGING_CATEGORY(lcTransferPrint, "tirvex.transfers.print")

namespace tirvex {

using namespace reports;

namespace {
QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }
}  // namespace

Layout TransferLayout() { return loadLayout(QStringLiteral("StoresRPT")); }

std::optional<ReportPrint> TransferReport(qint64 transferId) {
    QString number, from, to;
    QDate date;
    qint64 employee = 0;
    {
        // Left joins keep the transfer when a store id is 0 or its branch row is gone; the name
        // then comes back null and text() makes it empty.
        Query q = db().query(QStringLiteral(
            "SELECT c.InvNo, c.OPT, b1.Name, b2.Name, c.Date_of_Purchase, c.Employee_ID FROM OutComp_in AS c "
            "LEFT JOIN Branches AS b1 ON b1.id = c.BranchID LEFT JOIN Branches AS b2 ON b2.id = c.ToBranchID WHERE c.id = ?"));
        q.bind(1, transferId);
        if (!q.next()) return std::nullopt;
        number = text(q, 0);
        const int opt = int(q.toInt(1));
        // The places of the stored transfer: the hall's side by its direction.
        from = opt == 2 ? kSalesHallName : text(q, 2);
        to = opt == 1 ? kSalesHallName : text(q, 3);
        // Ten characters cut off a time part; an unreadable date stays invalid and prints as an
        // empty caption.
        date = QDate::fromString(text(q, 4).left(10), Qt::ISODate);
        employee = q.toInt(5);
    }
    ReportPrint print;
    print.scratchTable = QStringLiteral("PBillRPT");
    print.columns = {QStringLiteral("M"), QStringLiteral("Product"), QStringLiteral("Buying_Value"),
                     QStringLiteral("Component_No"), QStringLiteral("TotalSum")};
    {
        Query q = db().query(QStringLiteral(
            "SELECT p.Product, l.Price, l.Amount, l.TotalSum FROM OutComp_in_data AS l "
            "LEFT JOIN Products AS p ON p.id = l.Component_id WHERE l.Comp_in_id = ? ORDER BY l.rowid"));
        q.bind(1, transferId);
        // Rows are numbered from 1 in stored order. The price goes out as formatted text, while
        // amount and total keep their stored values.
        int m = 0;
        while (q.next()) print.rows.push_back({++m, q.value(0), FormatAmount(q.toDouble(1)), q.value(2), q.value(3)});
    }
    if (print.rows.empty()) return std::nullopt;
    // The user is the one who last saved the transfer, set by the fill.
    print.user = false;
    // Captures by value, since the function runs after this one has returned and its locals are
    // gone. The staff name is looked up at that moment, not here.
    print.fill = [=](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("BillDatelbl"), date.toString(QStringLiteral("yyyy/MM/dd")));
        layout.setCaption(QStringLiteral("Branch"), from);
        layout.setCaption(QStringLiteral("Tolbl"), to);
        layout.setCaption(QStringLiteral("Label10"), QStringLiteral("تحويل مخزني رقم : "));
        layout.setCaption(QStringLiteral("BillNolbl"), number);
        layout.setVisible(QStringLiteral("Totallbl"), false);
        layout.setVisible(QStringLiteral("Label2"), false);
        // User names are stored as typed: decoding them is the identity.
        layout.setCaption(QStringLiteral("Userlbl"), staffUserName(db(), employee).value_or(QString()));
    };
    return print;
}

PrintOutcome PrintTransfer(qint64 transferId) {
    if (transferId == 0) return PrintOutcome::NoRows;
    std::optional<ReportPrint> print;
    // Covers the reading alone; printReport below runs outside this catch.
    try {
        print = TransferReport(transferId);
    } catch (const DbError& e) {
        qCWarning(lcTransferPrint) << "reading transfer" << transferId << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    return printReport(TransferLayout(), *print);
}

}  // namespace tirvex
