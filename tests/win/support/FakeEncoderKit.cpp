/*
 * Sets up a temporary program folder that holds the fake encoder, and reads back what its runs
 * logged; it also answers message boxes from a background thread. FakeEncoderFolder copies the
 * encoder in and writes its script. It then splits the CRLF log into the argument texts of runs
 * and every other line. MessageBoxAnswerer starts its watch thread when constructed. The thread
 * polls this process's top-level windows for a dialog with a child whose text equals the wanted
 * text, posts a button click to it and records its caption.
 */
#include "FakeEncoderKit.h"

#include <sstream>

using namespace testsupport;

FakeEncoderFolder::FakeEncoderFolder() {
    // Ready() stays false when the copy fails, so a test can check it before starting anything.
    m_ready = CopyFileA(HostToWindowsPath(TARVEL_FAKE_ENCODER_HOST).c_str(), m_folder.File("tarvelenc.exe").c_str(),
                        FALSE) != 0;
}

void FakeEncoderFolder::SetScript(const std::string& text) const {
    WriteWholeFile(m_folder.File("fake-encoder.txt"), text);
}

std::vector<std::string> FakeEncoderFolder::LogLines() const {
    std::istringstream log(ReadWholeFile(m_folder.File("fake-encoder.log")));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(log, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FakeEncoderFolder::Runs() const {
    std::vector<std::string> runs;
    for (const std::string& line : LogLines()) {
        if (line.rfind("run ", 0) != 0) continue;
        // The program path is quoted or ends at the first blank.
        size_t end = line[4] == '"' ? line.find('"', 5) + 1 : line.find(' ', 4);
        end = line.find_first_not_of(' ', end);
        runs.push_back(end == std::string::npos ? std::string() : line.substr(end));
    }
    return runs;
}

std::vector<std::string> FakeEncoderFolder::Replies() const {
    std::vector<std::string> replies;
    for (const std::string& line : LogLines())
        if (line.rfind("run ", 0) != 0) replies.push_back(line);
    return replies;
}

namespace {

struct BoxSearch {
    const std::string* text;
    HWND found;
};

BOOL CALLBACK MatchText(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    char text[512] = "";
    GetWindowTextA(child, text, sizeof text);
    // Only an exact, case-sensitive match of the whole text counts; returning TRUE keeps the
    // enumeration going.
    if (*search->text != text) return TRUE;
    search->found = GetAncestor(child, GA_ROOT);
    return FALSE;
}

BOOL CALLBACK MatchBox(HWND hwnd, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char className[16] = "";
    GetClassNameA(hwnd, className, sizeof className);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd) || lstrcmpA(className, "#32770") != 0) return TRUE;
    EnumChildWindows(hwnd, MatchText, param);
    return reinterpret_cast<BoxSearch*>(param)->found ? FALSE : TRUE;
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(std::string text, int button, DWORD timeoutMs)
    : m_text(std::move(text)), m_button(button), m_thread([this, timeoutMs] { Watch(timeoutMs); }) {}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    if (m_thread.joinable()) m_thread.join();
}

bool MessageBoxAnswerer::Answered() {
    if (m_thread.joinable()) m_thread.join();
    return m_answered;
}

void MessageBoxAnswerer::Watch(DWORD timeoutMs) {
    BoxSearch search{&m_text, nullptr};
    if (!WaitUntil([&] {
            EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        }, timeoutMs))
        return;
    char caption[256] = "";
    GetWindowTextA(search.found, caption, sizeof caption);
    m_caption = caption;
    PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(m_button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(search.found, m_button)));
    m_answered = true;
}
