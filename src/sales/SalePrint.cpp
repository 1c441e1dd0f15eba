#include "sales/SalePrint.h"

#include <QFile>
#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "core/Currency.h"
#include "core/CompanySetup.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "sales/SalePrintLines.h"
#include "parties/CustomerBalance.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutParts.h"

Q_LOGGING_CATEGORY(lcSalePrint, "tirvex.documents.print")

namespace tirvex {

using namespace reports;

namespace {

constexpr int kA4Width = 9004;
constexpr int kA5Width = 6036;

QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

QTime storedTime(const QString& t) {
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm"}) {
        const QTime time = QTime::fromString(t.trimmed(), QString::fromLatin1(format));
        if (time.isValid()) return time;
    }
    return QTime(0, 0);
}

QString plain(double value) { return plainNumberText(value); }
QString percentOf(double value) { return plain(value) + u'%'; }
QString rateText(double rate) { return plain(rate) + QStringLiteral(" %"); }

// The sum of two stored amounts, kept exact to the ten-thousandth.
double exactSum(double a, double b) { return (Currency::fromDouble(a) + Currency::fromDouble(b)).toDouble(); }
double exactDifference(double a, double b) { return (Currency::fromDouble(a) - Currency::fromDouble(b)).toDouble(); }

const QString kDesignTitle = QStringLiteral("فاتورة رقم :");
const QString kEstimateTitle = QStringLiteral("عرض أسعار");

}  // namespace

double SalePrintInvoice::shownRate() const {
    if (tributePercent) return tribute;
    // VAT typed as an amount carries no rate of its own: the shop's rate, or none without VAT.
    return vat == 0 ? 0 : shopVatRate;
}

std::optional<SalePrintInvoice> ReadSalePrintInvoice(qint64 sellId) {
    Query q = db().query(QStringLiteral(
        "SELECT id, InvNo, DateofSale, STime, CustomerId, PayKind, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, "
        "Rem_Amount, Pure_Amount, Employee_Name, Estimate, Bank, "
        "(SELECT sum(Amount) FROM Components WHERE SellComputer_id = s.id) "
        "FROM Sell_Computer AS s WHERE id = ?"));
    q.bind(1, sellId);
    if (!q.next()) return std::nullopt;
    SalePrintInvoice inv;
    inv.id = q.toInt(0);
    inv.number = text(q, 1);
    inv.date = QDate::fromString(text(q, 2).left(10), Qt::ISODate);
    inv.time = storedTime(text(q, 3));
    inv.customerId = q.toInt(4);
    inv.payKind = int(q.toInt(5));
    inv.amount = q.toDouble(6);
    inv.rebatePercent = q.toInt(7) == 1;
    inv.rebate = q.toDouble(8);
    inv.tributePercent = q.toInt(9) == 1;
    inv.tribute = q.toDouble(10);
    inv.vat = q.toDouble(11);
    inv.net = q.toDouble(12);
    inv.employeeId = q.toInt(13);
    inv.estimate = q.toInt(14) == 1;
    inv.pricesIncludeTax = q.toInt(15) == 1;
    inv.hasQuantity = !q.isNull(16);
    inv.quantity = q.toDouble(16);
    inv.shopVatRate = readCompanySetup().vatRate;
    return inv;
}

QString PayKindWord(int payKind) {
    if (payKind == 0) return QStringLiteral("نقدي");
    if (payKind == 1) return QStringLiteral("آجل");
    return QStringLiteral("الكتروني");
}

QString SaleTitleCaption(SalePrintTitle title) {
    if (title == SalePrintTitle::DeliveryNote) return QStringLiteral("إذن تسليم :");
    return kDesignTitle;
}

TaxInvoiceQrFields SaleQrFields(const SalePrintInvoice& invoice) {
    TaxInvoiceQrFields f;
    const CompanySetup setup = readCompanySetup();
    f.seller = setup.company;
    f.vatNumber = setup.taxNo;
    f.date = invoice.date;
    f.time = invoice.time;
    f.total = invoice.net;
    f.vat = invoice.vat;
    return f;
}

