// mekanor-xm.exe: the words arrive as UTF-16 (wmain) and go on as UTF-8, the console's
// encoding while the tool runs.

#include <string>
#include <vector>

#include "cli/console_text.h"
#include "cli/tool.h"
#include "cli/utf16_windows.h"

int wmain(int argc, wchar_t** argv) {
    xmcli::useUserLocale();
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) words.push_back(xmcli::utf8FromUtf16(argv[i]));
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return xmcli::runTool(argc, pointers.data());
}
