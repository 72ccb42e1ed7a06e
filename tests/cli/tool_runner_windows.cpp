// The tool's processes on Windows: CreateProcessW with its standard handles on files, the
// command line quoted as the C runtime splits it. What the tool writes in text mode ends its
// lines in CR LF; the tests read them as LF.

#include <windows.h>

#include <optional>

#include "tests/cli/tool_runner.h"

namespace clitest {
namespace {

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar reports an error for a length of 0, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only counts the UTF-16 units, the second fills the string. With the byte
    // length given, no terminating null is counted.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// One word as CommandLineToArgvW and the C runtime read it back: in quotes, a quote escaped by
// a backslash, and the backslashes before a quote (or the closing one) doubled.
std::wstring Quoted(const std::wstring& word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. In a\"b one
        // precedes the quote, so 2 * 1 + 1 = 3 are written and then the quote; in C:\dir they stay
        // single.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring CommandLine(const std::vector<std::string>& words) {
    std::wstring line;
    for (const std::string& word : words) {
        // A quoted word has at least its two quotes, so `line` is empty only before the first
        // word, and an empty argument still reaches the tool as "".
        if (!line.empty()) line += L' ';
        line += Quoted(Wide(word));
    }
    return line;
}

HANDLE OpenInherited(const std::string& path, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable. The child gets it only because CreateProcessW is also
    // told to inherit handles; either one alone is not enough.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The test's environment with the settings' additions, for the time the child starts.
class AddedEnvironment {
  public:
    // The child is started with a null environment block and so copies this process's own; the
    // additions therefore have to be made here and taken back afterwards.
    explicit AddedEnvironment(const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            const std::size_t equals = entry.find('=');
            const std::wstring name = Wide(entry.substr(0, equals));
            wchar_t old[32768];
            const DWORD length = ::GetEnvironmentVariableW(name.c_str(), old, 32768);
            // nullopt makes the destructor delete the variable, not set it to some text.
            saved_.push_back({name, length > 0 ? std::optional<std::wstring>(old) : std::nullopt});
            ::SetEnvironmentVariableW(name.c_str(), Wide(entry.substr(equals + 1)).c_str());
        }
    }
    ~AddedEnvironment() {
        for (const auto& [name, value] : saved_)
            ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
    // A copy would put the old values back a second time, at the end of its own life.
    AddedEnvironment(const AddedEnvironment&) = delete;
    AddedEnvironment& operator=(const AddedEnvironment&) = delete;

  private:
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// Drops a CR only directly before an LF: "a\r\nb" becomes "a\nb", while a lone CR stays and
// "\r\r\n" keeps its first one.
std::string WithLfLineEnds(std::string text) {
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
    return lf;
}

}  // namespace

struct Started::Process {
    // Null means there is no process to wait for or end: the start failed or Wait has finished.
    // `id` is left as it was, so pid() still answers after Wait.
    HANDLE handle = nullptr;
    DWORD id = 0;
};

int TestProcessId() {
    return static_cast<int>(::GetCurrentProcessId());
}

Started::Started(const std::vector<std::string>& args, const fs::path& dir, const RunSettings& settings)
    : process_(std::make_unique<Process>()), out_(dir / "stdout.txt"), err_(dir / "stderr.txt") {
    const HANDLE in =
        OpenInherited(settings.stdinPath.empty() ? "NUL" : settings.stdinPath, GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = OpenInherited(settings.stdoutPath.empty() ? out_.string() : settings.stdoutPath,
                                     GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = OpenInherited(err_.string(), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // CreateProcessW may write into the command line it is given, so it needs a modifiable string
    // of its own.
    std::wstring line = CommandLine(ToolCommand(args));
    const std::wstring folder = Wide(settings.workingDirectory);
    PROCESS_INFORMATION started{};
    {
        // The inner block ends this object's life right after the start, which puts the test's
        // environment back before anything else runs.
        const AddedEnvironment environment(settings.environment);
        if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             folder.empty() ? nullptr : folder.c_str(), &startup, &started) != 0) {
            ::CloseHandle(started.hThread);
            // The process handle is kept because the exit code can be asked for as long as it is
            // open; the thread handle serves no purpose here.
            process_->handle = started.hProcess;
            process_->id = started.dwProcessId;
        } else {
            ADD_FAILURE() << "the tool cannot be started (error " << ::GetLastError() << ")";
        }
    }
    // The child holds its own inherited copies, so closing these does not disturb its input or
    // output.
    for (const HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
}

Started::~Started() {
    // TerminateProcess only asks for the end and returns; the wait after it makes sure the process
    // is gone before the test goes on.
    if (process_->handle == nullptr) return;
    ::TerminateProcess(process_->handle, 1);
    ::WaitForSingleObject(process_->handle, INFINITE);
    ::CloseHandle(process_->handle);
}

int Started::pid() const {
    return static_cast<int>(process_->id);
}

void Started::Signal(int) const {
    ADD_FAILURE() << "no signals on Windows";
}

ToolRun Started::Wait(std::chrono::seconds limit) {
    ToolRun run;
    if (process_->handle != nullptr) {
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
        // On a timeout run.status keeps the value ToolRun gives it, and the process is ended
        // before its files are read.
        if (::WaitForSingleObject(process_->handle, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the tool did not end in time";
            ::TerminateProcess(process_->handle, 1);
            ::WaitForSingleObject(process_->handle, INFINITE);
        } else {
            DWORD code = 0;
            ::GetExitCodeProcess(process_->handle, &code);
            run.status = static_cast<int>(code);
        }
        ::CloseHandle(process_->handle);
        // Tells the destructor that nothing is left to end or close.
        process_->handle = nullptr;
    }
    run.out = WithLfLineEnds(ReadText(out_));
    run.err = WithLfLineEnds(ReadText(err_));
    return run;
}

}  // namespace clitest
