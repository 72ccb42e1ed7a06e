#pragma once
// Peak and current resident memory as the kernel reports it for this process, shared by the
// start-up benchmark and its hello-world baseline so both read the same figure the same way.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace mekanor::bench {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), 0 where there is none.
inline long statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

}  // namespace mekanor::bench
