#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/Amount.h"

namespace tirvex {

// Fixed-point money: whole ten-thousandths in 64 bits, so sums of balances never drift.
//
// An amount beyond the 64-bit range never wraps: converting one, or a sum or difference that
// leaves the range, gives the out-of-range value, which stays out of range through further sums
// and shows as OutOfRangeText. Its bit pattern is the lowest 64-bit number, so every valid
// amount can be negated.
class Currency {
public:
    constexpr Currency() = default;
    // A non-finite value counts as nothing, as before; a finite one beyond the range is out of range.
    static Currency fromDouble(double value) {
        if (!std::isfinite(value)) return Currency();
        if (!InCurrencyRange(value)) return outOfRange();
        return fromUnits(std::llround(value * kScale));  // halves away from zero
    }
    // A typed or shown amount read as ParseAmount reads it; out of range (never 0) when the text
    // holds no finite number in the range ("NaN", "inf", "1e309"), so that a save refuses it.
    static Currency fromAmountText(const QString& text) {
        const std::optional<double> value = ParseCurrencyAmount(text);
        return value ? fromDouble(*value) : outOfRange();
    }
    static constexpr Currency fromUnits(std::int64_t units) {
        Currency c;
        c.units_ = units;
        return c;
    }
    static constexpr Currency outOfRange() { return fromUnits(kOutOfRangeUnits); }

    constexpr bool isValid() const { return units_ != kOutOfRangeUnits; }
    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return isValid() ? double(units_) / kScale : std::numeric_limits<double>::quiet_NaN(); }
    QString toString() const { return isValid() ? FormatAmount(toPlainText()) : OutOfRangeText(); }
    // Exact decimal text ("-1234.5678") without grouping.
    QString toPlainText() const {
        if (!isValid()) return OutOfRangeText();
        const bool negative = units_ < 0;
        const std::uint64_t magnitude = negative ? std::uint64_t(-units_) : std::uint64_t(units_);
        QString text = QString::number(magnitude / kScale) + u'.' +
                       QString::number(magnitude % kScale).rightJustified(4, u'0');
        return negative ? u'-' + text : text;
    }

    constexpr Currency& operator+=(Currency o) {
        std::int64_t sum = 0;
        if (!isValid() || !o.isValid() || __builtin_add_overflow(units_, o.units_, &sum)) sum = kOutOfRangeUnits;
        units_ = sum;
        return *this;
    }
    constexpr Currency& operator-=(Currency o) {
        std::int64_t difference = 0;
        if (!isValid() || !o.isValid() || __builtin_sub_overflow(units_, o.units_, &difference))
            difference = kOutOfRangeUnits;
        units_ = difference;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr Currency operator-(Currency a) { return a.isValid() ? fromUnits(-a.units_) : a; }
    friend constexpr auto operator<=>(Currency, Currency) = default;

    static constexpr std::int64_t kScale = 10000;
    static constexpr std::int64_t kOutOfRangeUnits = std::numeric_limits<std::int64_t>::min();

private:
    std::int64_t units_ = 0;
};

}  // namespace tirvex
