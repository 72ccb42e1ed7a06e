// One program per user and display: the socket's name, a later start handed over to the first,
// and a socket left behind by a crashed program taken over.

#include "ui/platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace mekanor::testing {
namespace {

using platform::SingleInstance;

// Sets environment variables for one test and puts them back.
class Environment {
  public:
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) {
                qunsetenv(name.constData());
            } else {
                qputenv(name.constData(), value);
            }
        }
    }
    void set(const char* name, const char* value) {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value == nullptr) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

  private:
    std::vector<std::pair<QByteArray, QByteArray>> saved_;
};

TEST(SingleInstance, SocketIsNamedAfterTheUserAndTheDisplay) {
    QTemporaryDir runtime;
    const QString user = QString::number(::getuid());
    struct Case {
        const char* wayland;
        const char* x11;
        QString name;
    };
    const Case cases[] = {
        {nullptr, ":0", QStringLiteral("mekanor-%1-_0").arg(user)},
        {nullptr, "localhost:10.0", QStringLiteral("mekanor-%1-localhost_10.0").arg(user)},
        {"wayland-1", ":0", QStringLiteral("mekanor-%1-wayland-1").arg(user)},
        {nullptr, nullptr, QStringLiteral("mekanor-%1-none").arg(user)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Environment environment;
        environment.set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData());
        environment.set("WAYLAND_DISPLAY", c.wayland);
        environment.set("DISPLAY", c.x11);
        EXPECT_EQ(platform::instanceSocketName(), QDir(runtime.path()).filePath(c.name));
    }
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", nullptr);
    environment.set("DISPLAY", ":0");
    environment.set("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(platform::instanceSocketName(), QStringLiteral("mekanor-%1-_0").arg(user));
}

// A later start, on a thread of its own: it waits for the first program, whose answer comes from
// this thread's event loop.
class LaterStart {
  public:
    explicit LaterStart(const QString& name)
        : thread_(QThread::create(
              [this, name] { handedOver_ = SingleInstance(name).handOverToRunningProgram(); })) {
        thread_->start();
    }
    bool handedOver() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return thread_->isFinished(); }, 30000));
        return handedOver_;
    }

  private:
    std::atomic<bool> handedOver_{false};
    std::unique_ptr<QThread> thread_;
};

TEST(SingleInstance, LaterStartsHandOverToTheFirst) {
    QTemporaryDir runtime;
    const QString name = QDir(runtime.path()).filePath(QStringLiteral("instance"));
    auto first = std::make_unique<SingleInstance>(name);
    ASSERT_FALSE(first->handOverToRunningProgram()) << "the first start must run";
    QSignalSpy asked(first.get(), &SingleInstance::activationRequested);

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        LaterStart later(name);
        EXPECT_TRUE(later.handedOver());
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked.count() == start; }, 30000));
    }

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(name)) << "the socket outlived the program";
    SingleInstance next(name);
    EXPECT_FALSE(next.handOverToRunningProgram()) << "a start after the program ended must run";
}

// The first program claims its socket before it builds its windows: a later start that comes
// meanwhile, while the first runs no event loop yet, waits in the socket's queue and is taken
// once the loop runs.
TEST(SingleInstance, LaterStartDuringTheFirstsStartIsTakenOnceItsLoopRuns) {
    QTemporaryDir runtime;
    const QString name = QDir(runtime.path()).filePath(QStringLiteral("instance"));
    SingleInstance first(name);
    ASSERT_FALSE(first.handOverToRunningProgram());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    LaterStart later(name);
    QThread::msleep(300);  // the first program builds its windows, taking no events
    EXPECT_TRUE(later.handedOver());
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.count() == 1; }, 30000));
}

// What a program killed while it listened leaves: a socket file nobody listens on.
void leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    ASSERT_LT(static_cast<std::size_t>(bytes.size()), sizeof(address.sun_path));
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

TEST(SingleInstance, StaleSocketOfACrashedProgramNeverBlocksAStart) {
    QTemporaryDir runtime;
    const QString name = QDir(runtime.path()).filePath(QStringLiteral("instance"));
    leaveStaleSocket(name);

    SingleInstance first(name);
    EXPECT_FALSE(first.handOverToRunningProgram());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    LaterStart later(name);
    EXPECT_TRUE(later.handedOver()) << "the new program does not listen where the stale socket was";
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.count() == 1; }, 30000));
}

}  // namespace
}  // namespace mekanor::testing
