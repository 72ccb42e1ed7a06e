#pragma once
// Runs a piece of a test in a forked child, where it may lower its own limits, drop root's
// privileges or mount a small file system without touching the test process. The child sends
// back the bytes its body returns.

#include <QByteArray>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <functional>
#include <vector>

namespace mekanor::forked {

struct ChildResult {
    bool exitedNormally = false;
    QByteArray output;
};

inline ChildResult runInChild(const std::function<QByteArray()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int status = 0;
        try {
            const QByteArray output = body();
            for (qsizetype sent = 0; sent < output.size();) {
                const ssize_t written = write(pipeEnds[1], output.constData() + sent,
                                              static_cast<std::size_t>(output.size() - sent));
                if (written <= 0) {
                    status = 2;
                    break;
                }
                sent += written;
            }
        } catch (...) {
            status = 3;
        }
        _exit(status);
    }
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[65536];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            break;
        }
        result.output.append(buffer, got);
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        result.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return result;
}

constexpr uid_t kNobody = 65534;

// In a child run as root: become the unprivileged "nobody", for whom folder permissions hold,
// a member of `groups` besides its own group and of no other (root's groups are dropped).
inline bool dropRootPrivileges(const std::vector<gid_t>& groups = {}) {
    return geteuid() != 0 ||
           (setgroups(groups.size(), groups.data()) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
            setresuid(kNobody, kNobody, kNobody) == 0);
}

}  // namespace mekanor::forked
