// The real link opener hands the address to the desktop's URL handler (the tests' own handler
// for https stands in for the browser).

#include "ui/platform/real_services.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

namespace mekanor::testing {
namespace {

class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QStringList opened;

  public slots:
    void openUrl(const QUrl& address) { opened << address.toString(); }
};

TEST(RealLinkOpener, HandsTheAddressToTheDesktop) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "openUrl");
    platform::realLinkOpener().open("https://forum.vornhold.net/vornhold/ru/");
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(recorder.opened, QStringList({QStringLiteral("https://forum.vornhold.net/vornhold/ru/")}));
}

}  // namespace
}  // namespace mekanor::testing

#include "real_links_test.moc"
