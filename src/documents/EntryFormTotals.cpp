/*
 * Carries out the box steps that the entry forms share. Values are written through the virtual
 * setBoxText, so the form's own rules run, while the percent tick and the stored figures only mark
 * the object dirty. Batches nest by a counter, and the outermost one to close sends the signal.
 */
#include "documents/EntryFormTotals.h"

#include <algorithm>

#include "core/Amount.h"
#include "documents/LineMaths.h"

namespace tirvex {

EntryFormTotals::Batch::~Batch() {
    if (--t_.depth_ == 0 && t_.dirty_) {
        // Cleared before the signal, so a slot that opens a Batch of its own does not send it
        // again.
        t_.dirty_ = false;
        emit t_.changed();
    }
}

EntryFormTotals::EntryFormTotals(Boxes boxes, QObject* parent)
    : QObject(parent), boxes_(boxes), texts_(std::size_t(boxes.count), QStringLiteral("0")) {}

void EntryFormTotals::setTributePercent(bool on) {
    if (on == tributePercent_) return;
    Batch batch(*this);
    tributePercent_ = on;
    dirty_ = true;
}

void EntryFormTotals::validatePrice() {
    setBoxText(boxes_.price, FormatAmount(ParseAmount(boxText(boxes_.price))));
}

void EntryFormTotals::stepUp() {
    setBoxText(boxes_.quantity, LineMaths::plainText(LineMaths::leadingNumber(boxText(boxes_.quantity)) + 1));
}

void EntryFormTotals::stepDown() {
    const double n = LineMaths::leadingNumber(boxText(boxes_.quantity));
    if (n <= 0) return;
    setBoxText(boxes_.quantity, LineMaths::plainText(std::max(0.0, n - 1)));
}

void EntryFormTotals::setStoredFigures(const QString& plainTotal, const QString& vat) {
    Batch batch(*this);
    keep(boxes_.plainTotal, plainTotal);
    keep(boxes_.vat, vat);
}

}  // namespace tirvex
