#include "money/VoucherPrint.h"

#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "core/Database.h"
#include "core/Session.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 9300;

}  // namespace

Layout VoucherLayout() {
    Layout l;
    l.name = QStringLiteral("EsalRPT");
    l.title = QStringLiteral("ايصال استلام");
    l.paper = Paper::A5;
    l.landscape = true;
    l.width = kWidth;
    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle grow = [] {
        TextStyle s = textStyle(11);
        s.canGrow = true;
        return s;
    }();

    Section& header = l.reportHeader();
    header.height = 2000;
    header.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1500, 1000)));
    // The design's own picture; none ships with this build.
    header.add(image(QStringLiteral("Image1"), QRect(3900, 0, 1500, 1000)));
    header.add(label(QStringLiteral("Label1"), QStringLiteral("Company"), QRect(5300, 0, 4000, 330), textStyle(12, true)));
    header.add(label(QStringLiteral("Label9"), QStringLiteral("Address"), QRect(5300, 360, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label19"), QStringLiteral("Tel"), QRect(5300, 690, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label10"), QStringLiteral("ايصال استلام"), QRect(0, 1120, kWidth, 450),
                     textStyle(16, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    header.add(label(QStringLiteral("Label4"), QStringLiteral("تلريخ الطباعة"), QRect(2400, 1650, 1300, 280), textStyle(9)));
    header.add(special(QStringLiteral("Label2"), ControlKind::PrintDate, QRect(1150, 1650, 1200, 280), left,
                       QStringLiteral("yyyy/mm/dd")));
    header.add(special(QStringLiteral("Label3"), ControlKind::PrintTime, QRect(0, 1650, 1100, 280), left,
                       QStringLiteral("hh:nn:ss")));

    Section& body = l.pageHeader();
    body.height = 2200;
    body.add(label(QStringLiteral("Label7"), QStringLiteral("تم استلام مبلغ وقدره"), QRect(7100, 100, 2200, 330), textStyle(11, true)));
    body.add(label(QStringLiteral("Amountlbl"), QString(), QRect(4600, 100, 2400, 330), textStyle(11, true)));
    body.add(label(QStringLiteral("Label5"), QStringLiteral("بتاريخ"), QRect(2500, 100, 900, 330), textStyle(11, true)));
    body.add(label(QStringLiteral("Datelbl"), QString(), QRect(800, 100, 1650, 330), textStyle(11)));
    body.add(label(QStringLiteral("Horoflbl"), QString(), QRect(0, 540, kWidth, 330), grow));
    body.add(label(QStringLiteral("Label6"), QStringLiteral("من السادة :"), QRect(7100, 980, 2200, 330), textStyle(11, true)));
    body.add(label(QStringLiteral("Patientlbl"), QString(), QRect(0, 980, 7000, 330), textStyle(11)));
    body.add(label(QStringLiteral("Notelbl"), QString(), QRect(0, 1420, kWidth, 330), grow));

    l.detail().height = 0;
    l.pageFooter().height = 0;

    Section& footer = l.reportFooter();
    footer.height = 900;
    footer.add(label(QStringLiteral("Userlbl"), QString(), QRect(6000, 100, 3300, 300), textStyle(10)));
    footer.add(label(QStringLiteral("Label17"), QStringLiteral("التوقيع"), QRect(1800, 100, 1200, 300), textStyle(10, true)));
    footer.add(label(QStringLiteral("Label18"), QString(21, u'_'), QRect(0, 480, 3000, 300), left));
    return l;
}

ReportPrint VoucherReport(const VoucherPrintData& data) {
    const bool receipt = data.book == VoucherBook::Receipt;
    ReportPrint print;
    print.scratchTable = QStringLiteral("Esal");
    print.columns = QStringList{QStringLiteral("EDate"), QStringLiteral("Name"), QStringLiteral("Amount"),
                                QStringLiteral("Detail")};
    print.rows.push_back({data.date.toString(QStringLiteral("yyyy-MM-dd")), data.name, data.amount, data.detail});
    // The voucher's footer names the user by first and last name, not by user name.
    print.userLabel.clear();
    print.fill = [data, receipt](Layout& layout, const ReportRows&) {
        Query q = db().query(QStringLiteral("SELECT First_Name, Last_Name FROM Staff WHERE id = ?"));
        q.bind(1, session().CurrentStaffId);
        if (q.next())
            layout.setCaption(QStringLiteral("Userlbl"),
                              (q.isNull(0) ? QString() : q.toText(0)) + u' ' + (q.isNull(1) ? QString() : q.toText(1)));
        layout.setCaption(QStringLiteral("Label10"),
                          (receipt ? QStringLiteral("سند قبض رقم ") : QStringLiteral("سند صرف رقم ")) + u' ' + data.number);
        layout.setCaption(QStringLiteral("Amountlbl"), data.amount);
        layout.setCaption(QStringLiteral("Horoflbl"), AmountInWords(ParseAmount(data.amount)));
        if (data.custKind != 3) layout.setCaption(QStringLiteral("Patientlbl"), data.name);
        layout.setCaption(QStringLiteral("Datelbl"), data.date.toString(QStringLiteral("yyyy/MM/dd")));
        layout.setCaption(QStringLiteral("Notelbl"), QStringLiteral("مقابل / ") + u' ' + data.detail);
        if (!receipt) {
            layout.setCaption(QStringLiteral("Label7"), QStringLiteral("تم صرف مبلغ "));
            layout.setCaption(QStringLiteral("Label6"), QStringLiteral("للسادة / "));
        }
    };
    return print;
}

PrintOutcome PrintVoucher(const VoucherPrintData& data) { return printReport(VoucherLayout(), VoucherReport(data)); }

}  // namespace tirvex
