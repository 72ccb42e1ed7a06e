#include "calc/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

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
  const bool fixed =
      rounded.exponent >= kLowestFixedExponent && rounded.exponent <= kHighestFixedExponent;
  const QString text =
      fixed ? fixedText(rounded, decimalSeparator) : exponentText(rounded, decimalSeparator);
  return value < 0 ? u'-' + text : text;
}

namespace {

// A locale number rewritten in the C form that std::from_chars reads, plus what is needed to
// tell an overflow from an underflow.
struct CNumber {
  std::string text;
  bool negative = false;
  long long leadingExponent = 0;  // decimal exponent of the first non-zero digit, saturated
  bool hasNonZeroDigit = false;
};

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Copies a run of ASCII digits from `text` at `pos`; returns how many.
qsizetype copyDigits(QStringView text, qsizetype& pos, std::string& out) {
  const qsizetype start = pos;
  while (pos < text.size() && isAsciiDigit(text[pos])) {
    out.push_back(static_cast<char>(text[pos].unicode()));
    ++pos;
  }
  return pos - start;
}

bool readSign(QStringView text, qsizetype& pos, bool& negative) {
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
    return true;
  }
  return false;
}

// Exponent digits, saturated far beyond any double's range.
long long exponentValue(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    value = std::min<long long>(value * 10 + (c - '0'), 1'000'000'000);
  }
  return value;
}

long long firstDigitExponent(std::string_view integerPart, std::string_view fraction,
                             bool& hasNonZero) {
  const auto nonZero = [](char c) { return c != '0'; };
  const auto inInteger = std::find_if(integerPart.begin(), integerPart.end(), nonZero);
  hasNonZero = true;
  if (inInteger != integerPart.end()) {
    return integerPart.end() - inInteger - 1;
  }
  const auto inFraction = std::find_if(fraction.begin(), fraction.end(), nonZero);
  if (inFraction != fraction.end()) {
    return -(inFraction - fraction.begin()) - 1;
  }
  hasNonZero = false;
  return 0;
}

std::optional<CNumber> toCNumber(QStringView text, const QString& separator) {
  CNumber number;
  qsizetype pos = 0;
  readSign(text, pos, number.negative);
  if (number.negative) {
    number.text.push_back('-');
  }
  std::string integerPart;
  std::string fraction;
  copyDigits(text, pos, integerPart);
  if (!separator.isEmpty() && text.mid(pos).startsWith(separator)) {
    pos += separator.size();
    copyDigits(text, pos, fraction);
  }
  if (integerPart.empty() && fraction.empty()) {
    return std::nullopt;
  }
  number.text += (integerPart.empty() ? std::string("0") : integerPart) + '.' + fraction + "0";
  long long exponent = 0;
  if (pos < text.size() && (text[pos] == u'E' || text[pos] == u'e')) {
    ++pos;
    bool negativeExponent = false;
    readSign(text, pos, negativeExponent);
    std::string exponentDigits;
    if (copyDigits(text, pos, exponentDigits) == 0) {
      return std::nullopt;
    }
    exponent = exponentValue(exponentDigits) * (negativeExponent ? -1 : 1);
    number.text += 'e' + std::to_string(exponent);
  }
  if (pos != text.size()) {
    return std::nullopt;
  }
  number.leadingExponent =
      firstDigitExponent(integerPart, fraction, number.hasNonZeroDigit) + exponent;
  return number;
}

}  // namespace

std::optional<double> parseLocaleNumber(QStringView text, const QString& decimalSeparator) {
  const std::optional<CNumber> number = toCNumber(text, decimalSeparator);
  if (!number) {
    return std::nullopt;
  }
  double value = 0;
  const char* first = number->text.data();
  const char* last = first + number->text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc() && end == last) {
    return value;
  }
  // Out of range: an underflow reads as zero, an overflow does not convert.
  if (error == std::errc::result_out_of_range && number->leadingExponent < 0) {
    return number->negative ? -0.0 : 0.0;
  }
  return std::nullopt;
}

}  // namespace mekanor::calc
