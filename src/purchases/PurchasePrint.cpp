#include "purchases/PurchasePrint.h"

#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "reports/LayoutParts.h"

Q_LOGGING_CATEGORY(lcPurchasePrint, "tirvex.purchases.print")

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 9000;

QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

const QStringList kColumns = {QStringLiteral("M"),        QStringLiteral("Product"), QStringLiteral("Buying_Value"),
                              QStringLiteral("Component_No"), QStringLiteral("Cost"), QStringLiteral("TotalSum"),
                              QStringLiteral("UnitCost")};

struct StoredPurchase {
    QString number;
    qint64 supplierId = 0;
    qint64 branchId = 0;
    QDate date;
    double total = 0;
    qint64 employeeId = 0;
};

}  // namespace

Layout PurchaseLayout() {
    const int w = kWidth;
    Layout l;
    l.name = QStringLiteral("PurchaseRPT");
    l.title = QStringLiteral("فاتورة مشتريات");
    l.paper = Paper::A4;
    l.width = w;

    Section& h = l.reportHeader();
    h.height = 2900;
    // The design's heading picture; none ships with this build.
    h.add(image(QStringLiteral("Image1"), QRect(w - 4200, 0, 4200, 1000)));
    h.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1400, 1000)));
    h.add(box(QStringLiteral("Shape1"), QRect(0, 1150, w, 1650)));
    h.add(label(QStringLiteral("CustNamelbl"), QStringLiteral("المورد : "), QRect(w - 5600, 1200, 5500, 340),
                textStyle(11, true)));
    h.add(label(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان :"), QRect(w - 5600, 1580, 5500, 320),
                textStyle(10)));
    h.add(label(QStringLiteral("CustCitylbl"), QStringLiteral("المدينة :"), QRect(w - 5600, 1940, 5500, 320),
                textStyle(10)));
    h.add(label(QStringLiteral("Tolbl"), QString(), QRect(w - 5600, 2300, 5500, 340), textStyle(10, true)));
    const TextStyle value = textStyle(10, false, Qt::AlignLeft | Qt::AlignVCenter);
    h.add(label(QStringLiteral("Label10"), QStringLiteral("فاتورة رقم :"), QRect(2000, 1200, 1300, 340),
                textStyle(10, true)));
    h.add(label(QStringLiteral("BillNolbl"), QStringLiteral("0000000"), QRect(100, 1200, 1850, 340), value));
    h.add(label(QStringLiteral("Label4"), QStringLiteral("التاريخ :"), QRect(2000, 1580, 1300, 320), textStyle(10, true)));
    h.add(label(QStringLiteral("BillDatelbl"), QStringLiteral("yyyy/mm/dd"), QRect(100, 1580, 1850, 320), value));
    h.add(label(QStringLiteral("Label9"), QStringLiteral("Print date"), QRect(2000, 1940, 1300, 320), textStyle(9)));
    h.add(special(QStringLiteral("Label7"), ControlKind::PrintDate, QRect(900, 1940, 1050, 320), value,
                  QStringLiteral("yyyy/mm/dd")));
    h.add(special(QStringLiteral("Label8"), ControlKind::PrintTime, QRect(100, 1940, 750, 320), value));
    h.add(label(QStringLiteral("Payedlbl"), QString(), QRect(100, 2300, 3200, 340), value));

    // Right to left: number, product, quantity, price, expenses, total, unit cost.
    const Column n{w - 600, 600}, product{w - 3800, 3200}, qty{4200, 1000}, price{3150, 1050}, cost{2100, 1050},
        total{1050, 1050}, unit{0, 1050};
    Section& ph = l.pageHeader();
    ph.height = 380;
    ph.back = QColor(230, 230, 230);
    const TextStyle head = textStyle(9, true, Qt::AlignHCenter | Qt::AlignVCenter);
    ph.add(label(QStringLiteral("Label5"), QStringLiteral("م"), at(n, 20, 340), head));
    ph.add(label(QStringLiteral("Label6"), QStringLiteral("الصنف"), at(product, 20, 340), head));
    ph.add(label(QStringLiteral("Label11"), QStringLiteral("الكمية"), at(qty, 20, 340), head));
    ph.add(label(QStringLiteral("Label12"), QStringLiteral("السعر"), at(price, 20, 340), head));
    ph.add(label(QStringLiteral("Label19"), QStringLiteral("م. الشراء"), at(cost, 20, 340), head));
    ph.add(label(QStringLiteral("Label1"), QStringLiteral("الاجمالي"), at(total, 20, 340), head));
    ph.add(label(QStringLiteral("Label20"), QStringLiteral("تكلفة الوحدة"), at(unit, 20, 340), head));

    Section& d = l.detail();
    d.height = 320;
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);
    TextStyle name = textStyle(9);
    name.canGrow = true;
    const QString money = QStringLiteral(" #,##0.00");
    d.add(field(QStringLiteral("Text6"), QStringLiteral("M"), at(n, 10, 300), {}, centre));
    d.add(field(QStringLiteral("Text5"), QStringLiteral("Product"), at(product, 10, 300), {}, name));
    d.add(field(QStringLiteral("Text2"), QStringLiteral("Component_No"), at(qty, 10, 300), {}, centre));
    d.add(field(QStringLiteral("Text1"), QStringLiteral("Buying_Value"), at(price, 10, 300), money, centre));
    d.add(field(QStringLiteral("Text4"), QStringLiteral("Cost"), at(cost, 10, 300), money, centre));
    d.add(field(QStringLiteral("Text3"), QStringLiteral("TotalSum"), at(total, 10, 300), money, centre));
    d.add(field(QStringLiteral("Text7"), QStringLiteral("UnitCost"), at(unit, 10, 300), money, centre));

    addListPageFooter(l.pageFooter(), w,
                      {QStringLiteral("Label3"), QStringLiteral("Label21"), QStringLiteral("Label13"),
                       QStringLiteral("Label14"), QStringLiteral("Label15"), QStringLiteral("Label16")});

    Section& f = l.reportFooter();
    f.height = 1500;
    f.add(line(QStringLiteral("Line1"), 0, 60, w, 60));
    f.add(label(QStringLiteral("Label2"), QStringLiteral("الاجمالي :"), QRect(w - 2000, 120, 2000, 340), textStyle(11, true)));
    f.add(label(QStringLiteral("Totallbl"), QStringLiteral("0.00"), QRect(w - 4200, 120, 2150, 340),
                textStyle(11, true, Qt::AlignLeft | Qt::AlignVCenter)));
    TextStyle words = textStyle(10, true);
    words.canGrow = true;
    words.align = Qt::AlignRight | Qt::AlignTop;
    f.add(label(QStringLiteral("Horoflbl"), QString(), QRect(w - 7000, 520, 7000, 320), words));
    f.add(label(QStringLiteral("Label17"), QStringLiteral("التوقيع"), QRect(1000, 120, 1000, 320), textStyle(10, true)));
    f.add(label(QStringLiteral("Label18"), QString(21, u'_'), QRect(0, 900, 2600, 320),
                textStyle(10, false, Qt::AlignLeft | Qt::AlignVCenter)));
    return l;
}