std::vector<SalePrintLine> ReadSaleLines(qint64 sellId, bool withSerials) {
    Query q = db().query(QStringLiteral(
        "SELECT c.Component_id, c.Price, c.Amount, c.TotalSum, c.addvaluetax, p.id, p.Product, m.Manuf "
        "FROM Components AS c LEFT JOIN Products AS p ON p.id = c.Component_id "
        "LEFT JOIN Manuf AS m ON m.id = p.Manuf_id WHERE c.SellComputer_id = ? ORDER BY c.rowid"));
    q.bind(1, sellId);
    std::vector<SalePrintLine> lines;
    while (q.next()) {
        SalePrintLine line;
        line.productId = q.toInt(0);
        line.price = q.toDouble(1);
        line.quantity = q.toDouble(2);
        line.total = q.toDouble(3);
        line.vat = q.toDouble(4);
        line.productExists = !q.isNull(5);
        line.product = text(q, 6);
        line.maker = text(q, 7);
        lines.push_back(std::move(line));
    }
    if (withSerials) {
        // Only the units still sold with this invoice; two lines of one product list the same serials.
        Query s = db().query(QStringLiteral(
            "SELECT serial FROM Serial_Table WHERE Sell_id = ? AND product_id = ? AND PicStatus = 1 ORDER BY id"));
        for (SalePrintLine& line : lines) {
            s.bindAll({sellId, line.productId});
            QStringList serials;
            while (s.next()) serials << text(s, 0);
            line.serials = serials.join(QStringLiteral(", "));
        }
    }
    return lines;
}

