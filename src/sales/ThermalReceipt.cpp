#include "sales/ThermalReceipt.h"

#include <QFile>
#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/Currency.h"
#include "core/CompanySetup.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "sales/SalePrintLines.h"
#include "documents/SaleQr.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutParts.h"

Q_LOGGING_CATEGORY(lcThermal, "tirvex.documents.receipt")

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 4100;  // within the 80 mm roll's printable width

QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// A step after the buffer is filled: a failure leaves its controls as designed and the next runs.
template <class F>
void tolerant(const char* step, F&& f) {
    try {
        f();
    } catch (const DbError& e) {
        qCWarning(lcThermal) << "receipt step" << step << "skipped:" << e.message() << e.sql();
    } catch (const std::exception& e) {
        qCWarning(lcThermal) << "receipt step" << step << "skipped:" << e.what();
    }
}

void pair(Section& s, int top, const char* captionName, const QString& caption, const char* valueName,
          bool bold = false) {
    s.add(label(QLatin1String(captionName), caption, QRect(kWidth - 1500, top, 1500, 280), textStyle(9, true)));
    s.add(label(QLatin1String(valueName), QStringLiteral("-"), QRect(0, top, kWidth - 1550, 280), textStyle(9, bold)));
}

const QStringList kReceiptColumns{QStringLiteral("M"),            QStringLiteral("Product"),
                                  QStringLiteral("Selling_Value"), QStringLiteral("Component_No"),
                                  QStringLiteral("addvaluetax"),   QStringLiteral("taxamount")};

}  // namespace

