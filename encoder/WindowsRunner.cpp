#include "RunnerSupport.h"

#include <cstdio>
#include <cstdlib>

#include "BridgeArguments.h"
#include "ProgramFolder.h"

namespace tarvelenc {

namespace {

// FFmpeg writes -progress twice a second; this keeps its reports prompt and
// the sink called often enough without waking the bridge for nothing.
constexpr DWORD kPipePollMs = 100;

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
        char folder[kPathBufferSize] = "";
        if (GetProgramFolder(folder)) {
            const std::string beside = JoinPath(folder, name);
            if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
        }
        char path[MAX_PATH] = "";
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

    // A program just unpacked or written is held for a moment by whatever
    // scans or copies it: such a refusal is tried again, a lasting one told.
    static bool StartSuspended(const std::string& program, const std::vector<std::string>& arguments,
                               STARTUPINFOA& si, PROCESS_INFORMATION& pi) {
        for (DWORD pause = 100;; pause *= 2) {
            std::string line = QuoteArgument(program) + " " + JoinArguments(arguments);
            if (CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                               nullptr, nullptr, &si, &pi))
                return true;
            const DWORD error = GetLastError();
            const bool passing = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                                 error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_NO_SYSTEM_RESOURCES;
            if (!passing || pause > 1600) {
                std::fprintf(stderr, "tarvelenc: %s refused to start (Windows error %lu)\n", program.c_str(),
                             static_cast<unsigned long>(error));
                return false;
            }
            Sleep(pause);
        }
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
        PROCESS_INFORMATION pi{};
        if (!StartSuspended(program, arguments, si, pi)) return result;
        Handle process(pi.hProcess), thread(pi.hThread);
        // The tool ends with the job, and the job with the bridge's last handle
        // to it, however the bridge ends. Windows before 8 cannot nest jobs: a
        // bridge already in one runs the tool without.
        const Handle job(KillOnCloseJob());
        if (job.Valid()) AssignProcessToJobObject(job.Get(), pi.hProcess);
        ResumeThread(pi.hThread);
        writer.Reset();  // so that the read ends when the tool does

        // Polled rather than blocking, so that a silent tool can still be timed
        // out; the wait ends at once when the tool does.
        char buffer[4096];
        bool stopping = false;
        for (bool ended = false; !ended && !stopping;) {
            ended = WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
            DWORD available = 0, got = 0;
            while (!stopping && PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
                   ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
                stopping = !sink(buffer, got);
            stopping = stopping || !sink(buffer, 0);
            if (!ended && !stopping) WaitForSingleObject(pi.hProcess, kPipePollMs);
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

}  // namespace

std::unique_ptr<ToolRunner> MakeWindowsToolRunner() { return std::make_unique<WindowsRunner>(); }

}  // namespace tarvelenc
