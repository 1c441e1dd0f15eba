#include "parties/CustomerBalancePrint.h"

#include "core/Amount.h"
#include "core/Currency.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 9300;

constexpr Column kName{5300, 4000};
constexpr Column kTele{2900, 2400};
constexpr Column kBalance{400, 2500};

}  // namespace

QVariant shownBalance(const QString& text) {
    if (text.trimmed().isEmpty()) return QVariant();
    return ParseAmount(text, false);
}

Layout CustBalanceLayout() {
    Layout l;
    l.name = QStringLiteral("CustBalance");
    l.title = kBalanceTitle;
    l.paper = Paper::A4;
    l.width = kWidth;

    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);

    Section& header = l.reportHeader();
    header.height = 2000;
    // The design's own picture; none ships with this build.
    header.add(image(QStringLiteral("Image1"), QRect(3900, 0, 1500, 1000)));
    header.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1500, 1000)));
    header.add(label(QStringLiteral("Label1"), QString(), QRect(5300, 0, 4000, 330), textStyle(12, true)));
    header.add(label(QStringLiteral("Label9"), QString(), QRect(5300, 360, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label19"), QString(), QRect(5300, 690, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label10"), kBalanceTitle, QRect(0, 1120, kWidth, 450),
                     textStyle(16, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    header.add(label(QStringLiteral("Label4"), QStringLiteral("Print date"), QRect(0, 1650, 1100, 280), left));
    header.add(special(QStringLiteral("Label2"), ControlKind::PrintDate, QRect(1150, 1650, 1200, 280), left));
    header.add(special(QStringLiteral("Label3"), ControlKind::PrintTime, QRect(2400, 1650, 1100, 280), left));

    Section& headings = l.pageHeader();
    headings.height = 400;
    headings.back = QColor(230, 230, 230);
    headings.add(label(QStringLiteral("Label5"), QStringLiteral("العميــل"), at(kName, 40, 320), textStyle(10, true)));
    headings.add(label(QStringLiteral("Label6"), QStringLiteral("الهاتف"), at(kTele, 40, 320), textStyle(10, true)));
    headings.add(label(QStringLiteral("Label8"), QStringLiteral("الرصيد"), at(kBalance, 40, 320), textStyle(10, true)));

    Section& detail = l.detail();
    detail.height = 300;
    detail.add(field(QStringLiteral("Text5"), QStringLiteral("Name"), at(kName, 0, 300), QString(), textStyle(9)));
    detail.add(field(QStringLiteral("Text4"), QStringLiteral("Tele"), at(kTele, 0, 300), QString(), textStyle(9)));
    detail.add(field(QStringLiteral("Text3"), QStringLiteral("Balance"), at(kBalance, 0, 300), QStringLiteral(" #,##0.00"),
                     textStyle(9)));

    Section& footer = l.pageFooter();
    addListPageFooter(footer, kWidth, {QStringLiteral("Label13"), QStringLiteral("Label21"), QStringLiteral("Label14"), QStringLiteral("Label15"), QStringLiteral("Label16"), QStringLiteral("Label20")});

    Section& totals = l.reportFooter();
    totals.height = 800;
    totals.add(label(QStringLiteral("Label17"), QStringLiteral("التوقيع"), QRect(1800, 100, 1200, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("Label18"), QString(21, u'_'), QRect(0, 420, 3000, 300), left));
    totals.add(label(QStringLiteral("Label7"), QStringLiteral("اجمالي الرصيد :"), QRect(7300, 100, 2000, 300),
                     textStyle(10, true)));
    totals.add(label(QStringLiteral("Totallbl"), QString(), QRect(5000, 100, 2250, 300), textStyle(10)));
    return l;
}

PrintOutcome PrintCustomerBalances(const GridText& list, bool unpaidTitle) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("CustBalance");
    print.columns = QStringList{QStringLiteral("Name"), QStringLiteral("Tele"), QStringLiteral("Balance")};
    print.rows.reserve(size_t(std::max<qsizetype>(0, list.size() - 1)));
    for (qsizetype r = 1; r < list.size(); ++r) {
        const QStringList& cells = list[r];
        const auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
        print.rows.push_back({cell(0), cell(1), shownBalance(cell(3))});
    }
    print.fill = [unpaidTitle](Layout& layout, const ReportRows& rows) {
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
        if (unpaidTitle) layout.setCaption(QStringLiteral("Label10"), kUnpaidTitle);
    };
    return printReport(CustBalanceLayout(), print);
}

ListExportSource CustomerBalanceExportSource() {
    ListExportSource source;
    source.sourceColumns = {0, 1, 3};
    source.convert = [](int tableColumn, const QString& cell) -> QVariant {
        return tableColumn == 2 ? shownBalance(cell) : QVariant(cell);
    };
    return source;
}

}  // namespace tirvex