Layout MiniLayout() {
    const int w = kWidth;
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);
    const TextStyle centreBold = textStyle(12, true, Qt::AlignHCenter | Qt::AlignVCenter);
    Layout l;
    l.name = QStringLiteral("Mini");
    l.paper = Paper::Roll80;
    l.width = w;

    Section& h = l.reportHeader();
    h.height = 4000;
    h.add(image(QStringLiteral("LogoImg"), QRect((w - 1400) / 2, 0, 1400, 800)));
    h.add(label(QStringLiteral("Label1"), QStringLiteral("Company"), QRect(0, 820, w, 360), centreBold));
    h.add(label(QStringLiteral("Label9"), QStringLiteral("Address"), QRect(0, 1180, w, 260), textStyle(8, false, Qt::AlignHCenter | Qt::AlignVCenter)));
    h.add(label(QStringLiteral("TaxNolbl"), QStringLiteral("الرقم الضريبي"), QRect(0, 1440, w, 260),
                textStyle(8, false, Qt::AlignHCenter | Qt::AlignVCenter)));
    h.add(label(QStringLiteral("Label25"), QStringLiteral("فاتورة"), QRect(0, 1720, w, 340), centreBold));
    h.add(box(QStringLiteral("Shape1"), QRect(0, 2080, w, 1880)));
    pair(h, 2120, "Label11", QStringLiteral("فاتورة رقم :"), "InvNo", true);
    pair(h, 2420, "Label3", QStringLiteral("التاريخ :"), "Datelbl");
    h.add(label(QStringLiteral("Label5"), QStringLiteral("الوقت :"), QRect(w - 1500, 2720, 1500, 280), textStyle(9, true)));
    h.add(special(QStringLiteral("Label4"), ControlKind::PrintTime, QRect(0, 2720, w - 1550, 280), textStyle(9),
                  QStringLiteral("hh:nn:ss")));
    pair(h, 3020, "Label7", QStringLiteral("المحاسب :"), "Userlbl");
    pair(h, 3320, "Label22", QStringLiteral("العميل :"), "CustNamelbl");
    pair(h, 3620, "Label32", QStringLiteral("الدفع :"), "paylbl");
    h.add(label(QStringLiteral("Label27"), QString(), QRect(0, 3960, 10, 10)));
    h.add(label(QStringLiteral("Label28"), QString(), QRect(0, 3960, 10, 10)));

    l.pageHeader().height = 0;
    l.pageFooter().height = 0;

    Section& d = l.detail();
    d.height = 300;
    d.add(field(QStringLiteral("Text6"), QStringLiteral("Component_No"), QRect(w - 500, 10, 500, 280), {}, centre));
    TextStyle product = textStyle(9);
    product.canGrow = true;
    d.add(field(QStringLiteral("Text1"), QStringLiteral("Product"), QRect(1250, 10, w - 1800, 280), {}, product));
    d.add(field(QStringLiteral("Text2"), QStringLiteral("Selling_Value"), QRect(0, 10, 1200, 280), {},
                textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter)));

    Section& f = l.reportFooter();
    f.height = 6300;
    f.add(line(QStringLiteral("Shape2"), 0, 30, w, 30));
    pair(f, 80, "Label99", QStringLiteral("الاجمالي :"), "Totallbl");
    pair(f, 380, "Label19", QStringLiteral("الخصم :"), "Rlbl");
    pair(f, 680, "Label15", QStringLiteral("الضريبة :"), "lbl5");
    pair(f, 980, "Label21", QStringLiteral("الصافي :"), "TPlbl", true);
    f.add(label(QStringLiteral("Label29"), QStringLiteral("الأسعار شاملة ضريبة القيمة المضافة"), QRect(0, 1300, w, 260),
                textStyle(8, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    f.add(label(QStringLiteral("Label30"), QStringLiteral(" مجموع الضريبة على الأصناف الخاضعة (5%)"),
                QRect(1100, 1580, w - 1100, 280), textStyle(8, true)));
    f.add(label(QStringLiteral("lbl52"), QStringLiteral("-"), QRect(0, 1580, 1050, 280), textStyle(8)));
    pair(f, 1880, "Label20", QStringLiteral("عدد الأصناف :"), "TotalProlbl");
    TextStyle guarantee = textStyle(8, false, Qt::AlignHCenter | Qt::AlignTop);
    guarantee.canGrow = true;
    f.add(label(QStringLiteral("Guranteelbl"), QString(), QRect(0, 2200, w, 260), guarantee));
    f.add(label(QStringLiteral("Label23"), QStringLiteral("Tel"), QRect(0, 2500, w, 260), textStyle(8, false, Qt::AlignHCenter | Qt::AlignVCenter)));
    f.add(label(QStringLiteral("Label24"), QStringLiteral("شكراً لزيارتكم"), QRect(0, 2780, w, 300),
                textStyle(10, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    f.add(image(QStringLiteral("Image1"), QRect((w - 2000) / 2, 3120, 2000, 2000)));
    f.add(image(QStringLiteral("Image2"), QRect((w - 2800) / 2, 5180, 2800, 1000)));
    f.add(label(QStringLiteral("Label33"), QString(), QRect(0, 6250, 10, 10)));
    f.add(label(QStringLiteral("Label34"), QString(), QRect(0, 6250, 10, 10)));
    return l;
}

std::optional<ReportPrint> ThermalReceiptReport(qint64 sellId, const SalePrintOptions& options) {
    const std::optional<SalePrintInvoice> invoice = ReadSalePrintInvoice(sellId);
    if (!invoice) return std::nullopt;
    const QString rate = plainNumberText(invoice->shopVatRate) + u'%';
    ReportPrint print;
    print.scratchTable = QStringLiteral("BillRPT");
    print.columns = kReceiptColumns;
    int m = 0;
    for (const SalePrintLine& line : ReadSaleLines(sellId, false))
        print.rows.push_back({++m, line.productExists ? QVariant(line.product) : QVariant(), FormatAmount(line.total),
                              line.quantity, line.vat, rate});
    // The receipt sets its own company block, logo and cashier, each step on its own.
    print.companyLabel.clear();
    print.addressLabel.clear();
    print.telLabel.clear();
    print.logoImage.clear();
    print.userLabel.clear();

    const SalePrintInvoice inv = *invoice;
    print.fill = [inv, options](Layout& l, const ReportRows&) {
        Database& database = db();
        l.title = QStringLiteral("فاتورة مبيعات رقم : ") + inv.number;
        tolerant("company", [&] {
            const CompanySetup setup = readCompanySetup(database);
            if (!setup.found) throw ReportError(QStringLiteral("Setup holds no row"));
            l.setCaption(QStringLiteral("Label1"), setup.company);
            l.setCaption(QStringLiteral("Label9"), setup.address);
            l.setCaption(QStringLiteral("TaxNolbl"), QStringLiteral("الرقم الضريبي: ") + setup.taxNo);
            l.setCaption(QStringLiteral("Label23"), setup.tel);
        });
        tolerant("customer", [&] {
            Query q = database.query(QStringLiteral("SELECT Name FROM Customers WHERE id = ?"));
            q.bind(1, inv.customerId);
            if (q.next()) l.setCaption(QStringLiteral("CustNamelbl"), text(q, 0));
        });
        l.setCaption(QStringLiteral("paylbl"), PayKindWord(inv.payKind));
        tolerant("guarantee", [&] {
            Query q = database.query(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1"));
            if (q.next()) l.setCaption(QStringLiteral("Guranteelbl"), text(q, 0));
        });
        if (options.title != SalePrintTitle::Unchosen) l.setCaption(QStringLiteral("Label11"), SaleTitleCaption(options.title));
        // The printed invoice's own number, whatever the form shows now.
        l.setCaption(QStringLiteral("InvNo"), inv.number);
        l.setCaption(QStringLiteral("Datelbl"), Platform::instance().today().toString(QStringLiteral("yyyy/MM/dd")));

        // The one VAT total of the invoice, in both price modes.
        const double r = inv.shownRate();
        l.setCaption(QStringLiteral("Rlbl"), plainNumberText(inv.rebate));
        l.setCaption(QStringLiteral("TPlbl"), FormatAmount(inv.net));
        l.setCaption(QStringLiteral("Label30"),
                     QStringLiteral(" مجموع الضريبة على الأصناف الخاضعة (") + plainNumberText(r) + QStringLiteral("%)"));
        if (inv.pricesIncludeTax) {
            l.setCaption(QStringLiteral("lbl5"), FormatAmount(inv.vat));
            l.setCaption(QStringLiteral("lbl52"), FormatAmount(inv.vat));
            l.setCaption(QStringLiteral("Totallbl"),
                         FormatAmount((Currency::fromDouble(inv.net) - Currency::fromDouble(inv.vat)).toDouble()));
        } else {
            l.setCaption(QStringLiteral("lbl5"), plainNumberText(inv.vat));
            l.setCaption(QStringLiteral("lbl52"), plainNumberText(inv.vat));
            l.setCaption(QStringLiteral("Totallbl"), FormatAmount(inv.amount));
        }
        l.setVisible(QStringLiteral("Label29"), inv.pricesIncludeTax);
        if (inv.hasQuantity) l.setCaption(QStringLiteral("TotalProlbl"), plainNumberText(inv.quantity));

        tolerant("cashier", [&] {
            Query q = database.query(QStringLiteral("SELECT First_Name, Last_Name FROM Staff WHERE id = ?"));
            q.bind(1, inv.employeeId);
            if (q.next()) l.setCaption(QStringLiteral("Userlbl"), text(q, 0) + u' ' + text(q, 1));
        });
        tolerant("logo", [&] {
            if (QFile::exists(logoPath())) l.setPictureFile(QStringLiteral("LogoImg"), logoPath());
        });
        if (inv.estimate) {
            l.setVisible(QStringLiteral("Label1"), true);
            l.setCaption(QStringLiteral("Label1"), QStringLiteral("عرض أسعار"));
            l.setVisible(QStringLiteral("InvNo"), false);
            l.setCaption(QStringLiteral("InvNo"), QString());
        }
        // Built now from this invoice; no picture rather than an older invoice's.
        tolerant("pictures", [&] {
            l.setPicture(QStringLiteral("Image1"), MakeTaxInvoiceQr(SaleQrFields(inv)));
            l.setPicture(QStringLiteral("Image2"), InvoiceBarcodePicture(inv.number));
        });
    };
    return print;
}

PrintOutcome PrintThermalReceipt(qint64 sellId, const SalePrintOptions& options) {
    if (sellId == 0) return PrintOutcome::NoRows;
    std::optional<ReportPrint> print;
    try {
        print = ThermalReceiptReport(sellId, options);
    } catch (const DbError& e) {
        qCWarning(lcThermal) << "reading invoice" << sellId << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    return printReport(MiniLayout(), *print);
}

}  // namespace tirvex
