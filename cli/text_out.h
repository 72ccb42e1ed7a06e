#pragma once
// Texts from a module file made safe to print: its bytes are read as Latin-1 (names in XM
// files are 8-bit text) and control characters, which could drive a terminal, are shown as '.'.

#include <string>
#include <string_view>

namespace xmcli {

// UTF-8 text for a terminal or a log.
std::string printableText(std::string_view bytes);

// A JSON string literal, quotes included. Module texts are read as Latin-1; a file name is
// kept as UTF-8 when it is valid UTF-8, else read as Latin-1 too.
std::string jsonText(std::string_view bytes);
std::string jsonFileName(std::string_view bytes);

}  // namespace xmcli
