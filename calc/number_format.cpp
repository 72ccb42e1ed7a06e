#include "calc/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace mekanor::calc {

namespace {

constexpr int kSignificantDigits = 15;
// Fixed notation covers decimal exponents -4 <= e <= 14 (0,0001 .. 999999999999999).
constexpr int kLowestFixedExponent = -4;
constexpr int kHighestFixedExponent = kSignificantDigits - 1;

// The value rounded to 15 significant digits: its digits without trailing zeros and the
// decimal exponent of the first one (value = d.ddd x 10^exponent).
struct RoundedDigits {
    std::string digits;
    int exponent = 0;
};

RoundedDigits roundToSignificant(long double magnitude) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
    RoundedDigits rounded;
    const char* p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            rounded.digits.push_back(*p);
        }
    }
    rounded.exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (rounded.digits.size() > 1 && rounded.digits.back() == '0') {
        rounded.digits.pop_back();
    }
    return rounded;
}

QString fixedText(const RoundedDigits& r, const QString& separator) {
    const auto digits = QString::fromLatin1(r.digits);
    if (r.exponent < 0) {
        return QStringLiteral("0") + separator + QString(-r.exponent - 1, u'0') + digits;
    }
    const qsizetype integerDigits = r.exponent + 1;
    if (digits.size() <= integerDigits) {
        return digits + QString(integerDigits - digits.size(), u'0');
    }
    return digits.left(integerDigits) + separator + digits.mid(integerDigits);
}

QString exponentText(const RoundedDigits& r, const QString& separator) {
    const auto digits = QString::fromLatin1(r.digits);
    QString text = digits.left(1);
    if (digits.size() > 1) {
        text += separator + digits.mid(1);
    }
    return text + u'E' + QString::number(r.exponent);
}

QString nonFiniteText(long double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

QString formatNumber(long double value, const QString& decimalSeparator) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    if (value == 0) {
        return QStringLiteral("0");
    }
    const RoundedDigits rounded = roundToSignificant(std::fabs(value));
    const bool fixed = rounded.exponent >= kLowestFixedExponent && rounded.exponent <= kHighestFixedExponent;
    const QString text =
        fixed ? fixedText(rounded, decimalSeparator) : exponentText(rounded, decimalSeparator);
    return value < 0 ? u'-' + text : text;
}

}  // namespace mekanor::calc
