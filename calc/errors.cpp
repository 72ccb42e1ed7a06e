/*
 * Builds error texts from fixed words and the offending text or path; CalcError keeps each in
 * UTF-16 and passes a UTF-8 copy to runtime_error.
 */
#include "calc/errors.h"

#include "calc/utf_text.h"

namespace mekanor::calc {

namespace {

std::u16string joined(std::initializer_list<std::u16string_view> pieces) {
    std::u16string text;
    for (const std::u16string_view piece : pieces) {
        text += piece;
    }
    return text;
}

}  // namespace

// The base is initialised first, so toUtf8 reads the message before it is moved from.
CalcError::CalcError(std::u16string message)
    : std::runtime_error(toUtf8(message)), message_(std::move(message)) {}

ConversionError::ConversionError(std::u16string_view text)
    : CalcError(joined({u"'", text, u"' is not a valid integer value"})), text_(text) {}

FileCreateError::FileCreateError(std::u16string_view path, std::u16string_view reason)
    : CalcError(joined({u"Cannot create file \"", path, u"\". ", reason})), path_(path) {}

}  // namespace mekanor::calc
