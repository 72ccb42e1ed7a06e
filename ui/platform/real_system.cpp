// Leaving the process and opening web addresses.

#include "ui/platform/real_seams.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>

namespace mekanor::platform {
namespace {

class ImmediateExit final : public ProcessExit {
  public:
    [[noreturn]] void exitNow(int code) override { std::_Exit(code); }
};

class DesktopLinks final : public LinkOpener {
  public:
    // openUrl starts the browser and returns; its result is of no interest.
    void open(const QUrl& address) override { static_cast<void>(QDesktopServices::openUrl(address)); }
};

}  // namespace

ProcessExit& realProcessExit() {
    static ImmediateExit exit;
    return exit;
}

LinkOpener& realLinkOpener() {
    static DesktopLinks links;
    return links;
}

}  // namespace mekanor::platform
