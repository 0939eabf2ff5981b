// tarvel-convert.exe: converts the files and folders it is given as the
// window would, and says how it went in its exit status.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "ConsolePorts.h"
#include "ConversionBatch.h"
#include "EncoderRuns.h"
#include "FileSystem.h"
#include "JobListAdd.h"
#include "JobListStore.h"
#include "PathText.h"
#include "ProgramFolder.h"
#include "SettingsFile.h"
#include "WideText.h"

namespace {

// Converts in two passes: the first call returns the size including the terminator, and the second
// fills the buffer. The terminator is then cut off. For L"ab", n is 3, text holds "ab\0", and the
// resize leaves "ab". If the size call fails, n is 0 and the one-byte buffer shrinks to an empty
// string.
std::string Utf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], n, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

// A path as the window would have it: whole, from the drive or the share.
std::string FullPath(const std::string& path) {
    // The path goes through the wide API so names in any language survive. If the call fails, or
    // the result needs 4096 characters or more, the path is returned as given rather than cut
    // short.
    const std::wstring wide = Widen(path, CP_UTF8);
    wchar_t full[4096];
    const DWORD n = GetFullPathNameW(wide.c_str(), 4096, full, nullptr);
    return n > 0 && n < 4096 ? Utf8(full) : path;
}

// Any readable attributes count, so a folder exists just as a file does.
bool Exists(const std::string& path) {
    return GetFileAttributesW(Widen(path, CP_UTF8).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs on a thread the system creates, which is why the flag is atomic. Only Ctrl+C and Ctrl+Break
// are taken. Returning FALSE passes closing, logoff and shutdown on to the next handler. Returning
// TRUE keeps the process alive while the batch winds down.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    // The batch stops every file converting and removes their working files.
    ConsoleStopRequested = true;
    return TRUE;
}

// Every command-line error ends this way: one line on the error stream with the hint, and
// ExitWrongCommand as the status.
int WrongCommand(ConsoleOutput& out, const std::string& what) {
    out.ErrorLine("tarvel-convert: " + what + " (tarvel-convert --help lists the options)");
    return ExitWrongCommand;
}

}  // namespace

int wmain() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // The loop starts at 1 to skip the program's own name. If CommandLineToArgvW fails, wide is
    // null and no arguments are taken.
    for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8(wide[i]));
    LocalFree(wide);

    ConsoleOutput out;
    const CommandLine line = ParseCommandLine(arguments);
    // --help is checked before the parse error, so it wins even on an otherwise wrong line.
    if (line.help) {
        out.Line(CommandLineHelp());
        return ExitAllConverted;
    }
    if (!line.error.empty()) return WrongCommand(out, line.error);

    char folder[kPathBufferSize];
    if (!GetProgramFolder(folder)) {
        out.ErrorLine("tarvel-convert: the program's folder has too long a path to keep its files in");
        return ExitCouldNotRun;
    }
    const std::string programFolder = folder;
    std::string outputFolder;
    // Without --settings, the settings are those kept in the program folder, and a failed load is
    // not checked. With --settings, the named file must exist and load, or the command is wrong.
    if (line.settingsFile.empty()) {
        LoadSettings(programFolder, ConversionSettings, outputFolder);
    } else {
        const std::string settings = FullPath(line.settingsFile);
        if (!Exists(settings) || !LoadSettingsFile(settings, ConversionSettings, outputFolder))
            return WrongCommand(out, "--settings " + line.settingsFile + ": no such settings file");
    }
    // The options are applied after loading, so they override the loaded values.
    const std::string wrong = ApplyCommandLine(line, ConversionSettings);
    if (!wrong.empty()) return WrongCommand(out, wrong);
    if (!line.outputFolder.empty()) outputFolder = FullPath(line.outputFolder);
    // If cutting the folder to kMaxPathChars changes it, the folder is too long.
    if (Utf8Prefix(outputFolder, kMaxPathChars) != outputFolder)
        return WrongCommand(out, "--output " + line.outputFolder + ": longer than 255 characters");

    // Ctrl+C counts even when the converter was started in a process group of its own.
    SetConsoleCtrlHandler(nullptr, FALSE);
    // From here on, a Ctrl+C only sets the stop flag.
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    WindowsFileSystem files;
    TickClock clock;
    EncodeTargets targets;
    // The same port objects go to both AddFiles and ConversionBatch. The rows that AddFiles
    // appends are the files the batch converts.
    EncoderRuns runs(programFolder, targets);
    ConsoleUser user(out);
    ConsoleProgress progress(out);
    ConsoleRows rows(out, clock);
    ConsoleDesktop desktop;

    // Counts each input that never became a row: missing paths here, plus those AddFiles refuses,
    // finds too long or leaves over its limit.
    size_t refused = 0;
    std::vector<std::string> inputs;
    for (const std::string& input : line.inputs) {
        const std::string full = FullPath(input);
        // A missing input is reported on standard output and skipped, so the rest still convert.
        if (Exists(full)) {
            inputs.push_back(full);
            continue;
        }
        out.Line(input + ": no such file or folder");
        ++refused;
    }
    const int lanes = ConversionsAtOnce();
    JobList.ResetTotal();
    // ExpandDroppedPaths turns folders into their files, as a drop on the window does.
    const AddOutcome added = AddFiles({files, runs, user, rows}, ProcessEngineState(),
                                      ExpandDroppedPaths(files, inputs), outputFolder,
                                      ConversionSettings.outputFormat, lanes);
    if (added.engineMissing) return ExitCouldNotRun;
    refused += added.refused.size() + added.tooLong.size() + static_cast<size_t>(added.overLimit);
    // A Ctrl+C during the add ends the run before any conversion starts.
    if (ConsoleStopRequested) return ExitStoppedByUser;
    // An empty list is counted as a failure, not as success.
    if (rows.Paths().empty()) {
        out.Line("No video file to convert.");
        return ExitSomeFailed;
    }

    ConversionBatch batch({files, runs, user, progress, clock, rows, desktop}, ProcessEngineState(), lanes);
    const BatchOutcome outcome = batch.Run(outputFolder, ConversionSettings.outputFormat,
                                           OutputChoicesText(ConversionSettings, outputFolder));
    // refused is passed in so that inputs that never became rows still weigh on the status.
    const int status = ConsoleExitStatus(outcome, refused);
    if (!outcome.lastMessage.empty()) {
        // The summary goes to the error stream only when the program could not run.
        if (status == ExitCouldNotRun) out.ErrorLine(outcome.lastMessage);
        else out.Line(outcome.lastMessage);
    }
    return status;
}
