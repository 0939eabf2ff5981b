// A scripted stand-in for tarvelenc.exe, for protocol and batch tests.
//
// It appends "run <its whole command line>" to fake-encoder.log beside
// itself, then sends the reports of fake-encoder.txt beside itself to the
// window whose handle ends its argument text, and logs each reply as
// "reply <code> <value> <reply>". In convert mode (0) it first creates the
// file named after -o. A code-6 report answered with 1 ends the run
// ("stopped", with the encoder's exit status for a stop).
//
// Script lines:
//   [clip.avi]     the following lines apply to inputs of that file name
//                  (case-insensitive); [*] applies to any other input
//   hold go.txt    before the reports, wait until go.txt is beside it
//   delay 50       wait 50 ms before each following report of the section
//   report 1 3600  send code 1 with value 3600
//   wait 1500      after the reports, log "waiting" and wait 1500 ms
//   exit 3         end with exit code 3 (default 0)
// Lines before the first section apply to every input; "#" starts a comment.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EncoderProtocol.h"
#include "ProgramFolder.h"

namespace {

std::string Folder() {
    char folder[kPathBufferSize] = "";
    GetProgramFolder(folder);
    return folder;
}

// Tokens of the argument text; quotes group, as the converter writes them.
std::vector<std::string> Tokens(const char* text) {
    std::vector<std::string> tokens;
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        std::string token;
        bool quoted = false;
        for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"')
                quoted = !quoted;
            else
                token += *p;
        }
        tokens.push_back(token);
    }
    return tokens;
}

struct Step {
    unsigned code;
    long value;
    DWORD delayMs;
};

struct Script {
    std::string hold;
    std::vector<Step> steps;
    DWORD waitMs = 0;
    int exitCode = 0;
};

// The script lines for one input: its own section if there is one, else [*].
Script ReadScript(const std::string& path, const std::string& inputName) {
    std::ifstream in(path);
    Script own, fallback, common;
    bool sawOwn = false;
    Script* target = &common;
    DWORD delay = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::string name = line.substr(1, line.find(']') - 1);
            delay = 0;
            if (name == "*") {
                target = &fallback;
            } else if (lstrcmpiA(name.c_str(), inputName.c_str()) == 0) {
                target = &own;
                sawOwn = true;
            } else {
                target = nullptr;
            }
            continue;
        }
        if (!target) continue;
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "delay") {
            words >> delay;
        } else if (verb == "report") {
            Step step{0, 0, delay};
            words >> step.code >> step.value;
            target->steps.push_back(step);
        } else if (verb == "hold") {
            words >> target->hold;
        } else if (verb == "wait") {
            words >> target->waitMs;
        } else if (verb == "exit") {
            words >> target->exitCode;
        }
    }
    Script chosen = sawOwn ? own : fallback;
    common.steps.insert(common.steps.end(), chosen.steps.begin(), chosen.steps.end());
    if (chosen.exitCode) common.exitCode = chosen.exitCode;
    if (chosen.waitMs) common.waitMs = chosen.waitMs;
    if (!chosen.hold.empty()) common.hold = chosen.hold;
    return common;
}

// Two runs at once share the log: a stream's append seeks to the end and
// then writes, so one run's line could overwrite the other's.
void Log(const std::string& line) {
    const HANDLE lock = CreateMutexA(nullptr, FALSE, "TarvelFakeEncoderLog");
    if (lock) WaitForSingleObject(lock, 10000);
    const HANDLE log = CreateFileA((Folder() + "fake-encoder.log").c_str(), FILE_APPEND_DATA,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (log != INVALID_HANDLE_VALUE) {
        const std::string text = line + "\r\n";
        DWORD written = 0;
        WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(log);
    }
    if (lock) {
        ReleaseMutex(lock);
        CloseHandle(lock);
    }
}

// The argument text: the command line without the program's own path.
const char* ArgumentText(const char* commandLine) {
    const char* p = commandLine;
    if (*p == '"') {
        p = std::strchr(p + 1, '"');
        p = p ? p + 1 : commandLine + std::strlen(commandLine);
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const char* commandLine = GetCommandLineA();
    Log(std::string("run ") + commandLine);
    const std::vector<std::string> args = Tokens(ArgumentText(commandLine));
    if (args.size() < 3) return ExitBadRequest;

    const HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(std::strtol(args.back().c_str(), nullptr, 10)));
    const bool convert = std::strtol(args[args.size() - 2].c_str(), nullptr, 10) == ModeConvert;
    if (convert) {
        for (size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] != "-o") continue;
            std::ofstream out(args[i + 1], std::ios::binary);
            out << "fake output\n";
        }
    }

    const Script script = ReadScript(Folder() + "fake-encoder.txt", FileNamePart(args[0]));
    if (!script.hold.empty())
        while (GetFileAttributesA((Folder() + script.hold).c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(20);
    for (const Step& step : script.steps) {
        if (step.delayMs) Sleep(step.delayMs);
        const LRESULT reply = SendMessageA(window, WM_ENCODER_NOTIFY, step.code, static_cast<LPARAM>(step.value));
        char line[96];
        std::snprintf(line, sizeof line, "reply %u %ld %lld", step.code, step.value, static_cast<long long>(reply));
        Log(line);
        if (step.code == NotifyProgress && reply == 1) {
            Log("stopped");
            return ExitStopped;
        }
    }
    if (script.waitMs) {
        Log("waiting");
        Sleep(script.waitMs);
    }
    return script.exitCode;
}
