/*
 * Checks that converting between the kit's line ends, a lone line feed, and the edit control's, a
 * carriage return with a line feed, undoes itself: each pair of texts is converted in both
 * directions.
 */
#include "ui/kit_win32/line_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace mekanor::kit_win32 {
namespace {

struct LineEndCase {
    std::u16string kit;
    std::u16string edit;
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, KitTextAndEditTextAreEachOthers) {
    EXPECT_EQ(editLineEnds(GetParam().kit), GetParam().edit);
    EXPECT_EQ(kitLineEnds(GetParam().edit), GetParam().kit);
}

// In the pair with a return before the line feed, the edit form gains a second return, and the way
// back takes off just one.
INSTANTIATE_TEST_SUITE_P(Texts, LineEnds,
                         ::testing::Values(LineEndCase{u"", u""}, LineEndCase{u"одна строка", u"одна строка"},
                                           LineEndCase{u"a\nb\n", u"a\r\nb\r\n"},
                                           LineEndCase{u"\n\n", u"\r\n\r\n"},
                                           // A carriage return the kit's text holds survives.
                                           LineEndCase{u"a\rb", u"a\rb"}, LineEndCase{u"a\r\nb", u"a\r\r\nb"},
                                           LineEndCase{u"end\r", u"end\r"}));

}  // namespace
}  // namespace mekanor::kit_win32
