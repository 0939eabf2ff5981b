#include "ToolRunner.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "BridgeArguments.h"

namespace tarvelenc {

namespace {

using WineUnixFileName = char*(CDECL*)(const WCHAR*);
using WineDosFileName = WCHAR*(CDECL*)(const char*);

template <class Function>
Function WineFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

WineUnixFileName WineNameFunction() { return WineFunction<WineUnixFileName>("wine_get_unix_file_name"); }

bool HostFileExists(const char* hostPath) {
    const auto dosName = WineFunction<WineDosFileName>("wine_get_dos_file_name");
    WCHAR* path = dosName ? dosName(hostPath) : nullptr;
    if (!path) return false;
    const DWORD attributes = GetFileAttributesW(path);
    HeapFree(GetProcessHeap(), 0, path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

constexpr const char* kHostFfmpeg = "/usr/bin/ffmpeg";
constexpr const char* kHostFfprobe = "/usr/bin/ffprobe";

std::wstring Widen(const std::string& text, UINT codePage) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : m_handle(h) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE h = nullptr) {
        if (Valid()) CloseHandle(m_handle);
        m_handle = h;
    }

private:
    HANDLE m_handle;
};

// ffmpeg.exe and ffprobe.exe beside the bridge, else on the PATH; output through pipes.
class WindowsRunner : public ToolRunner {
public:
    std::string ToolPath(const std::string& windowsPath) const override { return windowsPath; }
    std::string ProgressTarget() const override { return "pipe:1"; }

    RunResult Capture(Tool tool, const std::vector<std::string>& arguments, std::string& output,
                      unsigned timeoutMs) override {
        const DWORD start = GetTickCount();
        return Run(tool, arguments, [&](const char* data, size_t size) {
            output.append(data, size);
            return GetTickCount() - start < timeoutMs;
        });
    }

    RunResult Convert(const std::vector<std::string>& arguments, const ProgressSink& progress) override {
        return Run(Tool::Ffmpeg, arguments, progress);
    }

private:
    static std::string Locate(Tool tool) {
        const char* name = tool == Tool::Ffmpeg ? "ffmpeg.exe" : "ffprobe.exe";
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, sizeof path);
        std::string beside = path;
        beside = beside.substr(0, beside.rfind('\\') + 1) + name;
        if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
        char* filePart = nullptr;
        if (SearchPathA(nullptr, name, nullptr, sizeof path, path, &filePart) > 0) return path;
        return std::string();
    }

    static HANDLE KillOnCloseJob() {
        HANDLE job = CreateJobObjectA(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (job && !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(job);
            return nullptr;
        }
        return job;
    }

    static RunResult Run(Tool tool, const std::vector<std::string>& arguments, const ProgressSink& sink) {
        RunResult result;
        const std::string program = Locate(tool);
        if (program.empty()) return result;

        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
        Handle reader(readEnd), writer(writeEnd);
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        Handle nul(CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr));
        HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);

        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = nul.Get();
        si.hStdOutput = writeEnd;
        si.hStdError = errors && errors != INVALID_HANDLE_VALUE ? errors : nul.Get();
        std::string line = QuoteArgument(program) + " " + JoinArguments(arguments);
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                            nullptr, nullptr, &si, &pi))
            return result;
        Handle process(pi.hProcess), thread(pi.hThread);
        // The tool ends with the job, and the job with the bridge's last handle
        // to it, however the bridge ends. Windows before 8 cannot nest jobs: a
        // bridge already in one runs the tool without.
        const Handle job(KillOnCloseJob());
        if (job.Valid()) AssignProcessToJobObject(job.Get(), pi.hProcess);
        ResumeThread(pi.hThread);
        writer.Reset();  // so that the read ends when the tool does

        // Polled rather than blocking, so that a silent tool can still be timed out.
        char buffer[4096];
        bool stopping = false;
        for (bool ended = false; !ended && !stopping;) {
            ended = WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
            DWORD available = 0, got = 0;
            while (!stopping && PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
                   ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
                stopping = !sink(buffer, got);
            stopping = stopping || !sink(buffer, 0);
            if (!ended && !stopping) WaitForSingleObject(pi.hProcess, 10);
        }
        result.outcome = RunResult::Finished;
        if (stopping) {
            TerminateProcess(pi.hProcess, 1);
            result.outcome = RunResult::Stopped;
        }
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        result.exitCode = static_cast<int>(code);
        return result;
    }
};

// Under Wine a host program started by CreateProcess has neither a usable
// output pipe nor a waitable handle: a fixed sh script runs the tool with
// its output sent to a file, and writes its pid and, at the end, its exit
// status to two more files that the bridge polls.
class WineHostRunner : public ToolRunner {
public:
    explicit WineHostRunner(WineUnixFileName unixName) : m_unixName(unixName) {
        char folder[MAX_PATH] = "";
        GetTempPathA(sizeof folder, folder);
        static unsigned counter = 0;
        char base[MAX_PATH + 64];
        std::snprintf(base, sizeof base, "%starvelenc-%lu-%u.", folder, GetCurrentProcessId(), ++counter);
        m_base = base;
    }
    ~WineHostRunner() override { RemoveFiles(); }

    std::string ToolPath(const std::string& windowsPath) const override {
        const std::wstring wide = Widen(windowsPath, CP_ACP);
        char* host = m_unixName(wide.c_str());
        if (!host) return std::string();
        std::string path = host;
        HeapFree(GetProcessHeap(), 0, host);
        return path;
    }

