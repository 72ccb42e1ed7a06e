// Reading numbers back from the bonus base in the locale's format.
#include "calc/number_format.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace mekanor::calc {

namespace {

// The pieces of a number text; the views hold ASCII digits only.
struct NumberParts {
    bool negative = false;
    QStringView integerDigits;
    QStringView fractionDigits;
    long long exponent = 0;  // saturated far beyond any double's range
};

constexpr long long kExponentLimit = 1'000'000'000;

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QStringView takeDigits(QStringView text, qsizetype& pos) {
    const qsizetype start = pos;
    while (pos < text.size() && isAsciiDigit(text[pos])) {
        ++pos;
    }
    return text.sliced(start, pos - start);
}

bool takeSign(QStringView text, qsizetype& pos) {
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        return text[pos++] == u'-';
    }
    return false;
}

bool takeExponent(QStringView text, qsizetype& pos, long long& exponent) {
    if (pos >= text.size() || (text[pos] != u'E' && text[pos] != u'e')) {
        return true;  // no exponent part
    }
    ++pos;
    const bool negative = takeSign(text, pos);
    const QStringView digits = takeDigits(text, pos);
    for (QChar digit : digits) {
        exponent = std::min(exponent * 10 + (digit.unicode() - u'0'), kExponentLimit);
    }
    exponent = negative ? -exponent : exponent;
    return !digits.isEmpty();
}

// sign, digits, [separator digits], [E sign digits], and nothing else; some digit required.
std::optional<NumberParts> scanNumber(QStringView text, const QString& separator) {
    NumberParts parts;
    qsizetype pos = 0;
    parts.negative = takeSign(text, pos);
    parts.integerDigits = takeDigits(text, pos);
    if (!separator.isEmpty() && text.sliced(pos).startsWith(separator)) {
        pos += separator.size();
        parts.fractionDigits = takeDigits(text, pos);
    }
    if (parts.integerDigits.isEmpty() && parts.fractionDigits.isEmpty()) {
        return std::nullopt;
    }
    if (!takeExponent(text, pos, parts.exponent) || pos != text.size()) {
        return std::nullopt;
    }
    return parts;
}

QStringView withoutLeadingZeros(QStringView digits) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0') {
        ++first;
    }
    return digits.sliced(first);
}

// Up to 15 significant digits and a power of ten within 10^22 are exact doubles, so one
// multiplication or division rounds correctly: no general conversion needed for the usual
// "19" or "9,9".
constexpr int kExactDigits = 15;
constexpr int kExactPowers = 23;
constexpr std::array<double, kExactPowers> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

std::optional<double> exactShortValue(const NumberParts& parts) {
    const QStringView integerDigits = withoutLeadingZeros(parts.integerDigits);
    const QStringView significant =
        integerDigits.isEmpty() ? withoutLeadingZeros(parts.fractionDigits) : integerDigits;
    const qsizetype digitCount =
        significant.size() + (integerDigits.isEmpty() ? 0 : parts.fractionDigits.size());
    const long long power = parts.exponent - parts.fractionDigits.size();
    if (digitCount > kExactDigits || power >= kExactPowers || power <= -kExactPowers) {
        return std::nullopt;
    }
    std::uint64_t mantissa = 0;
    for (QStringView digits : {parts.integerDigits, parts.fractionDigits}) {
        for (QChar digit : digits) {
            mantissa = mantissa * 10 + (digit.unicode() - u'0');
        }
    }
    const auto magnitude = static_cast<double>(mantissa);
    const double value = power < 0 ? magnitude / kPowersOfTen[static_cast<std::size_t>(-power)]
                                   : magnitude * kPowersOfTen[static_cast<std::size_t>(power)];
    return parts.negative ? -value : value;
}

// Decimal exponent of the first non-zero digit (0 when every digit is zero).
long long leadingExponent(const NumberParts& parts) {
    const QStringView integerDigits = withoutLeadingZeros(parts.integerDigits);
    if (!integerDigits.isEmpty()) {
        return integerDigits.size() - 1 + parts.exponent;
    }
    const QStringView fraction = withoutLeadingZeros(parts.fractionDigits);
    if (fraction.isEmpty()) {
        return 0;
    }
    return -(parts.fractionDigits.size() - fraction.size()) - 1 + parts.exponent;
}

std::optional<double> generalValue(const NumberParts& parts) {
    std::string text = parts.negative ? "-0" : "0";
    text += parts.integerDigits.toLatin1().toStdString();
    text += '.';
    text += parts.fractionDigits.toLatin1().toStdString();
    text += 'e' + std::to_string(parts.exponent);
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error == std::errc() && end == last) {
        return value;
    }
    // Out of range: an underflow reads as zero, an overflow does not convert.
    if (error == std::errc::result_out_of_range && leadingExponent(parts) < 0) {
        return parts.negative ? -0.0 : 0.0;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> parseLocaleNumber(QStringView text, const QString& decimalSeparator) {
    const std::optional<NumberParts> parts = scanNumber(text, decimalSeparator);
    if (!parts) {
        return std::nullopt;
    }
    if (const std::optional<double> exact = exactShortValue(*parts)) {
        return exact;
    }
    return generalValue(*parts);
}

}  // namespace mekanor::calc