namespace {

// The columns the A4 and A5 printouts write into BillRPT.
const QStringList kSaleColumns{QStringLiteral("M"),          QStringLiteral("Product"),
                               QStringLiteral("Group"),      QStringLiteral("Manuf"),
                               QStringLiteral("Selling_Value"), QStringLiteral("Component_No"),
                               QStringLiteral("Component_Serial")};

std::vector<QVariantList> saleRows(const std::vector<SalePrintLine>& lines) {
    std::vector<QVariantList> rows;
    int m = 0;
    for (const SalePrintLine& line : lines) {
        // A line whose product is gone prints its number, quantity and total only.
        rows.push_back({++m, line.productExists ? QVariant(line.product) : QVariant(),
                        line.productExists ? QVariant(plain(line.price)) : QVariant(),
                        line.productExists && !line.maker.isNull() ? QVariant(line.maker) : QVariant(),
                        FormatAmount(line.total), line.quantity, line.serials});
    }
    return rows;
}

TextStyle grow(TextStyle s) {
    s.canGrow = true;
    return s;
}

// A footer text that may run over several lines starts at its place, not in the middle of the band.
TextStyle growFromTop(TextStyle s) {
    s.align = (s.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    return grow(s);
}

void addShopBlock(Section& h, int width, int logoLeft) {
    h.add(image(QStringLiteral("LogoImg"), QRect(logoLeft, 0, 1400, 1000)));
    h.add(label(QStringLiteral("Label1"), QStringLiteral("Company"), QRect(width - 4800, 0, 4800, 380), textStyle(14, true)));
    h.add(label(QStringLiteral("Label9"), QStringLiteral("Address"), QRect(width - 4800, 400, 4800, 280), textStyle(9)));
    h.add(label(QStringLiteral("Label19"), QStringLiteral("Tel"), QRect(width - 4800, 690, 4800, 280), textStyle(9)));
    h.add(label(QStringLiteral("TaxNolbl"), QStringLiteral("الرقم الضريبي"), QRect(width - 4800, 980, 4800, 280), textStyle(9)));
}

// A caption and its value on one footer line, read right to left.
void addTotalLine(Section& f, int width, int top, const char* captionName, const QString& caption, const char* valueName,
                  const char* rateName = nullptr) {
    const TextStyle bold = textStyle(10, true);
    const TextStyle value = textStyle(10, false, Qt::AlignLeft | Qt::AlignVCenter);
    f.add(label(QLatin1String(captionName), caption, QRect(width - 2600, top, 2600, 300), bold));
    if (rateName) f.add(label(QLatin1String(rateName), QString(), QRect(width - 3500, top, 850, 300), textStyle(10)));
    f.add(label(QLatin1String(valueName), QString(), QRect(width - 5200, top, 1650, 300), value));
}

}  // namespace

Layout Sale1Layout() {
    const int w = kA4Width;
    Layout l;
    l.name = QStringLiteral("Sale1RPT");
    l.title = QStringLiteral("فاتورة مبيعات");
    l.paper = Paper::A4;
    l.width = w;

    Section& h = l.reportHeader();
    h.height = 3250;
    addShopBlock(h, w, 0);
    // The design's own picture; none ships with this build.
    h.add(image(QStringLiteral("Image1"), QRect(1500, 0, 1400, 1000)));
    h.add(box(QStringLiteral("Shape2"), QRect(0, 1300, w, 560)));
    h.add(label(QStringLiteral("Label10"), kDesignTitle, QRect(w - 3800, 1360, 2200, 440), textStyle(14, true)));
    h.add(label(QStringLiteral("BillNolbl"), QString(), QRect(w - 5600, 1360, 1750, 440),
                textStyle(14, true, Qt::AlignLeft | Qt::AlignVCenter)));
    h.add(label(QStringLiteral("Label4"), QStringLiteral("التاريخ :"), QRect(2000, 1400, 1000, 360), textStyle(11, true)));
    h.add(label(QStringLiteral("BillDatelbl"), QString(), QRect(100, 1400, 1850, 360),
                textStyle(11, false, Qt::AlignLeft | Qt::AlignVCenter)));
    h.add(box(QStringLiteral("Shape3"), QRect(0, 1950, w, 1200)));
    h.add(label(QStringLiteral("CustNamelbl"), QString(), QRect(w - 6000, 2000, 5900, 340), textStyle(11, true)));
    h.add(label(QStringLiteral("CustAddresslbl"), QString(), QRect(w - 6000, 2370, 5900, 340), textStyle(10)));
    h.add(label(QStringLiteral("CustCitylbl"), QString(), QRect(w - 6000, 2740, 5900, 340), textStyle(10)));
    h.add(label(QStringLiteral("Payedlbl"), QString(), QRect(100, 2000, 2800, 340),
                textStyle(10, true, Qt::AlignLeft | Qt::AlignVCenter)));
    // Frames of the header's blocks and its rules.
    h.add(box(QStringLiteral("Shape4"), QRect(0, 1980, 3000, 400)));
    h.add(box(QStringLiteral("Shape5"), QRect(50, 1360, 3000, 440)));
    h.add(box(QStringLiteral("Shape6"), QRect(w - 5700, 1360, 5650, 440)));
    for (int i = 7; i <= 11; ++i)
        h.add(line(QStringLiteral("Shape%1").arg(i), 0, 3170 + (i - 7) * 15, w, 3170 + (i - 7) * 15, 10));
    const Column n{w - 600, 600}, product{w - 4500, 3900}, maker{3300, 1200}, price{2100, 1200}, qty{1300, 800},
        total{0, 1300};

    Section& ph = l.pageHeader();
    ph.height = 380;
    const TextStyle head = textStyle(9, true, Qt::AlignHCenter | Qt::AlignVCenter);
    ph.back = QColor(230, 230, 230);
    ph.add(label(QStringLiteral("Label5"), QStringLiteral("م - n"), at(n, 20, 340), head));
    ph.add(label(QStringLiteral("Label6"), QStringLiteral("الصنف      Product"), QRect(maker.left, 20, product.left + product.width - maker.left, 340), head));
    ph.add(label(QStringLiteral("Label8"), QStringLiteral("السعر  Price"), at(price, 20, 340), head));
    ph.add(label(QStringLiteral("Label11"), QStringLiteral(" الكمية Q"), at(qty, 20, 340), head));
    ph.add(label(QStringLiteral("Label12"), QStringLiteral("الإجمالي Total"), at(total, 20, 340), head));

    Section& d = l.detail();
    d.height = 320;
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);
    d.add(field(QStringLiteral("Text6"), QStringLiteral("M"), at(n, 10, 300), {}, centre));
    d.add(field(QStringLiteral("Text5"), QStringLiteral("Product"), at(product, 10, 300), {}, grow(textStyle(9))));
    d.add(field(QStringLiteral("Text7"), QStringLiteral("Manuf"), at(maker, 10, 300), {}, grow(centre)));
    d.add(field(QStringLiteral("Text3"), QStringLiteral("Group"), at(price, 10, 300), QStringLiteral("#,##0.00"), centre));
    d.add(field(QStringLiteral("Text2"), QStringLiteral("Component_No"), at(qty, 10, 300), {}, centre));
    d.add(field(QStringLiteral("Text1"), QStringLiteral("Selling_Value"), at(total, 10, 300), {}, centre));

