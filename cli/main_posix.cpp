// mekanor-xm on POSIX systems: the words arrive as the locale encodes them.

#include "cli/console_text.h"
#include "cli/tool.h"

int main(int argc, char** argv) {
    xmcli::useUserLocale();
    return xmcli::runTool(argc, argv);
}
