#pragma once

#include <QString>
#include <cmath>
#include <cstdint>

#include "core/Amount.h"

namespace tirvex {

// Fixed-point money: whole ten-thousandths in 64 bits, so sums of balances never drift.
class Currency {
public:
    constexpr Currency() = default;
    static Currency fromDouble(double value) {
        if (!std::isfinite(value)) return Currency();
        return fromUnits(std::llround(value * kScale));  // halves away from zero
    }
    static constexpr Currency fromUnits(std::int64_t units) {
        Currency c;
        c.units_ = units;
        return c;
    }

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    QString toString() const { return FormatAmount(toPlainText()); }
    // Exact decimal text ("-1234.5678") without grouping.
    QString toPlainText() const {
        const bool negative = units_ < 0;
        const std::uint64_t magnitude = negative ? std::uint64_t(-(units_ + 1)) + 1 : std::uint64_t(units_);
        QString text = QString::number(magnitude / kScale) + u'.' +
                       QString::number(magnitude % kScale).rightJustified(4, u'0');
        return negative ? u'-' + text : text;
    }

    constexpr Currency& operator+=(Currency o) { units_ += o.units_; return *this; }
    constexpr Currency& operator-=(Currency o) { units_ -= o.units_; return *this; }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr Currency operator-(Currency a) { return fromUnits(-a.units_); }
    friend constexpr auto operator<=>(Currency, Currency) = default;

    static constexpr std::int64_t kScale = 10000;

private:
    std::int64_t units_ = 0;
};

}  // namespace tirvex
