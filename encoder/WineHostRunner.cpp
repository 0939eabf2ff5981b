#include "RunnerSupport.h"

#include <cstdio>
#include <cstdlib>

#include "BridgeArguments.h"
#include "HostProcess.h"
#include "ProgramFolder.h"

namespace tarvelenc {

namespace {

// Sleeps until something in a folder changes, or at most the time given.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder)
        : m_handle(FindFirstChangeNotificationA(
              folder.c_str(), FALSE,
              FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) {}
    ~FolderWatch() {
        if (m_handle != INVALID_HANDLE_VALUE) FindCloseChangeNotification(m_handle);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    void Wait(DWORD ms) const {
        if (m_handle == INVALID_HANDLE_VALUE) {
            // Without notifications, poll as often as a change must be seen.
            Sleep(ms < 20 ? ms : 20);
        } else if (WaitForSingleObject(m_handle, ms) == WAIT_OBJECT_0) {
            // Re-armed before the caller reads, so that no change goes unseen.
            FindNextChangeNotification(m_handle);
        }
    }

private:
    HANDLE m_handle;
};

// As the host's /proc names it.
const char* ToolName(Tool tool) { return tool == Tool::Ffmpeg ? "ffmpeg" : "ffprobe"; }

// The sink is called at least this often, with or without new text.
constexpr DWORD kSinkPeriodMs = 200;

// A host process as /proc shows it, looked at no more than once a second:
// a script killed before it could write the tool's status writes nothing.
class HostProcessWatch {
public:
    void Follow(long pid) {
        m_pid = pid;
        m_first = Look();
        m_looked = GetTickCount();
    }
    bool Followed() const { return m_pid != 0; }
    bool Gone() {
        if (m_gone || !Followed() || GetTickCount() - m_looked < 1000) return m_gone;
        m_looked = GetTickCount();
        m_gone = !StillRuns(m_first, Look());
        return m_gone;
    }
    const HostProcessStat& First() const { return m_first; }

    static HostProcessStat Stat(long pid) { return ParseProcStat(HostFileText("/proc/" + std::to_string(pid) + "/stat")); }

private:
    HostProcessStat Look() const { return Stat(m_pid); }

    long m_pid = 0;
    HostProcessStat m_first;
    DWORD m_looked = 0;
    bool m_gone = false;
};

// Under Wine a host program started by CreateProcess has neither a usable
// output pipe nor a waitable handle, and Wine detaches it from the bridge.
// So a fixed sh script in a folder of its own runs the tool with its output
// sent to a file, and writes its own pid, the tool's and, at the end, the
// tool's exit status to more files; the bridge sleeps on changes in the
// folder. The bridge holds the write end of a FIFO there, which the system
// closes however the bridge ends: the script's reader then sees the end of
// the FIFO, kills the tool if it still runs, and removes the folder. A
// script that is itself killed is seen gone from /proc; the bridge then ends
// what is left of the run and removes the folder.
class WineHostRunner : public ToolRunner {
public:
    explicit WineHostRunner(WineUnixFileName unixName) : m_unixName(unixName) {
        char folder[MAX_PATH] = "";
        GetTempPathA(sizeof folder, folder);
        // Wine hands process ids out again, and a folder left behind by a run
        // that was killed cannot always be removed: the moment of the start
        // in the name keeps a later run from ever meeting such a folder.
        static unsigned counter = 0;
        LARGE_INTEGER now = {};
        QueryPerformanceCounter(&now);
        char base[MAX_PATH + 96];
        std::snprintf(base, sizeof base, "%starvelenc-%lu-%llx-%u\\", folder, GetCurrentProcessId(),
                      static_cast<unsigned long long>(now.QuadPart), ++counter);
        m_base = base;
    }
    ~WineHostRunner() override {
        m_alive.Reset();
        RemoveFiles();
    }

    std::string ToolPath(const std::string& windowsPath) const override {
        const std::wstring wide = Widen(windowsPath, CP_ACP);
        char* host = m_unixName(wide.c_str());
        if (!host) return std::string();
        std::string path = host;
        HeapFree(GetProcessHeap(), 0, host);
        return path;
    }

    // The folder need not exist yet: only its parent must, for Wine to name it.
    std::string ProgressTarget() const override { return HostFolder() + "/progress"; }

    RunResult Capture(Tool tool, const std::vector<std::string>& arguments, std::string& output,
                      unsigned timeoutMs) override {
        const DWORD start = GetTickCount();
        RunResult result = Run(tool, arguments, File("out"), [&](const char*, size_t) {
            return GetTickCount() - start < timeoutMs;
        });
        if (result.outcome == RunResult::Stopped) result.outcome = RunResult::TimedOut;
        output = ReadWhole(File("out"));
        return result;
    }

    RunResult Convert(const std::vector<std::string>& arguments, const ProgressSink& progress) override {
        return Run(Tool::Ffmpeg, arguments, File("progress"), progress);
    }

private:
    // $1 is the folder; the tool and its arguments follow. Until the bridge
    // opens the FIFO nothing runs; a bridge that never does is waited for 30 s.
    static constexpr const char* kClean =
        "d=$1; shift; a=$d/alive\n"
        "clean() { rm -f \"$a\" \"$d/sh\" \"$d/pid\" \"$d/status\" \"$d/out\" \"$d/progress\"; rmdir \"$d\" 2>/dev/null; }\n";
    static constexpr const char* kScript =
        "echo $$ >\"$d/sh\"\n"
        "mkfifo \"$a\" || exit 1\n"
        "(sleep 30 & s=$!; trap 'kill $s; exit' TERM; wait $s; : >\"$a\") & t=$!\n"
        "exec 3<\"$a\"\n"
        "kill $t\n"
        "\"$@\" 3<&- >\"$d/out\" & c=$!\n"
        "echo $c >\"$d/pid\"\n"
        "(read -r x; kill -KILL $c) <&3 & w=$!\n"
        "wait $c; echo $? >\"$d/status\"\n"
        "kill $w 2>/dev/null\n"
        "read -r x <&3\n"
        "clean\n";

    std::string File(const char* kind) const { return m_base + kind; }
    std::string HostFolder() const { return ToolPath(m_base.substr(0, m_base.size() - 1)); }

    void RemoveFiles() const {
        for (const char* kind : {"progress", "sh", "pid", "status", "out", "alive"}) DeleteFileA(File(kind).c_str());
        RemoveDirectoryA(m_base.c_str());
    }

    void WaitForFolderToGo() const {
        const DWORD start = GetTickCount();
        while (GetFileAttributesA(m_base.c_str()) != INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 3000) Sleep(5);
    }

    // Lets the script of the last run end, and waits a little for it to
    // clear the folder, which the next run uses again.
    void Release() {
        if (!m_alive.Valid()) return;
        m_alive.Reset();
        WaitForFolderToGo();
    }

    // After the script was killed: its reader of the FIFO, if it lives,
    // kills the tool once the FIFO closes; a tool left without one is killed
    // here, and the folder, whose FIFO Wine cannot remove, goes by sh.
    void EndOrphanedRun(const HostProcessWatch& script, long toolPid, Tool tool) {
        m_alive.Reset();
        if (toolPid > 0) {
            const HostProcessStat t = HostProcessWatch::Stat(toolPid);
            // The tool started after the script; a pid taken since by
            // another program is left alone.
            if (t.Alive() && t.startTime >= script.First().startTime &&
                t.name == ToolName(tool))
                Launch({"/bin/kill", "-KILL", std::to_string(toolPid)});
        }
        Launch({"/bin/sh", "-c", std::string(kClean) + "clean\n", "sh", HostFolder()});
        WaitForFolderToGo();
    }

    // What was written since the last read.
    static std::string ReadRest(const Handle& file) {
        std::string text;
        char buffer[4096];
        DWORD got = 0;
        while (file.Valid() && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
        return text;
    }

    static std::string ReadWhole(const std::string& path) {
        return ReadRest(Handle(CreateFileA(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, 0, nullptr)));
    }

    // The number a script file holds once it has been written whole.
    static bool ReadNumber(const std::string& path, long& value) {
        const std::string text = ReadWhole(path);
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

    // Read and write, so that opening never waits for a reader.
    bool OpenAlive() {
        m_alive.Reset(CreateFileA(File("alive").c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                  nullptr));
        return m_alive.Valid();
    }

    // False when the time is up or the script is gone without a status.
    bool WaitForStatus(const FolderWatch& watch, HostProcessWatch& script, long& status, DWORD timeoutMs) const {
        const DWORD start = GetTickCount();
        while (!ReadNumber(File("status"), status)) {
            const DWORD waited = GetTickCount() - start;
            if (waited >= timeoutMs || script.Gone()) return ReadNumber(File("status"), status);
            watch.Wait(timeoutMs - waited < kSinkPeriodMs ? timeoutMs - waited : kSinkPeriodMs);
        }
        return true;
    }

    RunResult Run(Tool tool, const std::vector<std::string>& arguments, const std::string& watched,
                  const ProgressSink& sink) {
        RunResult result;
        Release();
        RemoveFiles();
        if (!CreateDirectoryA(m_base.c_str(), nullptr)) return result;
        const FolderWatch watch(m_base);
        // The watched file exists from the start, so that reading it never
        // races its creation, and stays open: reads need no server call.
        const Handle text(CreateFileA(watched.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                      0, nullptr));
        std::vector<std::string> line = {"/bin/sh", "-c", std::string(kClean) + kScript, "sh", HostFolder(),
                                         tool == Tool::Ffmpeg ? kHostFfmpeg : kHostFfprobe};
        line.insert(line.end(), arguments.begin(), arguments.end());
        if (!Launch(line)) {
            RemoveFiles();
            return result;
        }

        // sh makes the FIFO at once; without it the script never ran.
        HostProcessWatch script;
        long number = 0;
        const DWORD start = GetTickCount();
        while (!OpenAlive()) {
            if (!script.Followed() && ReadNumber(File("sh"), number)) script.Follow(number);
            if (GetTickCount() - start > 30000 || script.Gone()) {
                RemoveFiles();
                return result;
            }
            watch.Wait(kSinkPeriodMs);
        }
        // Written before the FIFO was made.
        if (!script.Followed() && ReadNumber(File("sh"), number)) script.Follow(number);

        result.outcome = RunResult::Finished;
        long status = 0;
        long pid = 0;
        bool stopping = false;
        for (;;) {
            const bool done = ReadNumber(File("status"), status);
            const std::string fresh = ReadRest(text);
            stopping = !sink(fresh.data(), fresh.size()) || stopping;
            if (done) break;
            // The script writes the pid as soon as the tool starts.
            if (pid == 0) ReadNumber(File("pid"), pid);
            if (stopping && pid != 0) {
                Stop(watch, script, pid);
                result.outcome = RunResult::Stopped;
                if (!WaitForStatus(watch, script, status, 0) && script.Gone()) EndOrphanedRun(script, pid, tool);
                break;
            }
            // The script writes the status before it ends.
            if (script.Gone() && !ReadNumber(File("status"), status)) {
                std::fprintf(stderr, "tarvelenc: the script running %s was ended from outside\n",
                             ToolName(tool));
                EndOrphanedRun(script, pid, tool);
                result.outcome = RunResult::EndedFromOutside;
                return result;
            }
            watch.Wait(kSinkPeriodMs);
        }
        // A signal the bridge did not send.
        if (result.outcome == RunResult::Finished && EndedBySignal(status, tool == Tool::Ffmpeg))
            result.outcome = RunResult::EndedFromOutside;
        result.exitCode = static_cast<int>(status);
        return result;
    }

    void Stop(const FolderWatch& watch, HostProcessWatch& script, long pid) const {
        long status = 0;
        // TERM lets FFmpeg close the file it writes; KILL if it does not end soon.
        Launch({"/bin/kill", "-TERM", std::to_string(pid)});
        if (WaitForStatus(watch, script, status, 5000)) return;
        Launch({"/bin/kill", "-KILL", std::to_string(pid)});
        WaitForStatus(watch, script, status, 5000);
    }

    WineUnixFileName m_unixName;
    std::string m_base;
    Handle m_alive;  // the FIFO's write end while a script runs
};

}  // namespace

std::unique_ptr<ToolRunner> MakeWineHostRunner(WineUnixFileName unixName) {
    return std::make_unique<WineHostRunner>(unixName);
}

}  // namespace tarvelenc
