// One running program per user and display on Linux: a Unix-domain stream socket. Plain socket
// calls rather than the toolkit's network library, whose loading alone (it brings Kerberos, the
// proxy library and their kin) costs every start more than the whole service.

#include "ui/platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <optional>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace mekanor::platform {
namespace {

// How long a start waits for the running program to answer; a busy desktop only makes it slower.
constexpr int kAnswerMs = 5000;
// Starts that may wait to be taken while the running program is busy.
constexpr int kWaitingStarts = 8;

// The display the program shows on: Wayland's when the session has one, else X's (":0").
QString displayName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = QStringLiteral("none");
    // A file name: ":0.0" or "host:10" keep their letters and digits, the rest becomes "_".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return display.replace(unsafe, QStringLiteral("_"));
}

// Where the socket of `name` is: a bare name lies in the temporary folder.
QByteArray socketPath(const QString& name) {
    const QString path = name.startsWith(QLatin1Char('/')) ? name : QDir(QDir::tempPath()).filePath(name);
    return QFile::encodeName(path);
}

// The address of the socket at `path`; none when the path is too long for one.
std::optional<sockaddr_un> socketAddress(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::copy(path.begin(), path.end(), address.sun_path);
    return address;
}

const sockaddr* asSocketAddress(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// A socket's descriptor, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int release() { return std::exchange(fd_, -1); }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

Descriptor newStreamSocket(int flags) {
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
}

// Waits until the other end closes the connection `fd`, at most kAnswerMs.
void waitForClose(int fd) {
    pollfd answer{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&answer, 1, kAnswerMs);
    } while (ready < 0 && errno == EINTR);
}

}  // namespace

QString instanceSocketName() {
    QString name = QStringLiteral("mekanor-%1-%2").arg(QString::number(::getuid()), displayName());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without a runtime folder the socket goes to the temporary folder under the bare name; the
    // user's id in the name keeps users apart there.
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) return name;
    return QDir(runtime).filePath(name);
}

SingleInstance::SingleInstance(QString socketName, QObject* parent)
    : QObject(parent), socketName_(std::move(socketName)) {}

SingleInstance::~SingleInstance() {
    if (listening_ < 0) return;
    ::close(listening_);
    ::unlink(socketPath(socketName_).constData());
}

bool SingleInstance::handOverToRunningProgram() {
    if (tellRunningProgram()) return true;
    if (listen() != ListenResult::NameTaken) return false;
    // Another start may have begun listening in the meantime; else the socket is stale.
    if (tellRunningProgram()) return true;
    ::unlink(socketPath(socketName_).constData());
    listen();
    return false;
}

// A connection is the whole request; the running program closes it once it has taken it.
bool SingleInstance::tellRunningProgram() const {
    const std::optional<sockaddr_un> address = socketAddress(socketPath(socketName_));
    if (!address) return false;
    const Descriptor caller = newStreamSocket(0);
    if (!caller.valid()) return false;
    // A running program too busy to take more callers keeps the connect waiting; not for ever.
    const timeval patience{kAnswerMs / 1000, 0};
    ::setsockopt(caller.get(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
    int connected = 0;
    do {
        connected = ::connect(caller.get(), asSocketAddress(*address), sizeof(*address));
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) return false;
    waitForClose(caller.get());
    return true;
}

// Takes the name and listens there: only this user may connect. A name that another socket
// file holds is not taken.
SingleInstance::ListenResult SingleInstance::listen() {
    const QByteArray path = socketPath(socketName_);
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address) return ListenResult::Failed;
    Descriptor server = newStreamSocket(SOCK_NONBLOCK);
    if (!server.valid()) return ListenResult::Failed;
    if (::bind(server.get(), asSocketAddress(*address), sizeof(*address)) != 0) {
        return errno == EADDRINUSE ? ListenResult::NameTaken : ListenResult::Failed;
    }
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(server.get(), kWaitingStarts) != 0) {
        ::unlink(path.constData());
        return ListenResult::Failed;
    }
    listening_ = server.release();
    auto* callers = new QSocketNotifier(static_cast<qintptr>(listening_), QSocketNotifier::Read, this);
    connect(callers, &QSocketNotifier::activated, this, &SingleInstance::takeCallers);
    return ListenResult::Listening;
}

// Each caller waiting is one later start: its connection is closed, which lets it end, and the
// running program is asked to come forward.
void SingleInstance::takeCallers() {
    for (;;) {
        Descriptor caller(::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC));
        if (!caller.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;  // a caller that gave up is skipped
            return;
        }
        caller.reset();
        emit activationRequested();
    }
}

}  // namespace mekanor::platform
