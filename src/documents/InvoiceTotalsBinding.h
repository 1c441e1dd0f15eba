#pragma once

#include <QObject>
#include <QPointer>
#include <array>

#include "documents/InvoiceTotals.h"

class QWidget;

namespace tirvex {

// Ties a form's totals widgets, found by their objectNames among the form's children, to an
// InvoiceTotals: a change in a box, tick, list or date goes to the totals' setter, and whatever the
// handlers changed is written back to the widgets with their signals blocked. Widgets the form does
// not have are skipped. Label9 (the caption of the buying total) is shown and hidden with it.
// Leaving the paid box (Enter, or the focus moving on within the form) shows it as an amount; a
// message box or a popup taking the focus does not count as leaving it.
//
// The form writes the totals from code through the object (totals().setGross(...)) and then calls
// sync(); a box written directly (setText) reaches the object through its own change signal.
class InvoiceTotalsBinding : public QObject {
public:
    InvoiceTotalsBinding(QWidget* form, InvoiceTotals& totals);

    InvoiceTotals& totals() { return totals_; }
    // Writes back the controls changed since the last sync.
    void sync();
    // Writes every control, for the first showing.
    void syncAll();

    // On: an amount the currency cannot hold, typed into a box, is refused where it is typed and
    // the box keeps what it held.
    bool refuseOutOfRange = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write(TotalsControl control);
    QWidget* widget(TotalsControl control) const { return widgets_[std::size_t(control)]; }

    QPointer<QWidget> form_;
    // Found once: the form's widgets stay for its life, and a write is on the path of every scan.
    std::array<QPointer<QWidget>, std::size_t(TotalsControl::Count)> widgets_;
    QPointer<QWidget> buyingCaption_;  // Label9
    QPointer<QWidget> paidBox_;
    InvoiceTotals& totals_;
    bool writing_ = false;
};

}  // namespace tirvex