    std::string ProgressTarget() const override { return ToolPath(File("progress")); }

    RunResult Capture(Tool tool, const std::vector<std::string>& arguments, std::string& output,
                      unsigned timeoutMs) override {
        const DWORD start = GetTickCount();
        RunResult result = Run(tool, arguments, File("out"), [&](const char*, size_t) {
            return GetTickCount() - start < timeoutMs;
        });
        if (result.outcome == RunResult::Stopped) result.outcome = RunResult::TimedOut;
        output = ReadFrom(File("out"), 0);
        return result;
    }

    RunResult Convert(const std::vector<std::string>& arguments, const ProgressSink& progress) override {
        return Run(Tool::Ffmpeg, arguments, File("progress"), progress);
    }

private:
    static constexpr const char* kScript =
        "p=$1 s=$2 o=$3; shift 3; \"$@\" >\"$o\" & echo $! >\"$p\"; wait $!; echo $? >\"$s\"";

    std::string File(const char* kind) const { return m_base + kind; }

    void RemoveFiles() const {
        for (const char* kind : {"progress", "pid", "status", "out"}) DeleteFileA(File(kind).c_str());
    }

    static std::string ReadFrom(const std::string& path, size_t offset) {
        Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file.Valid()) return std::string();
        LONG high = static_cast<LONG>(static_cast<uint64_t>(offset) >> 32);
        SetFilePointer(file.Get(), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
        std::string text;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
        return text;
    }

    // The number a script file holds once it has been written whole.
    static bool ReadNumber(const std::string& path, long& value) {
        const std::string text = ReadFrom(path, 0);
        if (text.empty() || text.back() != '\n') return false;
        value = std::strtol(text.c_str(), nullptr, 10);
        return true;
    }

    static bool Launch(const std::vector<std::string>& commandLine) {
        std::wstring line = Widen(JoinArguments(commandLine), CP_UTF8);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
            return false;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return true;
    }

    bool WaitForStatus(long& status, DWORD timeoutMs) const {
        const DWORD start = GetTickCount();
        while (!ReadNumber(File("status"), status)) {
            if (GetTickCount() - start >= timeoutMs) return false;
            Sleep(10);
        }
        return true;
    }

    RunResult Run(Tool tool, const std::vector<std::string>& arguments, const std::string& watched,
                  const ProgressSink& sink) {
        RunResult result;
        RemoveFiles();
        // The watched file exists from the start, so that reading it never races its creation.
        Handle(CreateFileA(watched.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        std::vector<std::string> line = {"/bin/sh", "-c", kScript, "sh", ToolPath(File("pid")),
                                         ToolPath(File("status")), ToolPath(File("out")),
                                         tool == Tool::Ffmpeg ? kHostFfmpeg : kHostFfprobe};
        line.insert(line.end(), arguments.begin(), arguments.end());
        if (!Launch(line)) return result;

        result.outcome = RunResult::Finished;
        size_t offset = 0;
        long status = 0;
        long pid = 0;
        bool stopping = false;
        const DWORD start = GetTickCount();
        for (bool done = false; !done;) {
            done = ReadNumber(File("status"), status);
            const std::string fresh = ReadFrom(watched, offset);
            offset += fresh.size();
            stopping = !sink(fresh.data(), fresh.size()) || stopping;
            if (done) break;
            const bool started = pid != 0 || ReadNumber(File("pid"), pid);
            // sh writes the pid at once; without it the script never ran.
            if (!started && GetTickCount() - start > 30000) return RunResult{RunResult::NotStarted, -1};
            if (stopping && started) {
                Stop(pid);
                result.outcome = RunResult::Stopped;
                WaitForStatus(status, 0);
                break;
            }
            Sleep(10);
        }
        result.exitCode = static_cast<int>(status);
        return result;
    }

    void Stop(long pid) const {
        long status = 0;
        // TERM lets FFmpeg close the file it writes; KILL if it does not end soon.
        Launch({"/bin/kill", "-TERM", std::to_string(pid)});
        if (WaitForStatus(status, 5000)) return;
        Launch({"/bin/kill", "-KILL", std::to_string(pid)});
        WaitForStatus(status, 5000);
    }

    WineUnixFileName m_unixName;
    std::string m_base;
};

}  // namespace

bool RunningUnderWine() { return WineNameFunction() != nullptr; }

RunnerKind ChosenRunner() {
    char choice[16] = "";
    const DWORD n = GetEnvironmentVariableA("TARVELENC_RUNNER", choice, sizeof choice);
    const std::string forced = n < sizeof choice ? choice : "";
    if (!RunningUnderWine() || forced == "bundled") return RunnerKind::Bundled;
    if (forced == "host") return RunnerKind::Host;
    return HostFileExists(kHostFfmpeg) && HostFileExists(kHostFfprobe) ? RunnerKind::Host : RunnerKind::Bundled;
}

std::unique_ptr<ToolRunner> MakeToolRunner() { return MakeToolRunner(ChosenRunner()); }

std::unique_ptr<ToolRunner> MakeToolRunner(RunnerKind kind) {
    WineUnixFileName f = WineNameFunction();
    if (kind == RunnerKind::Host && f) return std::make_unique<WineHostRunner>(f);
    return MakeWindowsToolRunner();
}

std::unique_ptr<ToolRunner> MakeWindowsToolRunner() { return std::make_unique<WindowsRunner>(); }

}  // namespace tarvelenc
