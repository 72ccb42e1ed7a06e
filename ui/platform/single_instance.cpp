#include "ui/platform/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace mekanor::platform {
namespace {

// How long a start waits for the running program to answer; a busy desktop only makes it slower.
constexpr int kAnswerMs = 5000;

QString userId() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// The display the program shows on: Wayland's when the session has one, else X's (":0").
QString displayName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = QStringLiteral("none");
    // A file name: ":0.0" or "host:10" keep their letters and digits, the rest becomes "_".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return display.replace(unsafe, QStringLiteral("_"));
}

}  // namespace

QString instanceSocketName() {
    QString name = QStringLiteral("mekanor-%1-%2").arg(userId(), displayName());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without a runtime folder Qt puts a bare name in the temporary folder; the user's id in the
    // name keeps users apart there.
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) return name;
    return QDir(runtime).filePath(name);
}

SingleInstance::SingleInstance(QString socketName, QObject* parent)
    : QObject(parent), socketName_(std::move(socketName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOverToRunningProgram() {
    if (tellRunningProgram()) return true;
    if (listen()) return false;
    // Another start may have begun listening in the meantime; else the socket is stale.
    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        if (tellRunningProgram()) return true;
        QLocalServer::removeServer(socketName_);
        listen();
    }
    return false;
}

// A connection is the whole request; the running program closes it once it has taken it.
bool SingleInstance::tellRunningProgram() const {
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(kAnswerMs)) return false;
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kAnswerMs);
    return true;
}

bool SingleInstance::listen() {
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* caller = server_->nextPendingConnection()) {
                caller->disconnectFromServer();
                caller->deleteLater();
                emit activationRequested();
            }
        });
    }
    return server_->listen(socketName_);
}

}  // namespace mekanor::platform
