#include "parties/SupplierReport.h"

#include "core/Amount.h"
#include "core/Currency.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 10500;

constexpr Column kCode{9600, 900};
constexpr Column kName{7300, 2300};
constexpr Column kCity{6100, 1200};
constexpr Column kCountry{5000, 1100};
constexpr Column kPhone{3700, 1300};
constexpr Column kEmail{1500, 2200};
constexpr Column kBalance{0, 1500};

}  // namespace

Layout CompaniesLayout() {
    Layout l;
    l.name = QStringLiteral("CompaniesRPT");
    l.title = QStringLiteral("الموردين و الشركات");
    l.paper = Paper::A4;
    l.width = kWidth;
    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);

    Section& header = l.reportHeader();
    header.height = 2000;
    // The design's own picture; none ships with this build.
    header.add(image(QStringLiteral("Image1"), QRect(4500, 0, 1500, 1000)));
    header.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1500, 1000)));
    header.add(label(QStringLiteral("Label1"), QString(), QRect(6500, 0, 4000, 330), textStyle(12, true)));
    header.add(label(QStringLiteral("Label9"), QString(), QRect(6500, 360, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label19"), QString(), QRect(6500, 690, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label10"), QStringLiteral("الموردين و الشركات"), QRect(0, 1120, kWidth, 450),
                     textStyle(16, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    header.add(label(QStringLiteral("Label4"), QStringLiteral("Print date"), QRect(0, 1650, 1100, 280), left));
    header.add(special(QStringLiteral("Label2"), ControlKind::PrintDate, QRect(1150, 1650, 1200, 280), left,
                       QStringLiteral("yyyy/mm/dd")));
    header.add(special(QStringLiteral("Label3"), ControlKind::PrintTime, QRect(2400, 1650, 1100, 280), left,
                       QStringLiteral("hh:nn:ss")));

    Section& headings = l.pageHeader();
    headings.height = 400;
    headings.back = QColor(230, 230, 230);
    const struct {
        const char* name;
        const char* caption;
        Column column;
    } heads[] = {{"Label7", "الكـود", kCode},     {"Label5", "الاسم", kName},          {"Label6", "المدينة", kCity},
                 {"Label8", "البلد", kCountry},   {"Label11", "الهاتف", kPhone},       {"Label12", "بريد الكتروني", kEmail},
                 {"Label22", "الرصيد", kBalance}};
    for (const auto& h : heads)
        headings.add(label(QLatin1String(h.name), QString::fromUtf8(h.caption), at(h.column, 40, 320), textStyle(10, true)));

    Section& detail = l.detail();
    detail.height = 300;
    const struct {
        const char* name;
        const char* column;
        Column at;
    } fields[] = {{"Text6", "Code", kCode},       {"Text5", "Name", kName},    {"Text4", "City", kCity},
                  {"Text3", "Country", kCountry}, {"Text2", "Phone1", kPhone}, {"Text1", "Email", kEmail}};
    for (const auto& f : fields)
        detail.add(field(QLatin1String(f.name), QLatin1String(f.column), at(f.at, 0, 300), QString(), textStyle(9)));
    detail.add(field(QStringLiteral("Text7"), QStringLiteral("Balance"), at(kBalance, 0, 300), QStringLiteral(" #,##0.00"),
                     textStyle(9)));

    Section& footer = l.pageFooter();
    addListPageFooter(footer, kWidth, {QStringLiteral("Label13"), QStringLiteral("Label21"), QStringLiteral("Label14"), QStringLiteral("Label15"), QStringLiteral("Label16"), QStringLiteral("Label20")});

    Section& totals = l.reportFooter();
    totals.height = 800;
    totals.add(label(QStringLiteral("Label17"), QStringLiteral("التوقيع"), QRect(1800, 100, 1200, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("Label18"), QString(21, u'_'), QRect(0, 420, 3000, 300), left));
    totals.add(label(QStringLiteral("Label23"), QStringLiteral("اجمالي الرصيد :"), QRect(8300, 100, 2200, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("Totallbl"), QString(), QRect(6000, 100, 2250, 300), textStyle(10)));
    return l;
}

PrintOutcome PrintSupplierList(const GridText& list) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Company_RPT");
    print.columns = QStringList{QStringLiteral("Code"),   QStringLiteral("Name"),  QStringLiteral("City"),
                                QStringLiteral("Country"), QStringLiteral("Phone1"), QStringLiteral("Email"),
                                QStringLiteral("Balance")};
    print.rows.reserve(size_t(std::max<qsizetype>(0, list.size() - 1)));
    for (qsizetype r = 1; r < list.size(); ++r) {
        const QStringList& cells = list[r];
        const auto cell = [&](int c) { return cells.value(c); };
        print.rows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), shownNumber(cell(6))});
    }
    print.fill = [](Layout& layout, const ReportRows& rows) {
        // Summed in the currency type, as the balances were computed; no balance at all: no total.
        Currency total;
        bool any = false;
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant v = rows.value(r, QStringLiteral("Balance"));
            if (v.isNull()) continue;
            total += Currency::fromDouble(v.toDouble());
            any = true;
        }
        layout.setCaption(QStringLiteral("Totallbl"), any ? total.toString() : QString());
    };
    return printReport(CompaniesLayout(), print);
}

}  // namespace tirvex
