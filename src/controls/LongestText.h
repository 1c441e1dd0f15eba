#pragma once

#include <QString>
#include <QStringList>

#include "core/Currency.h"

class QLabel;
class QWidget;

namespace tirvex {

// The largest amount a window shows: every amount label holds it whole.
inline constexpr Currency kLargestAmount = Currency::fromUnits(99999999900);
inline const QString kLargestAmountText = QStringLiteral("9,999,999.99");
// The largest total a window shows (lines at the largest price add up past the largest amount):
// every total label holds it whole.
inline const QString kLargestTotalText = QStringLiteral("99,999,999.99");

// A label whose text the program sets while it runs (a count, a total, a status line) holds the
// longest text it can take: it keeps its designed box where that text fits and grows just enough
// where it does not, from the side its text is aligned to, so the text stays where it was drawn.
// Call it once the label has its place; the label keeps the text as its declared longest.
void holdLongestText(QLabel* label, const QString& longest);
// The same for a label that shows one of several texts: the widest of them in the label's font.
void holdLongestText(QLabel* label, const QStringList& texts);

// The longest text a label declared; empty when it declared none.
QString declaredLongestText(const QWidget* label);

}  // namespace tirvex
