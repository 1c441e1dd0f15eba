#pragma once

// The future profit estimate: simple interest on an amount over whole years, and the yearly rate
// the shop's own books of the last twelve months propose.

#include <QDate>
#include <QString>
#include <optional>

namespace tirvex {

// (revenue − expenses) / expenses × 100 over the year up to `today`, both days included; 0 with no
// expenses or a loss. Throws DbError.
double ProposedReturnRate(const QDate& today);
// The rate as the box shows it: a plain number of up to 15 significant digits.
QString RateText(double rate);

// Whole years from the typed number, a half going to the even neighbour; nothing beyond 32767.
std::optional<int> WholeYears(double years);

// FV = I × (1 + R / 100 × T).
double FutureValue(double amount, double ratePercent, int years);

// What the boxes accept as typed or pasted: digits (Arabic-Indic ones read as digits) and ".".
QString KeepTypedDigits(const QString& text);

}  // namespace tirvex