    Section& pf = l.pageFooter();
    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    pf.height = 380;
    pf.add(label(QStringLiteral("Label3"), QStringLiteral("User :"), QRect(0, 40, 700, 300), left));
    pf.add(label(QStringLiteral("Userlbl"), QString(), QRect(750, 40, 2400, 300), left));
    pf.add(label(QStringLiteral("Label21"), QStringLiteral("Tirvex"), QRect((w - 1300) / 2, 40, 1300, 300),
                 textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter)));
    pf.add(label(QStringLiteral("Label13"), QStringLiteral("صفحة"), QRect(w - 700, 40, 700, 300), textStyle(9)));
    pf.add(special(QStringLiteral("Label14"), ControlKind::PageNumber, QRect(w - 1200, 40, 450, 300), centre));
    pf.add(label(QStringLiteral("Label15"), QStringLiteral("من"), QRect(w - 1700, 40, 450, 300), centre));
    pf.add(special(QStringLiteral("Label16"), ControlKind::PageCount, QRect(w - 2200, 40, 450, 300), centre));

    Section& f = l.reportFooter();
    f.height = 4700;
    f.add(line(QStringLiteral("Line2"), 0, 60, w, 60));
    addTotalLine(f, w, 120, "Label2", QStringLiteral("الاجمالي :"), "Totallbl");
    addTotalLine(f, w, 450, "Label20", QStringLiteral("الضريبة :"), "Tributelbl", "TPerlbl");
    addTotalLine(f, w, 780, "Label22", QStringLiteral("الاجمالي + الضريبة :"), "Sumlbl");
    addTotalLine(f, w, 1110, "Label24", QStringLiteral("الخصم :"), "Rebatelbl", "RPerlbl");
    addTotalLine(f, w, 1440, "Label26", QStringLiteral("الصافي :"), "Purelbl");
    f.add(label(QStringLiteral("Horoflbl"), QString(), QRect(w - 7000, 1770, 7000, 300), growFromTop(textStyle(10, true))));
    addTotalLine(f, w, 2100, "Label23", QStringLiteral("عدد الأصناف :"), "TotalProlbl");
    addTotalLine(f, w, 2430, "Label27", QStringLiteral("إجمالي الرصيد :"), "Balancelbl");
    f.add(line(QStringLiteral("Line3"), 0, 2780, w, 2780));
    f.add(label(QStringLiteral("Guranteelbl"), QString(), QRect(w - 6000, 2840, 6000, 300), growFromTop(textStyle(9))));
    f.add(box(QStringLiteral("Shape1"), QRect(w - 6000, 3200, 6000, 1000)));
    f.add(label(QStringLiteral("Note1lbl"), QString(), QRect(w - 5950, 3230, 5900, 300), textStyle(9)));
    f.add(label(QStringLiteral("Note2lbl"), QString(), QRect(w - 5950, 3540, 5900, 300), textStyle(9)));
    f.add(label(QStringLiteral("Note3lbl"), QString(), QRect(w - 5950, 3850, 5900, 300), textStyle(9)));
    f.add(image(QStringLiteral("Image2"), QRect(100, 120, 1700, 1700)));
    f.add(image(QStringLiteral("Image3"), QRect(0, 1900, 2600, 900)));
    f.add(line(QStringLiteral("Line4"), w - 6000, 4300, w, 4300));
    f.add(label(QStringLiteral("Label17"), QStringLiteral("التوقيع"), QRect(1800, 3300, 1000, 300), textStyle(10, true)));
    f.add(label(QStringLiteral("Label18"), QString(21, u'_'), QRect(0, 3700, 2800, 300), left));
    f.add(line(QStringLiteral("Line5"), 0, 4650, w, 4650));
    return l;
}

