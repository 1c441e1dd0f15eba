#include "lists/SalesListPrint.h"

#include "core/Amount.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "lists/SalesLists.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 10000;

// Right to left: employee, number, date, total, customer, and the profit at the left edge.
constexpr Column kEmployee{7900, 2100};
constexpr Column kNumber{6500, 1400};
constexpr Column kDate{5200, 1300};
constexpr Column kSum{3700, 1500};
constexpr Column kCustomer{1500, 2200};
constexpr Column kProfit{0, 1500};

const QStringList kProfitParts = {QStringLiteral("Label12"),  QStringLiteral("Text1"),
                                  QStringLiteral("Label23"),  QStringLiteral("Profitslbl"),
                                  QStringLiteral("Label26"),  QStringLiteral("SafiProfitslbl")};

}  // namespace

QString SalesQTitle(const QDate& from, const QDate& to) {
    const QString format = QStringLiteral("yyyy/MM/dd");
    const QString blank = QStringLiteral(" ");
    return QStringLiteral("استعلام عن المبيعات من الفترة ") + blank + from.toString(format) + blank +
           QStringLiteral(" إلى الفترة ") + blank + to.toString(format);
}

Layout SalesQLayout() {
    Layout l;
    l.name = QStringLiteral("SalesQ");
    l.title = QStringLiteral("SalesQ");
    l.paper = Paper::A4;
    l.width = kWidth;
    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);

    Section& header = l.reportHeader();
    header.height = 2300;
    // The design's picture: a thick and a thin line across the header, bending down at the left end.
    header.add(line(QStringLiteral("Image1"), 300, 1080, kWidth, 1080, 45));
    header.add(line(QStringLiteral("Image1a"), 0, 1380, 300, 1080, 45));
    header.add(line(QStringLiteral("Image1b"), 300, 1160, kWidth, 1160, 15));
    header.add(line(QStringLiteral("Image1c"), 80, 1440, 300, 1160, 15));
    header.add(label(QStringLiteral("Label1"), QStringLiteral("Company"), QRect(5500, 0, 4500, 330), textStyle(12, true)));
    header.add(label(QStringLiteral("Label9"), QStringLiteral("Address"), QRect(5500, 360, 4500, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label19"), QStringLiteral("Tel"), QRect(5500, 690, 4500, 300), textStyle(9)));
    header.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1500, 700)));
    header.add(label(QStringLiteral("Label8"), QStringLiteral("Print date"), QRect(0, 730, 1000, 280), left));
    header.add(special(QStringLiteral("Label5"), ControlKind::PrintDate, QRect(1050, 730, 1100, 280), left,
                       QStringLiteral("yyyy/mm/dd")));
    header.add(special(QStringLiteral("Label7"), ControlKind::PrintTime, QRect(2200, 730, 1000, 280), left,
                       QStringLiteral("hh:nn:ss")));
    TextStyle title = textStyle(12, true, Qt::AlignHCenter | Qt::AlignVCenter);
    title.canGrow = true;
    header.add(label(QStringLiteral("Label10"), QStringLiteral("استعلام عن المبيعات"), QRect(0, 1650, kWidth, 450), title));

    Section& headings = l.pageHeader();
    headings.height = 400;
    TextStyle heading = textStyle(10, true);
    heading.back = QColor(224, 224, 224);
    headings.add(label(QStringLiteral("Label6"), QStringLiteral("الموظف"), at(kEmployee, 40, 320), heading));
    headings.add(label(QStringLiteral("Label3"), QStringLiteral("رقم الفاتورة"), at(kNumber, 40, 320), heading));
    headings.add(label(QStringLiteral("Label4"), QStringLiteral("التاريخ"), at(kDate, 40, 320), heading));
    headings.add(label(QStringLiteral("Label11"), QStringLiteral("الاجمالي"), at(kSum, 40, 320), heading));
    headings.add(label(QStringLiteral("Label2"), QStringLiteral("العميل"), at(kCustomer, 40, 320), heading));
    headings.add(label(QStringLiteral("Label12"), QStringLiteral("الربح"), at(kProfit, 40, 320), heading));

    Section& detail = l.detail();
    detail.height = 300;
    const TextStyle cell = textStyle(9);
    detail.add(field(QStringLiteral("Text5"), QStringLiteral("Employee"), at(kEmployee, 0, 300), QString(), cell));
    detail.add(field(QStringLiteral("Text4"), QStringLiteral("InvNo"), at(kNumber, 0, 300), QString(), cell));
    detail.add(field(QStringLiteral("Text3"), QStringLiteral("Sales_Date"), at(kDate, 0, 300), QStringLiteral("yyyy/mm/dd"), cell));
    detail.add(field(QStringLiteral("Text2"), QStringLiteral("Sum"), at(kSum, 0, 300), QStringLiteral(" #,##0.00"), cell));
    detail.add(field(QStringLiteral("Text6"), QStringLiteral("Customer"), at(kCustomer, 0, 300), QString(), cell));
    detail.add(field(QStringLiteral("Text1"), QStringLiteral("Profit"), at(kProfit, 0, 300), QStringLiteral(" #,##0.00"), cell));

    Section& footer = l.pageFooter();
    footer.height = 700;
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);
    footer.add(label(QStringLiteral("Label14"), QStringLiteral("صفحة"), QRect(kWidth - 700, 40, 700, 300), textStyle(9)));
    footer.add(special(QStringLiteral("Label15"), ControlKind::PageNumber, QRect(kWidth - 1200, 40, 450, 300), centre));
    footer.add(label(QStringLiteral("Label16"), QStringLiteral("من"), QRect(kWidth - 1700, 40, 450, 300), centre));
    footer.add(special(QStringLiteral("Label17"), ControlKind::PageCount, QRect(kWidth - 2200, 40, 450, 300), centre));
    footer.add(label(QStringLiteral("Label13"), QStringLiteral("User :"), QRect(0, 380, 700, 300), left));
    footer.add(label(QStringLiteral("Userlbl"), QString(), QRect(750, 380, 2400, 300), left));
    footer.add(label(QStringLiteral("Label21"), QStringLiteral("PLKZ"), QRect((kWidth - 1300) / 2, 380, 1300, 300), centre));

    Section& totals = l.reportFooter();
    totals.height = 2500;
    const TextStyle name = textStyle(10, true);
    const TextStyle amount = textStyle(10);
    const struct {
        const char *caption, *value;
        QString text;
    } lines[] = {
        {"Label22", "Saleslbl", QStringLiteral("اجمالي المبيعات :")},
        {"Label24", "SafiSaleslbl", QStringLiteral("صافي المبيعات بعد خصم المرتحعات :")},
        {"Label25", "Taxlbl", QStringLiteral("قيمة الضريبة المضافة :")},
        {"Label23", "Profitslbl", QStringLiteral("اجمالي الربح :")},
        {"Label26", "SafiProfitslbl", QStringLiteral("صافي الربح :")},
    };
    int top = 100;
    for (const auto& entry : lines) {
        totals.add(label(QLatin1String(entry.caption), entry.text, QRect(6500, top, 3500, 300), name));
        totals.add(label(QLatin1String(entry.value), QString(), QRect(4200, top, 2250, 300), amount));
        top += 330;
    }
    totals.add(label(QStringLiteral("Label18"), QStringLiteral("التوقيع"), QRect(1800, 1900, 1200, 300), name));
    totals.add(label(QStringLiteral("Label20"), QString(21, u'_'), QRect(0, 2200, 3000, 300), left));
    return l;
}

