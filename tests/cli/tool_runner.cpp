/*
 * Gives each test a scratch folder, runs the tool on files placed there, and offers small helpers
 * for reading and writing bytes and text. SetUp creates dir_, which Write, Run and Listing rely
 * on, and TearDown deletes it. Run starts one process, waits for it and returns what it wrote.
 */
#include "tests/cli/tool_runner.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace clitest {

std::string FirstLine(const std::string& text) {
    // Without a line break, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\n'));
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
    // Needs at + 3 inside b. The top byte is widened first, since 0x80 or more shifted by 24 would
    // not fit an int. Bytes 24 00 01 00 give 0x10024.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ToolCommand(const std::vector<std::string>& args) {
    std::vector<std::string> words{MEKANOR_XM_TOOL};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

void ToolTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise split the folder name
    // into nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / ("mekanor_cli_" + std::to_string(TestProcessId()) + "_" + name);
    fs::create_directories(dir_);
}

void ToolTest::TearDown() {
    std::error_code ignored;
    // A test may have made the folder read-only, which would block deleting its entries.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}

std::string ToolTest::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    WriteBytes(dir_ / name, bytes);
    return Path(name);
}

ToolRun ToolTest::Run(const std::vector<std::string>& args, const RunSettings& settings) {
    // Beside the scratch folder, so that a test may make that folder read-only.
    const fs::path outputs = dir_.string() + ".runs";
    fs::create_directories(outputs);
    Started started(args, outputs, settings);
    // Wait collects the output files, so their folder must outlive this call.
    ToolRun run = started.Wait();
    // Under Wine a service the tool woke (its sound driver's) may still hold the output files
    // open for a moment: what cannot be removed stays in the temporary folder.
    std::error_code ignored;
    fs::remove_all(outputs, ignored);
    return run;
}

std::vector<std::string> ToolTest::Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace clitest
