/*
 * Holds the totals boxes of an invoice or quotation as texts and flags and recomputes them as they
 * are written. A text that really changes runs its handler at once, and that handler may write
 * further boxes, so the order of writes affects the result. Lines and gross come in through
 * setLines, totalsChain turns them into figures with ComputeFigures and writes the net, and the
 * net drives the paid amount and the difference. What changed is queued until takeChanges hands it
 * to the caller.
 */
#include "documents/InvoiceTotals.h"

#include <algorithm>
#include <iterator>

#include "catalogue/ProductSearch.h"
#include "catalogue/SmallFrm.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "documents/LineMaths.h"
#include "documents/VatRule.h"

namespace tirvex {

namespace {

using C = TotalsControl;

// A row with too few columns gives an empty text instead of a read past its end.
QString cell(const QStringList& row, int column) { return column < row.size() ? row.at(column) : QString(); }

}  // namespace

TotalsControlInfo InfoOf(TotalsControl control) {
    using K = TotalsKind;
    // Indexed by the enumerator, so the entries must stand in the order of TotalsControl. The
    // assertion below checks their number, not their order. A name may occur twice, as PPtxt does,
    // once for its text and once for its visibility.
    static const TotalsControlInfo infos[] = {
        {"Totallbl", K::Text},     {"TotalBuyinglbl", K::Text}, {"Rebatetxt", K::Text},
        {"RebateChk", K::Tick},    {"Tributetxt", K::Text},     {"TributeChk", K::Tick},
        {"Servicetxt", K::Text},   {"ServiceChk", K::Tick},     {"TotalPricelbl", K::Text},
        {"Digitlbl", K::Text},     {"Paytxt", K::Text},         {"Text1", K::Text},
        {"Text2", K::Text},        {"Remtxt", K::Text},         {"Paymenttxt", K::ListIndex},
        {"PPtxt", K::Text},        {"PayedChk", K::Tick},       {"Numbertxt", K::Text},
        {"Banktxt", K::Text},      {"DTCheck", K::Date},        {"ownerButton2", K::Caption},
        {"PPlbl", K::Visible},     {"PPtxt", K::Visible},       {"PayedChk", K::Visible},
        {"PaymentFrm", K::Visible}, {"Frame1", K::Enabled},     {"TotalBuyinglbl", K::Visible},
    };
    static_assert(std::size(infos) == size_t(TotalsControl::Count));
    return infos[size_t(control)];
}

// Also updates the session. Of the numbers only 1 means included, and a text that is not a number
// leaves the session's value as it was.
bool ReadPricesIncludeTax() {
    const QString setting = GetSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"));
    bool numeric = false;
    const int includeTax = setting.toInt(&numeric);
    // Never set (a new install): the stock prices exclude VAT.
    if (setting.isEmpty()) session().PricesIncludeTax = false;
    else if (numeric) session().PricesIncludeTax = includeTax == 1;
    return session().PricesIncludeTax;
}

TotalsLine TotalsLineFromGrid(const QStringList& row, bool vatOnTop) {
    return {cell(row, kGridLineTotal), cell(row, kGridLineBuying), cell(row, kGridLineVat), vatOnTop};
}

// Asks the database once per product and keeps the answer, so a later change of ExpChk is not seen
// through the same object. A null flag counts as not on top.
bool ProductVatModes::onTop(Database& db, qint64 productId) {
    const auto at = kept_.constFind(productId);
    if (at != kept_.cend()) return *at;
    const QVariant flag = db.scalar(QStringLiteral("SELECT ExpChk FROM Products WHERE id = ?"), {productId});
    const bool onTop = !flag.isNull() && flag.toInt() == 1;
    kept_.insert(productId, onTop);
    return onTop;
}

std::vector<TotalsLine> TotalsLinesFromGrid(Database& db, const QList<QStringList>& rows, ProductVatModes& modes) {
    std::vector<TotalsLine> lines;
    lines.reserve(size_t(rows.size()));
    for (const QStringList& row : rows)
        lines.push_back(TotalsLineFromGrid(row, modes.onTop(db, qint64(ParseAmount(cell(row, kGridProductId))))));
    return lines;
}

// Works out each line's value from quantity, price and discount, then tells from the shown total
// whether the line carries its own VAT. `pricedAtRate` is the rate at which the grid's totals were
// made.
std::vector<TotalsLine> SaleTotalsLinesFromGrid(Database& db, const QList<QStringList>& rows, ProductVatModes& modes,
                                                double pricedAtRate) {
    std::vector<TotalsLine> lines;
    lines.reserve(size_t(rows.size()));
    for (const QStringList& row : rows) {
        TotalsLine line = TotalsLineFromGrid(row, false);
        const Currency value = SaleLineValue(ParseAmount(cell(row, kGridQuantity)), ParseAmount(cell(row, kGridPrice)),
                                             ParseAmount(cell(row, kGridDiscount)));
        line.value = value;
        // A value of 100.00 beside a total of 115.00 means the total already holds VAT, whatever
        // the product's flag says now.
        const bool holdsOwnVat = CentsAsShown(ParseAmount(line.total)) != value;
        // If VAT would have shown at that rate but the total equals the value, the line is
        // unmarked. At rate 0, or where the VAT comes to zero, the total proves nothing and the
        // product's flag decides.
        const bool wouldShow = pricedAtRate != 0 && OwnVatOf(value, pricedAtRate) != Currency();
        line.vatOnTop = holdsOwnVat || (!wouldShow && modes.onTop(db, qint64(ParseAmount(cell(row, kGridProductId)))));
        lines.push_back(std::move(line));
    }
    return lines;
}

// The product modes are kept for this one call only, so the flags are read afresh each time.
std::vector<TotalsLine> TotalsLinesFromGrid(Database& db, const QList<QStringList>& rows) {
    ProductVatModes modes;
    return TotalsLinesFromGrid(db, rows, modes);
}

InvoiceTotals::InvoiceTotals() {
    // The design state: amounts at zero, the payment panel's boxes empty, panels hidden.
    texts_.fill(QStringLiteral("0"));
    texts_[int(C::Digitlbl)] = QStringLiteral("0.00");
    texts_[int(C::Numbertxt)].clear();
    texts_[int(C::Banktxt)].clear();
    texts_[int(C::ownerButton2)] = QStringLiteral("<");
    checkDue_ = Platform::instance().today();
}

QString InvoiceTotals::text(TotalsControl control) const { return texts_[size_t(control)]; }

bool InvoiceTotals::isOn(TotalsControl control) const { return flags_[size_t(control)]; }

double InvoiceTotals::amount(TotalsControl control) const { return ParseAmount(text(control)); }

// The swap leaves the queue empty, so a change is handed over once.
std::vector<TotalsControl> InvoiceTotals::takeChanges() {
    std::vector<TotalsControl> out;
    out.swap(changed_);
    return out;
}

// Keeps the order of first change and lists a control once, however often a chain rewrites it.
void InvoiceTotals::markChanged(TotalsControl control) {
    if (std::find(changed_.begin(), changed_.end(), control) == changed_.end()) changed_.push_back(control);
}

// Writes a text without running its handler; the result tells setText whether there is anything to
// follow up.
bool InvoiceTotals::assign(TotalsControl control, const QString& text) {
    QString& held = texts_[size_t(control)];
    if (held == text) return false;
    held = text;
    markChanged(control);
    return true;
}

// Unlike setChecked, this resets no amount box, so it suits visibility and enabled states.
void InvoiceTotals::setFlag(TotalsControl control, bool on) {
    bool& held = flags_[size_t(control)];
    if (held == on) return;
    held = on;
    markChanged(control);
}

// Handlers write boxes that have handlers themselves; stopping at an unchanged text is what ends
// that recursion.
void InvoiceTotals::setText(TotalsControl control, const QString& text) {
    if (assign(control, text)) runHandler(control);
}

// Boxes under `default`, such as Text2, Remtxt and Digitlbl, are results: writing them starts
// nothing further.
void InvoiceTotals::runHandler(TotalsControl control) {
    switch (control) {
    case C::Totallbl:
    case C::Rebatetxt:
    case C::Tributetxt: totalsChain(false); break;
    case C::Servicetxt: totalsChain(true); break;
    case C::TotalPricelbl: netChanged(); break;
    case C::Paytxt: paidChanged(); break;
    case C::Text1: text1Changed(); break;
    default: break;
    }
}

void InvoiceTotals::setChecked(TotalsControl control, bool on) {
    bool& held = flags_[size_t(control)];
    if (held == on) return;
    held = on;
    markChanged(control);
    // Switching between percent and amount starts again from nothing.
    switch (control) {
    // Without the reset, a discount of 10 percent would turn into 10 off the amount. Writing the
    // "0" runs totalsChain, unless the box already reads "0".
    case C::RebateChk: setText(C::Rebatetxt, QStringLiteral("0")); break;
    case C::TributeChk: setText(C::Tributetxt, QStringLiteral("0")); break;
    case C::ServiceChk: setText(C::Servicetxt, QStringLiteral("0")); break;
    default: break;
    }
}

// An index of -1 stands for no kind chosen. Choosing the kind already held runs nothing, which
// resetForNewInvoice has to work around.
void InvoiceTotals::setPayKind(int index) {
    if (index == payKind_) return;
    payKind_ = index;
    markChanged(C::Paymenttxt);
    payKindClicked();
}

void InvoiceTotals::setCheckDue(const QDate& date) {
    if (date == checkDue_) return;
    checkDue_ = date;
    markChanged(C::DTCheck);
}

std::vector<FigureLine> InvoiceTotals::figureLines() const {
    std::vector<FigureLine> out;
    out.reserve(lines_.size());
    // A sale's marked line shows its own VAT in its total; a quotation's lines hold none.
    const bool ownVat = rule_ == NetRule::Sale;
    for (const TotalsLine& line : lines_) {
        // A line with a computed value needs neither its total nor its VAT text.
        if (line.value) {
            out.push_back({*line.value, line.vatOnTop});
            continue;
        }
        // A line given by its figures alone: a marked sale line's total states its own VAT.
        const Currency total = CentsAsShown(ParseAmount(line.total));
        if (ownVat && line.vatOnTop) {
            const Currency stated = CentsAsShown(ParseAmount(line.vat));
            // A total of 115.00 with a VAT of 15.00 gives a value of 100.00 and a stated VAT of
            // 15.00.
            out.push_back({total - stated, true, stated});
        } else {
            out.push_back({total, line.vatOnTop});
        }
    }
    // A gross written without its lines (an import) is one unmarked line.
    if (out.empty()) out.push_back({CentsAsShown(amount(C::Totallbl)), false});
    return out;
}

// Reads the boxes and ticks as they stand and writes none, so setLines can call it before the
// gross is set.
DocumentFigures InvoiceTotals::figuresNow() const {
    FigureRule rule;
    rule.pricesIncludeTax = pricesIncludeTax_;
    rule.linesShowOwnVat = rule_ == NetRule::Sale;
    rule.discountPercent = isOn(C::RebateChk);
    rule.discount = amount(C::Rebatetxt);
    rule.vatPercent = isOn(C::TributeChk);
    rule.vat = amount(C::Tributetxt);
    return ComputeFigures(figureLines(), rule);
}

// Empty while stored figures are shown, and also for a gross written without lines; otherwise the
// figures follow the order of the lines.
std::vector<Currency> InvoiceTotals::lineVats() const {
    std::vector<Currency> out;
    if (storedShown_) return out;
    for (const LineFigure& l : figures_.lines) out.push_back(l.vat);
    return out;
}

// The one rule of the net, run by a change of the gross, the discount, the VAT or the service
// charge. The net is written step by step (gross, after the discount, after the VAT), as each
// step's follow-ups (the paid amount of a cash sale) depend on.
void InvoiceTotals::totalsChain(bool serviceChanged) {
    const bool quotation = rule_ == NetRule::Quotation;
    storedShown_ = false;
    const double gross = amount(C::Totallbl);
    if (gross == 0) {
        // With a zero gross, a sale's net stays as it was unless the service charge changed. That
        // is why the resets write the net themselves.
        if (serviceChanged || quotation) setNet(QStringLiteral("0"));
        figures_ = DocumentFigures();
        // One blank figure per line keeps lineVats in step with the lines.
        figures_.lines.assign(lines_.size(), LineFigure());
        return;
    }
    setNet(FormatAmount(gross));
    figures_ = figuresNow();
    // figureLines makes up one line for a gross without lines; it serves the calculation only and
    // must not be reported as a line.
    if (lines_.empty()) figures_.lines.clear();
    // The sale's own lines show their totals at the rate now charged: the gross is their sum.
    const bool ownLines = !lines_.empty() && !quotation &&
                          std::all_of(lines_.begin(), lines_.end(), [](const TotalsLine& l) { return l.value.has_value(); });
    // Uses assign, because setText would run the handler of Totallbl and start this chain again
    // from within itself.
    if (ownLines) assign(C::Totallbl, figures_.goods.toString());
    setNet(FormatAmount(figures_.afterDiscount.toDouble()));
    setNet(FormatAmount(figures_.net.toDouble()));

    // The service charge comes after the VAT, so a percentage is taken of the net including it. On
    // a net of 230.00 a service of 10 gives 253.00 when ticked and 240.00 when not.
    const double service = amount(C::Servicetxt);
    if (service != 0) {
        const double beforeService = amount(C::TotalPricelbl);
        setNet(FormatAmount(beforeService + (isOn(C::ServiceChk) ? service * beforeService / 100 : service)));
    }

    if (quotation) {
        setText(C::Remtxt, FormatAmount(amount(C::Paytxt) - amount(C::TotalPricelbl)));
    } else {
        // Paid less net, so 100.00 paid on 115.00 gives -15.00. The paid amount is read only now,
        // as the net written above may have changed it for a cash sale.
        setText(C::Text2, FormatAmount(amount(C::Paytxt) - amount(C::TotalPricelbl)));
        // On a sale Remtxt carries the VAT amount, whereas on a quotation it carries paid less
        // net.
        setText(C::Remtxt, plainNumberText(figures_.vat));
    }

    if (serviceChanged || quotation) {
        // Brings an empty or "0.00" box to a plain "0". Each such write runs the chain once more,
        // and the recursion ends because the box then already holds that text.
        for (C box : {C::Rebatetxt, C::Tributetxt, C::Servicetxt})
            if (amount(box) == 0) setText(box, QStringLiteral("0"));
    }
}

// A cash payment follows each change of the net; with the other kinds the paid amount is left
// alone here.
void InvoiceTotals::netChanged() {
    if (payKind_ == int(PayKind::Cash)) setPaid(FormatAmount(amount(C::TotalPricelbl)));
    setText(C::Digitlbl, FormatAmount(amount(C::TotalPricelbl)));
}

void InvoiceTotals::paidChanged() {
    if (rule_ == NetRule::Quotation) {
        setText(C::Remtxt, FormatAmount(amount(C::Paytxt) - amount(C::TotalPricelbl)));
        return;
    }
    setText(C::Text2, FormatAmount(amount(C::Paytxt) - amount(C::TotalPricelbl)));
}

void InvoiceTotals::leavePaid() { setPaid(FormatAmount(amount(C::Paytxt))); }

// Shares Text2 with paidChanged, so the box shows the result of whichever ran last. 200.00 in
// Text1 against a net of 115.00 gives 85.00; a zero net leaves Text2 as it is.
void InvoiceTotals::text1Changed() {
    const double net = amount(C::TotalPricelbl);
    if (net != 0) setText(C::Text2, FormatAmount(amount(C::Text1) - net));
}

// A quotation counts as fully paid in cash and unpaid otherwise. On a sale, credit sets the paid
// amount to 0 and shows the PP boxes, cash and electronic set it to the net and hide them, and
// another kind changes neither.
void InvoiceTotals::payKindClicked() {
    if (rule_ == NetRule::Quotation) {
        setPaid(payKind_ == int(PayKind::Cash) ? FormatAmount(amount(C::TotalPricelbl)) : QStringLiteral("0"));
        return;
    }
    const bool credit = payKind_ == int(PayKind::Credit);
    if (credit)
        setPaid(QStringLiteral("0"));
    else if (payKind_ == int(PayKind::Cash) || payKind_ == int(PayKind::Electronic))
        setPaid(FormatAmount(amount(C::TotalPricelbl)));
    else
        return;
    setFlag(C::PPlblVisible, credit);
    setFlag(C::PPtxtVisible, credit);
    setFlag(C::PayedChkVisible, credit);
}

// Recomputes nothing by itself; the lines count from the next run of totalsChain.
void InvoiceTotals::setLineTaxes(const std::vector<TotalsLine>& lines) { lines_ = lines; }

void InvoiceTotals::setLines(const std::vector<TotalsLine>& lines) {
    // Has to come first, because figuresNow and totalsChain read the lines kept here and not the
    // parameter.
    setLineTaxes(lines);
    Currency buying;
    for (const TotalsLine& line : lines) buying += Currency::fromDouble(ParseAmount(line.buying));
    // The gross is the lines' totals as the rule gives them at the rate now charged.
    Currency gross;
    // One line without a computed value is enough to fall back to adding up the shown totals.
    const bool ownLines = !lines.empty() && rule_ == NetRule::Sale &&
                          std::all_of(lines.begin(), lines.end(), [](const TotalsLine& l) { return l.value.has_value(); });
    if (ownLines) gross = figuresNow().goods;
    else
        for (const TotalsLine& line : lines) gross += Currency::fromDouble(ParseAmount(line.total));
    // Lines of another kind may add up to the same gross: the VAT follows them all the same.
    if (gross.toString() == text(C::Totallbl))
        totalsChain(false);
    else
        setGross(gross.toString());
    // The buying total has no handler, so it can be written last without touching the net.
    setBuyingTotal(buying.toString());
}

// Writes the boxes through the normal setters, so their handlers run during the reset; the lines
// and figures are dropped only after that.
void InvoiceTotals::resetForNewInvoice() {
    const QString zero = QStringLiteral("0");
    setFlag(C::PPlblVisible, false);
    setFlag(C::PPtxtVisible, false);
    setText(C::PPtxt, zero);
    setFlag(C::PayedChkVisible, false);
    setChecked(C::PayedChk, false);
    setFlag(C::PaymentFrmVisible, false);
    // The list is cleared and filled again, then its first kind chosen.
    if (payKind_ != -1) {
        // Forgetting the kind first makes setPayKind run its handler even if cash was already
        // chosen.
        payKind_ = -1;
        markChanged(C::Paymenttxt);
    }
    setPayKind(int(PayKind::Cash));
    setText(C::Numbertxt, QString());
    setText(C::Banktxt, QString());
    setCheckDue(Platform::instance().today());
    // The gross goes to zero before the other amounts, so that their handlers find no gross from
    // which to build a net.
    setGross(zero);
    setNet(zero);
    setBuyingTotal(zero);
    setRebate(zero);
    setTribute(zero);
    setText(C::Servicetxt, zero);
    setRebatePercent(false);
    setTributePercent(false);
    setChecked(C::ServiceChk, false);
    setPaid(zero);
    setText(C::Remtxt, zero);
    setFrame1Enabled(false);
    setText(C::Text1, zero);
    setText(C::Text2, zero);
    // Dropped after the box writes, since a chain run at zero gross fills the figures with one
    // blank entry per line still held.
    lines_.clear();
    figures_ = DocumentFigures();
}

// Clears the amounts when the last line is gone but keeps the payment kind and the check's
// details. `changeToo` says whether Text1 and Text2 are cleared as well.
void InvoiceTotals::resetForNoLines(bool changeToo) {
    const QString zero = QStringLiteral("0");
    setRebate(zero);
    setRebatePercent(false);
    setTribute(zero);
    setTributePercent(false);
    setText(C::Servicetxt, zero);
    setChecked(C::ServiceChk, false);
    setPaid(zero);
    setText(C::Remtxt, zero);
    setFrame1Enabled(false);
    if (changeToo) {
        setText(C::Text1, zero);
        setText(C::Text2, zero);
    }
    // Emptied before the gross is written, so the chain that this write starts finds no old lines.
    lines_.clear();
    figures_ = DocumentFigures();
    setGross(zero);
    setBuyingTotal(zero);
    // The boxes above recomputed the net from the old gross: an invoice without lines owes nothing.
    setNet(zero);
}

void InvoiceTotals::applyCompanyVat(double rate) {
    // The tick goes first: changing TributeChk through setChecked puts the VAT box back to "0" and
    // would wipe a rate written before it.
    setTributePercent(true);
    setTribute(DoubleText(rate));
}

void InvoiceTotals::toggleBuyingTotal(bool isAdmin) {
    // Without admin rights the result is hidden, even if the total was visible before.
    setFlag(C::TotalBuyinglblVisible, isAdmin && !isOn(C::TotalBuyinglblVisible));
}

void InvoiceTotals::ownerButton2_Click() {
    const bool open = !isOn(C::PaymentFrmVisible);
    setFlag(C::PaymentFrmVisible, open);
    assign(C::ownerButton2, open ? QStringLiteral(">") : QStringLiteral("<"));
}

void InvoiceTotals::ownerButton1_Click() {
    setFlag(C::PaymentFrmVisible, false);
    assign(C::ownerButton2, QStringLiteral("<"));
}

// Takes the figures from the box texts, so what is saved is what is shown, rounding included.
InvoiceTotals::Stored InvoiceTotals::stored() const {
    Stored s;
    s.Amount = amount(C::Totallbl);
    s.Rebate_Chk = isOn(C::RebateChk);
    s.Rebate = amount(C::Rebatetxt);
    s.Tribute_Chk = isOn(C::TributeChk);
    s.Tribute = amount(C::Tributetxt);
    // On a sale this is the VAT amount that totalsChain put into Remtxt.
    s.Rem_Amount = amount(C::Remtxt);
    s.Pure_Amount = amount(C::TotalPricelbl);
    s.Buying_Price = amount(C::TotalBuyinglbl);
    // No kind chosen, held as -1, is saved as 0.
    s.PayKind = std::max(payKind_, 0);
    s.CheckNo = text(C::PPtxt);
    s.Payed = isOn(C::PayedChk);
    s.CheckDue = checkDue_;
    // Records whether prices include tax; the text of Banktxt is not part of the result.
    s.Bank = pricesIncludeTax_;
    return s;
}

}  // namespace tirvex
