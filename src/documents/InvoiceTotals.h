#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/Currency.h"
#include "documents/VatRule.h"

namespace tirvex {

// PayKind of a document header: the entry of Paymenttxt.
enum class PayKind : int { Cash = 0, Credit = 1, Electronic = 2 };

class Database;

// The totals controls of a document form, by the objectNames the form gives its widgets.
// Texts: labels and boxes. Ticks: the check boxes. The *Visible / *Enabled entries stand for the
// visibility or enabled state of the control they name. Paymenttxt is the list index (payKind()).
enum class TotalsControl {
    Totallbl,
    TotalBuyinglbl,
    Rebatetxt,
    RebateChk,
    Tributetxt,
    TributeChk,
    Servicetxt,
    ServiceChk,
    TotalPricelbl,
    Digitlbl,
    Paytxt,
    Text1,
    Text2,
    Remtxt,
    Paymenttxt,
    PPtxt,
    PayedChk,
    Numbertxt,
    Banktxt,
    DTCheck,
    ownerButton2,  // caption "<" or ">" of the payment panel's toggle
    PPlblVisible,
    PPtxtVisible,
    PayedChkVisible,
    PaymentFrmVisible,
    Frame1Enabled,
    TotalBuyinglblVisible,  // Label9 goes with it
    Count
};

// What a control's entry holds, and the objectName of the widget it stands for.
enum class TotalsKind { Text, Tick, ListIndex, Date, Caption, Visible, Enabled };
struct TotalsControlInfo {
    const char* objectName;
    TotalsKind kind;
};
TotalsControlInfo InfoOf(TotalsControl control);

// The pay kinds of the list, by index (the PayKind of the header).

// What the totals need of one invoice line: the grid's texts of the line total (column 6), the
// buying value (column 7) and the line VAT (column 10), and whether the product's VAT is added on
// top of its price (Products.ExpChk = 1), in which case the total already holds that VAT and the
// invoice VAT must not fall on it again.
struct TotalsLine {
    QString total;
    QString buying;
    QString vat;
    bool vatOnTop = false;
    // What the line sells for before VAT, from its quantity, price and discount: the sale's own lines
    // carry it, so their figures come from what they are and never from a VAT cell. Without it the
    // value is read from the total (less the VAT cell where the line holds its own).
    std::optional<Currency> value;
};

// Grid column indexes the totals read.
inline constexpr int kGridProductId = 1;
inline constexpr int kGridQuantity = 3;
inline constexpr int kGridPrice = 4;
inline constexpr int kGridDiscount = 5;
inline constexpr int kGridLineTotal = 6;
inline constexpr int kGridLineBuying = 7;
inline constexpr int kGridLineVat = 10;

// The shop's setting whether its prices include VAT; kept in the session (PricesIncludeTax). Never
// set, they exclude it; a setting that is no number keeps the last value.
bool ReadPricesIncludeTax();

// One grid line (the 11 cell texts) as the totals read it.
TotalsLine TotalsLineFromGrid(const QStringList& row, bool vatOnTop);
// The VAT mode of each product on the open document, read from the product once while the document
// is open: the totals follow every added line, and reading it again for each line already there made
// a scan cost more the longer the invoice. The form forgets them when its grid is emptied.
class ProductVatModes {
public:
    bool onTop(Database& db, qint64 productId);
    void forget() { kept_.clear(); }

private:
    QHash<qint64, bool> kept_;
};

// Every grid line, each line's VAT mode read from its product (Products.ExpChk of column 1);
// a product that is gone counts as VAT included.
std::vector<TotalsLine> TotalsLinesFromGrid(Database& db, const QList<QStringList>& rows);
std::vector<TotalsLine> TotalsLinesFromGrid(Database& db, const QList<QStringList>& rows, ProductVatModes& modes);
// The sales grid's lines as they are: each line's value from its quantity, price and discount, and
// its mark as the line holds it (a total above its value holds its own VAT), where the rate the
// lines were priced at (`pricedAtRate`) would show it; else, and for a line of no VAT of its own,
// the product's.
std::vector<TotalsLine> SaleTotalsLinesFromGrid(Database& db, const QList<QStringList>& rows, ProductVatModes& modes,
                                                double pricedAtRate);

// The totals panel of a document form as a plain state object: the texts and ticks of its
// controls, and the handlers that follow a change of one of them.
//
// Writing a control through a setter runs that control's handler at once, exactly as a user's
// change would, and the handlers write the controls that follow; writing the text a control
// already holds runs nothing. Every control whose state changed is recorded: the form takes the
// list with takeChanges() after each call and writes those controls back to its widgets (with
// their signals blocked, and skipping a box that already shows the text, so a caret in the box
// being typed into stays where it is).
//
// The net follows the one computation of every document (ComputeFigures) whichever box was edited
// last: the discount comes off the goods first, the VAT falls once on what is left; the service charge
// (never shown) comes last. Remtxt is the VAT the invoice charges or contains, to the cent, written
// as a plain number; each line's share of it is lineVats().
class InvoiceTotals {
public:
    // Sale: the rule above. Quotation: the same VAT, its lines carrying none of their own (a marked
    // product has it added by the document); the boxes at 0 read "0" after every change; Remtxt is
    // the rest (paid less net) and the pay kind only sets the paid amount.
    enum class NetRule { Sale, Quotation };

    InvoiceTotals();
    explicit InvoiceTotals(NetRule rule) : InvoiceTotals() { rule_ = rule; }
    NetRule netRule() const { return rule_; }

