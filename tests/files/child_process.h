#pragma once
// Runs a piece of a test in a forked child, where it may lower its own limits, drop root's
// privileges or mount a small file system without touching the test process. The child sends
// back the bytes its body returns; Report packs and unpacks what it found. Linux only.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filestest::forked {

struct ChildResult {
    bool exitedNormally = false;
    std::string output;
};

inline ChildResult runInChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int status = 0;
        try {
            const std::string output = body();
            for (std::size_t sent = 0; sent < output.size();) {
                const ssize_t written = write(pipeEnds[1], output.data() + sent, output.size() - sent);
                if (written <= 0) {
                    status = 2;
                    break;
                }
                sent += static_cast<std::size_t>(written);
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
        result.output.append(buffer, static_cast<std::size_t>(got));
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

// Fields packed one after another, each with its length in front; read back in the same order.
// A read past the end gives empty fields and marks the report broken.
class Report {
  public:
    Report() = default;
    explicit Report(std::string bytes) : bytes_(std::move(bytes)) {}

    Report& put(std::string_view field) {
        const auto length = static_cast<std::uint64_t>(field.size());
        bytes_.append(reinterpret_cast<const char*>(&length), sizeof length);
        bytes_.append(field);
        return *this;
    }
    Report& put(std::uint64_t number) { return put(std::to_string(number)); }
    Report& put(const std::vector<std::string>& fields) {
        put(fields.size());
        for (const std::string& field : fields) put(field);
        return *this;
    }

    std::string take() {
        std::uint64_t length = 0;
        if (bytes_.size() - at_ < sizeof length) {
            broken_ = true;
            return {};
        }
        bytes_.copy(reinterpret_cast<char*>(&length), sizeof length, at_);
        at_ += sizeof length;
        if (bytes_.size() - at_ < length) {
            broken_ = true;
            return {};
        }
        std::string field = bytes_.substr(at_, length);
        at_ += length;
        return field;
    }
    std::uint64_t takeNumber() {
        const std::string text = take();
        return text.empty() ? 0 : std::stoull(text);
    }
    std::vector<std::string> takeList() {
        std::vector<std::string> fields(takeNumber());
        for (std::string& field : fields) field = take();
        return fields;
    }

    bool broken() const { return broken_; }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    std::size_t at_ = 0;
    bool broken_ = false;
};

}  // namespace filestest::forked
