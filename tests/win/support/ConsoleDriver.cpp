/*
 * Runs the console converter from a program folder with quoted arguments, collecting its output
 * and errors from one pipe until the child lets go of it, then waiting for its exit status.
 * `ConsoleConverter` builds that folder by copying the converter, its helpers and version.ini from
 * the distribution folder into a temporary one.
 */
#include "ConsoleDriver.h"

using namespace testsupport;

namespace {

// An argument as the command line carries it: quoted, with the
// backslashes before the closing quote doubled so that they stay.
std::string Quoted(const std::string& argument) {
    // Example: `C:\out\` has one trailing backslash, so it becomes `"C:\out\\"` and that backslash
    // does not escape the closing quote.
    size_t trailing = 0;
    while (trailing < argument.size() && argument[argument.size() - 1 - trailing] == '\\') ++trailing;
    return "\"" + argument + std::string(trailing, '\\') + "\"";
}

}  // namespace

ConsoleRun RunConsoleConverter(const std::string& folder, const std::vector<std::string>& arguments,
                               const std::function<void(const std::string&)>& watch) {
    ConsoleRun run;
    // The folder must end in a backslash, since the executable name is joined on directly.
    std::string line = "\"" + folder + "tarvel-convert.exe\"";
    for (const std::string& argument : arguments) line += " " + Quoted(argument);
    std::wstring wide = Wide(line);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    // The pipe is inheritable so the child gets its write end; the read end is then made
    // non-inheritable so the child holds no copy of it.
    if (!CreatePipe(&read, &write, &inherit, 0)) return run;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, &wide[0], nullptr, nullptr, TRUE, 0, nullptr, Wide(folder).c_str(),
                                        &startup, &process);
    // The parent's copy of the write end is closed at once, so `ReadFile` fails at the pipe's end
    // once the child exits; without this the loop would never end.
    CloseHandle(write);
    if (!started) {
        CloseHandle(read);
        return run;
    }
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        run.output.append(buffer, got);
        // `watch` is given all the output so far, not just the latest chunk.
        if (watch) watch(run.output);
    }
    CloseHandle(read);
    // If the child outlasts `kHang`, `status` stays `STILL_ACTIVE`.
    if (WaitForSingleObject(process.hProcess, kHang) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &run.status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return run;
}

ConsoleConverter::ConsoleConverter() {
    // `CopyInto` is called before `m_ready` is tested, so every file is attempted even after one
    // fails; the folder is ready only if every copy succeeded.
    for (const char* file : {"tarvel-convert.exe", "tarvelenc.exe", "ffmpeg.exe", "ffprobe.exe", "version.ini"})
        m_ready = CopyInto(DistFolder() + file, m_folder.Path()) && m_ready;
}
