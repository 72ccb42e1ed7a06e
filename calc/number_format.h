#pragma once
// The calculator's one number format: general format, at most 15 significant digits,
// no thousands separator, trailing zeros dropped, the locale's decimal separator.

#include <optional>
#include <string>
#include <string_view>

namespace mekanor::calc {

// Fixed notation for 1E-4 <= |value| < 1E15 (after rounding), else "1,5E20" / "1E-7",
// which parseLocaleNumber reads back. Non-finite values give "INF", "-INF", "NAN".
std::u16string formatNumber(long double value, std::u16string_view decimalSeparator);

// Optional sign, digits, at most one decimal separator (this one only), digits, optional
// exponent ("E"/"e", optional sign, digits); nothing else. No digits, an overflow or any
// stray character gives nullopt. The text is not trimmed here.
std::optional<double> parseLocaleNumber(std::u16string_view text, std::u16string_view decimalSeparator);

}  // namespace mekanor::calc
