// Leaving the process and opening web addresses.

#include "ui/platform/real_services.h"

#include <QDesktopServices>
#include <QString>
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
    void open(std::string_view address) override {
        const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
        static_cast<void>(QDesktopServices::openUrl(url));
    }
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