Layout Sale2Layout() {
    const int w = kA5Width;
    Layout l;
    l.name = QStringLiteral("Sale2RPT");
    l.title = QStringLiteral("فاتورة ضريبية مبسطة");
    l.paper = Paper::A5;
    l.width = w;
    // A5's printable width under the default margins.
    l.margins = QMargins(500, 500, 500, 500);

    Section& h = l.reportHeader();
    h.height = 2900;
    h.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1100, 900)));
    h.add(image(QStringLiteral("Image1"), QRect(1150, 0, 1000, 900)));
    h.add(label(QStringLiteral("Label1"), QStringLiteral("Company"), QRect(w - 3800, 0, 3800, 340), textStyle(12, true)));
    h.add(label(QStringLiteral("Label9"), QStringLiteral("Address"), QRect(w - 3800, 350, 3800, 260), textStyle(8)));
    h.add(label(QStringLiteral("Label19"), QStringLiteral("Tel"), QRect(w - 3800, 620, 3800, 260), textStyle(8)));
    h.add(label(QStringLiteral("TaxNolbl"), QStringLiteral("الرقم الضريبي"), QRect(w - 3800, 890, 3800, 260), textStyle(8)));
    h.add(label(QStringLiteral("Label25"), QStringLiteral("فاتورة ضريبية مبسطة"), QRect(0, 1180, w, 380),
                textStyle(13, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    h.add(box(QStringLiteral("Shape2"), QRect(0, 1600, w, 420)));
    h.add(label(QStringLiteral("Label10"), kDesignTitle, QRect(w - 1900, 1640, 1800, 340), textStyle(11, true)));
    h.add(label(QStringLiteral("BillNolbl"), QString(), QRect(w - 3400, 1640, 1450, 340),
                textStyle(11, true, Qt::AlignLeft | Qt::AlignVCenter)));
    h.add(label(QStringLiteral("BillDatelbl"), QString(), QRect(80, 1640, 1800, 340),
                textStyle(10, false, Qt::AlignLeft | Qt::AlignVCenter)));
    h.add(box(QStringLiteral("Shape3"), QRect(0, 2080, w, 760)));
    h.add(label(QStringLiteral("CustNamelbl"), QString(), QRect(80, 2110, w - 160, 320), textStyle(10, true)));
    h.add(label(QStringLiteral("CustAddresslbl"), QString(), QRect(80, 2460, w - 160, 320), textStyle(9)));

    const Column n{w - 400, 400}, product{w - 2100, 1700}, serial{2500, 1436}, price{1650, 850}, qty{1050, 600},
        total{0, 1050};
    Section& ph = l.pageHeader();
    ph.height = 340;
    ph.back = QColor(230, 230, 230);
    const TextStyle head = textStyle(8, true, Qt::AlignHCenter | Qt::AlignVCenter);
    ph.add(label(QStringLiteral("Label5"), QStringLiteral("م"), at(n, 20, 300), head));
    ph.add(label(QStringLiteral("Label6"), QStringLiteral("الصنف"), QRect(serial.left, 20, product.left + product.width - serial.left, 300), head));
    ph.add(label(QStringLiteral("Label8"), QStringLiteral("السعر"), at(price, 20, 300), head));
    ph.add(label(QStringLiteral("Label11"), QStringLiteral(" الكمية"), at(qty, 20, 300), head));
    ph.add(label(QStringLiteral("Label12"), QStringLiteral("الإجمالي"), at(total, 20, 300), head));

    Section& d = l.detail();
    d.height = 300;
    const TextStyle centre = textStyle(8, false, Qt::AlignHCenter | Qt::AlignVCenter);
    d.add(field(QStringLiteral("Text6"), QStringLiteral("M"), at(n, 10, 280), {}, centre));
    d.add(field(QStringLiteral("Text5"), QStringLiteral("Product"), at(product, 10, 280), {}, grow(textStyle(8))));
    d.add(field(QStringLiteral("Text4"), QStringLiteral("Component_Serial"), at(serial, 10, 280), {}, grow(textStyle(7))));
    d.add(field(QStringLiteral("Text3"), QStringLiteral("Group"), at(price, 10, 280), QStringLiteral("#,##0.00"), centre));
    d.add(field(QStringLiteral("Text2"), QStringLiteral("Component_No"), at(qty, 10, 280), {}, centre));
    d.add(field(QStringLiteral("Text1"), QStringLiteral("Selling_Value"), at(total, 10, 280), {}, centre));

    l.pageFooter().height = 0;

    Section& f = l.reportFooter();
    f.height = 3900;
    f.add(line(QStringLiteral("Line3"), 0, 40, w, 40));
    const TextStyle bold = textStyle(9, true);
    const TextStyle value = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    const auto totalLine = [&](int top, const char* cap, const QString& caption, const char* val, const char* rate = nullptr) {
        f.add(label(QLatin1String(cap), caption, QRect(w - 2300, top, 2300, 280), bold));
        if (rate) f.add(label(QLatin1String(rate), QString(), QRect(w - 3000, top, 650, 280), textStyle(9)));
        f.add(label(QLatin1String(val), QString(), QRect(w - 4300, top, 1250, 280), value));
    };
    totalLine(90, "Label2", QStringLiteral("الاجمالي :"), "Totallbl");
    totalLine(390, "Label20", QStringLiteral("قيمة الضريبة المضافة :"), "Tributelbl", "TPerlbl");
    totalLine(690, "Label22", QStringLiteral("الاجمالي + الضريبة :"), "Sumlbl");
    totalLine(990, "Label24", QStringLiteral("الخصم :"), "Rebatelbl", "RPerlbl");
    totalLine(1290, "Label26", QStringLiteral("الصافي :"), "Purelbl");
    f.add(label(QStringLiteral("Horoflbl"), QString(), QRect(0, 1590, w, 280), growFromTop(textStyle(9, true))));
    totalLine(1890, "Label23", QStringLiteral("عدد الأصناف :"), "TotalProlbl");
    totalLine(2190, "Label27", QStringLiteral("إجمالي الرصيد :"), "Balancelbl");
    f.add(line(QStringLiteral("Line4"), 0, 2520, w, 2520));
    f.add(label(QStringLiteral("Note1lbl"), QString(), QRect(w - 4200, 2570, 4200, 280), textStyle(8)));
    f.add(label(QStringLiteral("Note2lbl"), QString(), QRect(w - 4200, 2860, 4200, 280), textStyle(8)));
    f.add(label(QStringLiteral("Note3lbl"), QString(), QRect(w - 4200, 3150, 4200, 280), textStyle(8)));
    f.add(image(QStringLiteral("Image2"), QRect(50, 90, 1450, 1450)));
    f.add(image(QStringLiteral("Image3"), QRect(0, 2570, 1900, 700)));
    f.add(line(QStringLiteral("Line5"), 0, 3850, w, 3850));
    return l;
}

Layout SaleLayout(SalePaper paper) { return paper == SalePaper::A4 ? Sale1Layout() : Sale2Layout(); }

namespace {

// The figures of the footer, the one VAT total of the invoice on every line that shows VAT.
void fillAmounts(Layout& l, SalePaper paper, const SalePrintInvoice& inv) {
    const double A = inv.amount, D = inv.rebate, P = inv.net, R = inv.vat;
    const double r = inv.shownRate();
    const bool inc = inv.pricesIncludeTax;
    l.setCaption(QStringLiteral("Totallbl"), FormatAmount(A));
    // VAT line. Prices with VAT already hold it: the sum before discount is the gross itself.
    if (paper == SalePaper::A4) {
        l.setCaption(QStringLiteral("TPerlbl"), inc ? rateText(r) : inv.tributePercent ? percentOf(inv.tribute) : QString());
        l.setCaption(QStringLiteral("Tributelbl"), FormatAmount(R));
    } else {
        l.setCaption(QStringLiteral("TPerlbl"), rateText(r));
        l.setCaption(QStringLiteral("Tributelbl"), inc ? FormatAmount(R) : plain(R));
        if (inc) l.setCaption(QStringLiteral("Totallbl"), plain(exactDifference(P, R)));
    }
    l.setCaption(QStringLiteral("Sumlbl"), FormatAmount(inc ? A : exactSum(A, R)));
    if (inv.rebatePercent) {
        l.setCaption(QStringLiteral("RPerlbl"), percentOf(D));
        l.setCaption(QStringLiteral("Rebatelbl"), FormatAmount(A * D / 100));
    } else {
        l.setCaption(QStringLiteral("RPerlbl"), QString());
        l.setCaption(QStringLiteral("Rebatelbl"), FormatAmount(D));
    }
    l.setCaption(QStringLiteral("Purelbl"), FormatAmount(P));
    l.setCaption(QStringLiteral("Horoflbl"), AmountInWords(P));
    if (inv.hasQuantity) l.setCaption(QStringLiteral("TotalProlbl"), plain(inv.quantity));
}

void fillSaleReport(Layout& l, SalePaper paper, const SalePrintInvoice& inv, const SalePrintOptions& options,
                    const SalePrintChoices& choices) {
    Database& database = db();
    const bool a4 = paper == SalePaper::A4;
    if (const CompanySetup setup = readCompanySetup(database); setup.found)
        l.setCaption(QStringLiteral("TaxNolbl"), QStringLiteral("الرقم الضريبي: ") + setup.taxNo);
    {
        Query q = database.query(QStringLiteral("SELECT Name, Address, VatNo FROM Customers WHERE id = ?"));
        q.bind(1, inv.customerId);
        if (!q.next()) throw ReportError(QStringLiteral("The customer of invoice %1 no longer exists").arg(inv.number));
        l.setCaption(QStringLiteral("CustNamelbl"), QStringLiteral("العميل : ") + text(q, 0));
        if (a4) {
            l.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان : ") + text(q, 1));
            l.setCaption(QStringLiteral("CustCitylbl"), QStringLiteral("الرقم الضريبي : ") + text(q, 2));
        } else {
            l.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان :") + text(q, 1));
        }
    }
    l.setCaption(QStringLiteral("BillDatelbl"), inv.date.toString(QStringLiteral("yyyy/MM/dd")));
    if (a4) {
        Query q = database.query(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1"));
        if (q.next()) l.setCaption(QStringLiteral("Guranteelbl"), text(q, 0));
    }
    if (options.title != SalePrintTitle::Unchosen) l.setCaption(QStringLiteral("Label10"), SaleTitleCaption(options.title));
    // The printed invoice's own number, whatever the form shows now.
    l.setCaption(QStringLiteral("BillNolbl"), inv.number);
    if (a4) l.setCaption(QStringLiteral("Payedlbl"), QStringLiteral("طريقة الدفع : ") + PayKindWord(inv.payKind));

    fillAmounts(l, paper, inv);

    if (a4) {
        if (const auto name = staffUserName(database, inv.employeeId)) l.setCaption(QStringLiteral("Userlbl"), *name);
    }

    l.setVisible(QStringLiteral("Label12"), choices.lineTotals);
    l.setVisible(QStringLiteral("Text1"), choices.lineTotals);
    l.setVisible(QStringLiteral("TaxNolbl"), choices.taxNumber);
    const QStringList notes{QStringLiteral("Note1lbl"), QStringLiteral("Note2lbl"), QStringLiteral("Note3lbl")};
    const QStringList comments{choices.comment1, choices.comment2, choices.comment3};
    for (int i = 0; i < 3; ++i) {
        l.setVisible(notes[i], choices.comments);
        l.setCaption(notes[i], choices.comments ? QStringLiteral(" %1 - ").arg(i + 1) + comments[i] : QString());
    }
    if (a4) l.setVisible(QStringLiteral("Shape1"), choices.comments);
    l.setVisible(QStringLiteral("Label10"), choices.number);
    l.setVisible(QStringLiteral("BillNolbl"), choices.number);

    if (inv.estimate) {
        l.setVisible(QStringLiteral("Label10"), true);
        l.setCaption(QStringLiteral("Label10"), kEstimateTitle);
        l.setVisible(QStringLiteral("BillNolbl"), false);
        if (a4) l.setCaption(QStringLiteral("Payedlbl"), QString());
    }

    const bool balance = options.printBalance;
    l.setVisible(QStringLiteral("Label27"), balance);
    l.setVisible(QStringLiteral("Balancelbl"), balance);
    if (balance) l.setCaption(QStringLiteral("Balancelbl"), CustomerBalance(inv.customerId).toString());

    // Built now from this invoice; no picture rather than an older invoice's.
    l.setPicture(QStringLiteral("Image2"), MakeTaxInvoiceQr(SaleQrFields(inv)));
    l.setPicture(QStringLiteral("Image3"), InvoiceBarcodePicture(inv.number));
    // The A4 shows them as the window says; the simplified tax invoice (A5) always carries them.
    l.setVisible(QStringLiteral("Image2"), choices.pictures || !a4);
    l.setVisible(QStringLiteral("Image3"), choices.pictures || !a4);
}

}  // namespace

std::optional<ReportPrint> SaleInvoiceReport(qint64 sellId, SalePaper paper, const SalePrintOptions& options,
                                             const SalePrintChoices& choices) {
    const std::optional<SalePrintInvoice> invoice = ReadSalePrintInvoice(sellId);
    if (!invoice) return std::nullopt;
    ReportPrint print;
    print.scratchTable = QStringLiteral("BillRPT");
    print.columns = kSaleColumns;
    print.rows = saleRows(ReadSaleLines(sellId, true));
    print.telLabel = QStringLiteral("Label19");
    print.userLabel.clear();  // the invoice's own user, set by the fill
    const SalePrintInvoice inv = *invoice;
    print.fill = [inv, paper, options, choices](Layout& layout, const ReportRows&) {
        fillSaleReport(layout, paper, inv, options, choices);
    };
    return print;
}

PrintOutcome PrintSaleInvoice(qint64 sellId, SalePaper paper, const SalePrintOptions& options,
                              const SalePrintChoices& choices) {
    if (sellId == 0) return PrintOutcome::NoRows;
    std::optional<ReportPrint> print;
    try {
        print = SaleInvoiceReport(sellId, paper, options, choices);
    } catch (const DbError& e) {
        qCWarning(lcSalePrint) << "reading invoice" << sellId << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    return printReport(SaleLayout(paper), *print);
}

}  // namespace tirvex