    // --- State ---
    QString text(TotalsControl control) const;
    // Ticks, and the *Visible / *Enabled entries.
    bool isOn(TotalsControl control) const;
    int payKind() const { return payKind_; }  // -1 before the list is filled
    QDate checkDue() const { return checkDue_; }
    bool pricesIncludeTax() const { return pricesIncludeTax_; }
    // The number a control shows, read as typed amounts are read.
    double amount(TotalsControl control) const;

    // The controls changed since the last call, in the order they first changed; clears the list.
    std::vector<TotalsControl> takeChanges();
    bool hasChanges() const { return !changed_.empty(); }

    // --- Writes: each runs the control's handler ---
    void setText(TotalsControl control, const QString& text);
    void setChecked(TotalsControl control, bool on);
    void setPayKind(int index);

    // Named shortcuts of the writes above.
    void setGross(const QString& text) { setText(TotalsControl::Totallbl, text); }
    void setBuyingTotal(const QString& text) { setText(TotalsControl::TotalBuyinglbl, text); }
    void setRebate(const QString& text) { setText(TotalsControl::Rebatetxt, text); }
    void setRebatePercent(bool on) { setChecked(TotalsControl::RebateChk, on); }
    void setTribute(const QString& text) { setText(TotalsControl::Tributetxt, text); }
    void setTributePercent(bool on) { setChecked(TotalsControl::TributeChk, on); }
    void setPaid(const QString& text) { setText(TotalsControl::Paytxt, text); }
    void setNet(const QString& text) { setText(TotalsControl::TotalPricelbl, text); }

    // Leaving the paid box: rewritten as an amount ("1500" becomes "1,500.00").
    void leavePaid();

    // Plain state, no handler.
    void setPricesIncludeTax(bool on) { pricesIncludeTax_ = on; }
    void setCheckDue(const QDate& date);
    void setFrame1Enabled(bool on) { setFlag(TotalsControl::Frame1Enabled, on); }

    // --- Lines ---
    // The gross and buying sums over the lines, written to Totallbl and TotalBuyinglbl (the
    // totals follow). Also keeps what the VAT needs to know of the lines.
    void setLines(const std::vector<TotalsLine>& lines);
    // Keeps what the VAT needs to know of the lines without writing the sums: for a caller that
    // writes the stored gross itself (an opened invoice, an import). Call it before that write.
    void setLineTaxes(const std::vector<TotalsLine>& lines);

    // --- Resets and openings ---
    // The totals part of the form reset of a new invoice, in its order.
    void resetForNewInvoice();
    // The invoice has no line left: the removal of the last line (changeToo: Text1 and Text2
    // are zeroed as well) or the restore of an empty draft (changeToo false).
    void resetForNoLines(bool changeToo);
    // A new invoice starts with the company's VAT rate as a percentage.
    void applyCompanyVat(double rate);

    // --- Buttons and keys ---
    // F7: an administrator shows or hides the buying total; anyone else only hides it.
    void toggleBuyingTotal(bool isAdmin);
    void hideBuyingTotal() { setFlag(TotalsControl::TotalBuyinglblVisible, false); }
    // The payment panel's toggle ("<" / ">") and its close button ("^").
    void ownerButton2_Click();
    void ownerButton1_Click();

    // --- What the save stores ---
    struct Stored {
        double Amount = 0;
        bool Rebate_Chk = false;
        double Rebate = 0;
        bool Tribute_Chk = false;
        double Tribute = 0;
        double Rem_Amount = 0;
        double Pure_Amount = 0;
        double Buying_Price = 0;
        int PayKind = 0;
        QString CheckNo;  // the credit days
        bool Payed = false;
        QDate CheckDue;
        bool Bank = false;  // prices include VAT
    };
    Stored stored() const;
    // Each line's share of the VAT in Remtxt, in the order of the lines last given; they add up to it.
    // None while the figures shown are a stored document's own (keepStoredFigures), which its lines'
    // stored VATs go with.
    std::vector<Currency> lineVats() const;
    // The document's figures as the rule computed them last: its VAT charged or contained among them
    // (a quotation's, which no box shows).
    const DocumentFigures& figures() const { return figures_; }
    // Each line's figures as the rule computed them last (its total, its own VAT, its share of the
    // discount and of the VAT), in the order of the lines last given; none while a stored
    // document's own figures are shown.
    std::vector<LineFigure> lineFigures() const {
        return storedShown_ ? std::vector<LineFigure>() : figures_.lines;
    }
    // The figures now shown are a stored document's: kept, lines' VATs too, until the next change runs
    // the rule again.
    void keepStoredFigures() { storedShown_ = true; }
    bool showsStoredFigures() const { return storedShown_; }

private:
    static constexpr int kCount = int(TotalsControl::Count);

    bool assign(TotalsControl control, const QString& text);
    void setFlag(TotalsControl control, bool on);
    void markChanged(TotalsControl control);
    void runHandler(TotalsControl control);

    // The handlers.
    void totalsChain(bool serviceChanged);
    void netChanged();
    void paidChanged();
    void text1Changed();
    void payKindClicked();

    std::array<QString, kCount> texts_;
    std::array<bool, kCount> flags_{};
    int payKind_ = -1;
    QDate checkDue_;
    bool pricesIncludeTax_ = false;
    NetRule rule_ = NetRule::Sale;
    std::vector<FigureLine> figureLines() const;
    DocumentFigures figuresNow() const;

    // The lines as the VAT needs them, and what the rule charged on them last.
    std::vector<TotalsLine> lines_;
    DocumentFigures figures_;
    bool storedShown_ = false;
    std::vector<TotalsControl> changed_;
};

}  // namespace tirvex
