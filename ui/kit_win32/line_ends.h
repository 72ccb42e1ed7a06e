#pragma once
// A multi-line EDIT control ends its lines with "\r\n"; the kit's texts end them with "\n".

#include <string>
#include <string_view>

namespace mekanor::kit_win32 {

// Each "\n" of `text` as "\r\n". A "\r" already there stays, so that reading the result back
// with kitLineEnds gives `text` again.
std::u16string editLineEnds(std::u16string_view text);

// Each "\r\n" of `text` as "\n".
std::u16string kitLineEnds(std::u16string_view text);

}  // namespace mekanor::kit_win32
