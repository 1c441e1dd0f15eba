/*
 * Turns a balance list shown in a grid into a printed report and into an export source. Both paths
 * drop the city and send the balance text through shownBalance, so print and export agree on the
 * numbers. For printing, the rows and a fill callback are packed into a ReportPrint and handed to
 * printReport; the callback works on the rows it is given, not on the grid text, and sets the
 * total and titles.
 */
#include "parties/CustomerBalancePrint.h"

#include "core/Amount.h"
#include "core/Currency.h"
#include "reports/LayoutFile.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kLayout = QStringLiteral("CustBalance");

}  // namespace

// Blank text gives a null QVariant rather than 0; the total in the fill callback relies on that
// difference.
QVariant shownBalance(const QString& text) {
    if (text.trimmed().isEmpty()) return QVariant();
    return ParseAmount(text, false);
}

Layout CustBalanceLayout() { return loadLayout(kLayout); }

PrintOutcome PrintCustomerBalances(const GridText& list, bool unpaidTitle) {
    BalanceListTitles titles;
    if (unpaidTitle) titles.title = kUnpaidTitle;
    return PrintCustomerBalances(list, titles);
}

PrintOutcome PrintCustomerBalances(const GridText& list, const BalanceListTitles& titles) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("CustBalance");
    print.columns = QStringList{QStringLiteral("Name"), QStringLiteral("Tele"), QStringLiteral("Balance")};
    // The heading row is not counted: 4 grid rows reserve 3. An empty list would give -1, which as
    // a size_t is a huge number, hence the floor at 0.
    print.rows.reserve(size_t(std::max<qsizetype>(0, list.size() - 1)));
    for (qsizetype r = 1; r < list.size(); ++r) {
        const QStringList& cells = list[r];
        const auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
        print.rows.push_back({cell(0), cell(1), shownBalance(cell(3))});
    }
    // The titles are captured by copy, so the stored callback does not depend on the caller's
    // object.
    print.fill = [titles](Layout& layout, const ReportRows& rows) {
        const int balance = rows.columnIndex(QStringLiteral("Balance"));
        Currency total;
        bool any = false;
        for (const QVariantList& row : rows.rows) {
            if (balance < 0 || balance >= row.size() || row[balance].isNull()) continue;
            total += Currency::fromDouble(row[balance].toDouble());
            any = true;
        }
        // An empty sum leaves the total empty; one beyond the currency range says so.
        layout.setCaption(QStringLiteral("Totallbl"), any ? total.toString() : QString());
        if (!titles.title.isEmpty()) layout.setCaption(QStringLiteral("Label10"), titles.title);
        if (!titles.nameHeading.isEmpty()) layout.setCaption(QStringLiteral("Label5"), titles.nameHeading);
        if (!titles.caption.isEmpty()) layout.title = titles.caption;
    };
    return printReport(kLayout, print);
}

ListExportSource CustomerBalanceExportSource() {
    ListExportSource source;
    source.sourceColumns = {0, 1, 3};
    source.convert = [](int tableColumn, const QString& cell) -> QVariant {
        // Index 2 is the position in sourceColumns, that is grid column 3, the balance.
        return tableColumn == 2 ? shownBalance(cell) : QVariant(cell);
    };
    return source;
}

}  // namespace tirvex