std::optional<ReportPrint> PurchaseReport(qint64 compinId) {
    StoredPurchase p;
    {
        Query q = db().query(QStringLiteral(
            "SELECT InvNo, Company_id, BranchID, Date_of_Purchase, TotalSum, Employee_ID FROM Comp_in WHERE id = ?"));
        q.bind(1, compinId);
        if (!q.next()) return std::nullopt;
        p.number = text(q, 0);
        p.supplierId = q.toInt(1);
        p.branchId = q.toInt(2);
        p.date = QDate::fromString(text(q, 3).left(10), Qt::ISODate);
        p.total = q.toDouble(4);
        p.employeeId = q.toInt(5);
    }
    ReportPrint print;
    print.scratchTable = QStringLiteral("PBillRPT");
    print.columns = kColumns;
    {
        Query q = db().query(QStringLiteral(
            "SELECT p.Product, l.Price, l.Amount, l.Cost, l.TotalSum FROM Comp_in_data AS l "
            "LEFT JOIN Products AS p ON p.id = l.Component_id WHERE l.Comp_in_id = ? ORDER BY l.rowid"));
        q.bind(1, compinId);
        int m = 0;
        while (q.next()) {
            const double amount = q.toDouble(2), cost = q.toDouble(3), total = q.toDouble(4);
            // A line without quantity prints no unit cost.
            print.rows.push_back({++m, q.value(0), FormatAmount(q.toDouble(1)), q.value(2), q.value(3), q.value(4),
                                  amount == 0 ? QVariant() : QVariant((total + cost) / amount)});
        }
    }
    // No company block: the heading is the design's picture and the logo.
    print.companyLabel.clear();
    print.addressLabel.clear();
    print.telLabel.clear();
    print.userLabel.clear();  // the user who saved the purchase, set by the fill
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
        layout.setCaption(QStringLiteral("CustNamelbl"), QStringLiteral("المورد : ") + name);
        layout.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان :") + address);
        layout.setCaption(QStringLiteral("CustCitylbl"), QStringLiteral("المدينة :") + city);
        layout.setCaption(QStringLiteral("BillDatelbl"), p.date.toString(QStringLiteral("yyyy/MM/dd")));
        // The number stored with the purchase, as the form shows it after a save or an opening.
        layout.setCaption(QStringLiteral("BillNolbl"), p.number);
        if (p.branchId == 0) {
            layout.setCaption(QStringLiteral("Tolbl"), QStringLiteral("إلى صالة المبيعات"));
        } else {
            const QVariant store = db().scalar(QStringLiteral("SELECT Name FROM Branches WHERE id = ?"), {p.branchId});
            layout.setCaption(QStringLiteral("Tolbl"), store.isNull() ? QString() : QStringLiteral("إلى ") + store.toString());
        }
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
