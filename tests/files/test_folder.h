#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and small helpers to
// read, write and list files in it. Portable: the same on Linux and Windows.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace filestest {

namespace fs = std::filesystem;

class TestFolder {
  public:
    // Under `parent` (the system's temporary folder when empty).
    explicit TestFolder(const fs::path& parent = {}) {
        static std::atomic<unsigned> made{0};
        const fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (unsigned tries = 0; tries < 100 && path_.empty(); ++tries) {
            const fs::path candidate =
                base / ("mekanor-files-" + std::to_string(stamp) + "-" + std::to_string(made++));
            std::error_code error;
            if (fs::create_directory(candidate, error)) path_ = candidate;
        }
    }
    ~TestFolder() {
        std::error_code error;
        if (!path_.empty()) {
            fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
            fs::remove_all(path_, error);
        }
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    bool valid() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

  private:
    fs::path path_;
};

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(unreadable)";
    std::string bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return bytes;
}

inline bool writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The names in `folder`, hidden ones included, sorted.
inline std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace filestest
