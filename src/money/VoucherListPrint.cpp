#include "money/VoucherListPrint.h"

#include "core/Amount.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 9300;

// Right to left: number, date, kind, name, amount.
constexpr Column kNumber{7600, 1700};
constexpr Column kDate{5900, 1700};
constexpr Column kKind{4400, 1500};
constexpr Column kName{1900, 2500};
constexpr Column kAmount{200, 1700};

}  // namespace

QString SanadPeriodTitle(const QString& caption, const QString& name, const QDate& from, const QDate& to) {
    const QString format = QStringLiteral("yyyy/MM/dd");
    const QString blank = QStringLiteral(" ");
    return caption + blank + name + blank + QStringLiteral(" من الفترة ") + blank + from.toString(format) + blank +
           QStringLiteral(" إلى الفترة ") + blank + to.toString(format);
}

Layout SanadLayout() {
    Layout l;
    l.name = QStringLiteral("SanadRPT");
    l.title = QStringLiteral("SanadRPT");
    l.paper = Paper::A4;
    l.width = kWidth;
    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);

    Section& header = l.reportHeader();
    header.height = 2000;
    header.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1500, 1000)));
    // The design's own picture; none ships with this build.
    header.add(image(QStringLiteral("Image1"), QRect(3900, 0, 1500, 1000)));
    header.add(label(QStringLiteral("Label1"), QStringLiteral("Company"), QRect(5300, 0, 4000, 330), textStyle(12, true)));
    header.add(label(QStringLiteral("Label9"), QStringLiteral("Address"), QRect(5300, 360, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label19"), QStringLiteral("Tel"), QRect(5300, 690, 4000, 300), textStyle(9)));
    TextStyle title = textStyle(12, true, Qt::AlignHCenter | Qt::AlignVCenter);
    title.canGrow = true;
    header.add(label(QStringLiteral("Label10"), QStringLiteral("Title"), QRect(0, 1120, kWidth, 450), title));
    header.add(label(QStringLiteral("Label8"), QStringLiteral("Print date"), QRect(0, 1650, 1100, 280), left));
    header.add(special(QStringLiteral("Label5"), ControlKind::PrintDate, QRect(1150, 1650, 1200, 280), left,
                       QStringLiteral("yyyy/mm/dd")));
    header.add(special(QStringLiteral("Label7"), ControlKind::PrintTime, QRect(2400, 1650, 1100, 280), left,
                       QStringLiteral("hh:nn:ss")));

    Section& headings = l.pageHeader();
    headings.height = 400;
    headings.back = QColor(230, 230, 230);
    const TextStyle heading = textStyle(10, true);
    headings.add(label(QStringLiteral("Label6"), QStringLiteral("رقم السند"), at(kNumber, 40, 320), heading));
    headings.add(label(QStringLiteral("Label4"), QStringLiteral("التاريخ"), at(kDate, 40, 320), heading));
    headings.add(label(QStringLiteral("Label3"), QStringLiteral("النوع"), at(kKind, 40, 320), heading));
    headings.add(label(QStringLiteral("Label2"), QStringLiteral("الاسم"), at(kName, 40, 320), heading));
    headings.add(label(QStringLiteral("Label11"), QStringLiteral("القيمة"), at(kAmount, 40, 320), heading));

    Section& detail = l.detail();
    detail.height = 300;
    const TextStyle cell = textStyle(9);
    detail.add(field(QStringLiteral("Text4"), QStringLiteral("ReceNo"), at(kNumber, 0, 300), QString(), cell));
    detail.add(field(QStringLiteral("Text3"), QStringLiteral("Sanad_Date"), at(kDate, 0, 300), QString(), cell));
    detail.add(field(QStringLiteral("Text2"), QStringLiteral("CustKind"), at(kKind, 0, 300), QString(), cell));
    detail.add(field(QStringLiteral("Text6"), QStringLiteral("Name"), at(kName, 0, 300), QString(), cell));
    detail.add(field(QStringLiteral("Text1"), QStringLiteral("Amount"), at(kAmount, 0, 300), QString(), cell));

    addListPageFooter(l.pageFooter(), kWidth,
                      {QStringLiteral("Label13"), QStringLiteral("Label21"), QStringLiteral("Label14"),
                       QStringLiteral("Label15"), QStringLiteral("Label16"), QStringLiteral("Label17")});

    Section& totals = l.reportFooter();
    totals.height = 800;
    totals.add(label(QStringLiteral("Label18"), QStringLiteral("التوقيع"), QRect(1800, 100, 1200, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("Label20"), QString(21, u'_'), QRect(0, 420, 3000, 300), left));
    totals.add(label(QStringLiteral("Label22"), QStringLiteral("الاجمالي :"), QRect(7300, 100, 2000, 300),
                     textStyle(10, true)));
    totals.add(label(QStringLiteral("Totallbl"), QStringLiteral("0.00"), QRect(5000, 100, 2250, 300), textStyle(10)));
    return l;
}

ReportPrint SanadReport(const SanadPrint& sanad) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Sanad");
    print.columns = QStringList{QStringLiteral("ReceNo"), QStringLiteral("Sanad_Date"), QStringLiteral("CustKind"),
                                QStringLiteral("Name"), QStringLiteral("Amount")};
    print.rows.reserve(sanad.rows.size());
    for (const VoucherListRow& r : sanad.rows) print.rows.push_back({r[0], r[1], r[2], r[3], r[4]});
    print.fill = [title = sanad.title, total = sanad.total, nameHeading = sanad.nameHeading](Layout& layout,
                                                                                            const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
        if (!nameHeading.isEmpty()) layout.setCaption(QStringLiteral("Label2"), nameHeading);
        layout.setCaption(QStringLiteral("Totallbl"), FormatAmount(total));
    };
    return print;
}

PrintOutcome PrintSanad(const SanadPrint& print) { return printReport(SanadLayout(), SanadReport(print)); }

}  // namespace tirvex