ReportPrint SalesQReport(const SalesQPrint& p) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Sales_XML");
    // Pay and Outstanding stay empty; the VAT column is not printed.
    print.columns = QStringList{QStringLiteral("Employee"), QStringLiteral("InvNo"),    QStringLiteral("Sales_Date"),
                                QStringLiteral("Sum"),      QStringLiteral("Customer"), QStringLiteral("Profit")};
    print.rows.reserve(p.rows.size());
    for (const ListedRow& r : p.rows) {
        const QStringList& c = r.cells;
        print.rows.push_back({c[InquiryCol::Seller], c[InquiryCol::InvNo], c[InquiryCol::Date], c[InquiryCol::Total],
                              c[InquiryCol::Customer], c[InquiryCol::Profit]});
    }
    print.fill = [p](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), SalesQTitle(p.from, p.to));
        // The sales line is the sum of the printed rows, not the window's label.
        layout.setCaption(QStringLiteral("Saleslbl"), SumListColumn(p.rows, InquiryCol::Total).toString());
        layout.setCaption(QStringLiteral("Profitslbl"), FormatAmount(ParseAmount(p.totalProfit)));
        layout.setCaption(QStringLiteral("SafiSaleslbl"), FormatAmount(ParseAmount(p.netSales)));
        layout.setCaption(QStringLiteral("Taxlbl"), reports::plainNumberText(ParseAmount(p.vat)));
        layout.setCaption(QStringLiteral("SafiProfitslbl"), FormatAmount(ParseAmount(p.netProfit)));
        const bool admin = IsAdmin(session().CurrentStaffId);
        for (const QString& part : kProfitParts) layout.setVisible(part, admin);
    };
    return print;
}

PrintOutcome PrintSalesQ(const SalesQPrint& print) { return printReport(SalesQLayout(), SalesQReport(print)); }

}  // namespace tirvex
