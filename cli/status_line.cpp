/*
 * Draws one line on standard error over and over, fitted to the terminal by columns rather than
 * bytes. Text is split into decoded characters with their widths, and both cutting functions work
 * on these, so a multibyte character is never split by them. The drawing calls return early when
 * the line is hidden, and the width used is the one read last, so a caller must read it again
 * after a resize.
 */
#include "cli/status_line.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cli/console.h"
#include "cli/console_text.h"

namespace xmcli {
namespace {

constexpr std::size_t kDefaultColumns = 80;
constexpr std::string_view kCut = "...";
// The shortest end of a file name worth showing after "...".
constexpr std::size_t kShortestNameEnd = 8;

// The characters of `text` with the columns each takes: undecodable bytes (never in texts
// made by displayText) count one column, as do characters whose width the locale does not know.
struct Character {
    std::size_t offset;
    std::size_t length;
    std::size_t columns;
};

std::vector<Character> characters(std::string_view text) {
    std::vector<Character> result;
    ConsoleDecoder decoder;
    std::size_t at = 0;
    while (at < text.size()) {
        const ConsoleDecoder::Character next = decoder.next(text, at);
        // Moves at least one byte on, or the loop would never end on bytes that do not decode.
        const std::size_t length = next.length == 0 ? 1 : next.length;
        int columns = 1;
        if (next.length != 0 && next.code != 0) {
            columns = consoleColumns(next.code);
            // A negative width would turn into a huge count in the unsigned cast below.
            if (columns < 0) columns = 1;
        }
        result.push_back({at, length, static_cast<std::size_t>(columns)});
        at += length;
    }
    return result;
}

}  // namespace

std::size_t displayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (const Character& c : characters(text)) columns += c.columns;
    return columns;
}

// Stops at the first character that does not fit, though a zero-width one after a full line is
// still kept.
std::string keepBeginning(std::string_view text, std::size_t columns) {
    std::size_t used = 0, end = 0;
    for (const Character& c : characters(text)) {
        if (used + c.columns > columns) break;
        used += c.columns;
        end = c.offset + c.length;
    }
    return std::string(text.substr(0, end));
}

// With 10 columns, "longfilename.xm" becomes "...name.xm": three columns for the dots and seven
// for the end. Below three columns not even the dots fit, so the result is empty.
std::string keepEnd(std::string_view text, std::size_t columns) {
    if (displayWidth(text) <= columns) return std::string(text);
    if (columns < kCut.size()) return "";
    const std::vector<Character> all = characters(text);
    std::size_t used = kCut.size(), start = text.size();
    for (auto c = all.rbegin(); c != all.rend(); ++c) {
        if (used + c->columns > columns) break;
        used += c->columns;
        start = c->offset;
    }
    return std::string(kCut) + std::string(text.substr(start));
}

StatusLine::StatusLine(bool quiet) : shown_(!quiet && standardErrorIsTerminal()) {
    readWidth();
}

void StatusLine::readWidth() {
    columns_ = terminalColumns().value_or(kDefaultColumns);
}

void StatusLine::show(std::string_view name, std::string_view rest) {
    if (!shown_) return;
    // The last column stays free: a character there makes some terminals wrap.
    const std::size_t room = columns_ > 1 ? columns_ - 1 : 1;
    const std::size_t restWidth = displayWidth(rest);
    std::string line;
    // On 80 columns the room is 79, so a name too long to fit whole is shortened only while the
    // rest takes at most 79 - 3 - 8 = 68 columns; beyond that the name is dropped.
    if (displayWidth(name) + restWidth <= room) {
        line = std::string(name) + std::string(rest);
    } else if (!name.empty() && restWidth + kCut.size() + kShortestNameEnd <= room) {
        line = keepEnd(name, room - restWidth) + std::string(rest);
    } else {
        // Leading spaces only set the rest apart from the name, which is gone here.
        std::string_view shown = rest;
        while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
        line = keepBeginning(shown, room);
    }
    std::fputs(("\r" + line + statusLineTail(displayWidth(line), room)).c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void StatusLine::draw(const char* format, ...) {
    if (!shown_) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 511 bytes and still ends in a null.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    show("", text);
}

// Clearing the flag makes a second call print nothing until the line is drawn again.
void StatusLine::end() {
    if (drawn_) std::fputs("\n", stderr);
    drawn_ = false;
}

}  // namespace xmcli
