/*
 * Starts the converter as a separate process and drives its windows from the test process. The
 * constructor fills a temporary program folder. Start or Launch runs the program there, and
 * MainShown records the main window in m_main. Nearly every other call sends or posts messages to
 * m_main or its controls, so it needs a started program with its main window found. Calls whose
 * messages carry pointers, such as list-view queries, the tip request and drops, first copy their
 * structures into memory allocated inside the program with RemoteBuffer or VirtualAllocEx. They
 * then read any answer back from there.
 */
#include "ProgramDriver.h"

#include <shlobj.h>

#include <commctrl.h>

#include "resource.h"

using namespace testsupport;

namespace {

const int kMessageBoxTextId = 0xFFFF;

struct Search {
    DWORD processId;
    std::vector<HWND> found;
};

// Only top-level windows are seen, because EnumWindows does not descend into children; returning
// TRUE visits them all.
BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->processId && IsWindowVisible(hwnd)) search->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> VisibleWindows(DWORD processId) {
    Search search{processId, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Memory inside the program, for list-view messages that carry pointers.
class RemoteBuffer {
public:
    // A failed allocation leaves m_address null; the destructor then frees nothing.
    RemoteBuffer(HANDLE process, size_t size) : m_process(process) {
        m_address = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (m_address) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    char* At(size_t offset) const { return static_cast<char*>(m_address) + offset; }
    bool Write(size_t offset, const void* data, size_t size) const {
        return WriteProcessMemory(m_process, At(offset), data, size, nullptr) != 0;
    }
    bool Read(size_t offset, void* data, size_t size) const {
        return ReadProcessMemory(m_process, At(offset), data, size, nullptr) != 0;
    }

private:
    HANDLE m_process;
    void* m_address;
};

}  // namespace

ProgramDriver::ProgramDriver() : m_programFolder(m_folder.Path()) {
    CopyInto(DistFolder() + "TarvelVideoConverter.exe", m_folder.Path());
    CopyInto(DistFolder() + "version.ini", m_folder.Path());
    // Written before any start so the program reads the tip switched off; tests can overwrite it
    // through Profile().
    m_profile.WriteNumber("Tip", "StartUp", 1);
}

ProgramDriver::~ProgramDriver() {
    if (!m_process.hProcess) return;
    // A program still running is ended with exit code 99, then given up to 5 seconds to finish
    // ending before its handles close.
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 99);
    WaitForSingleObject(m_process.hProcess, 5000);
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool ProgramDriver::Start(const std::string& arguments) { return Launch(arguments) && WaitForMain(); }

bool ProgramDriver::Launch(const std::string& arguments) {
    // Handles of an earlier run are closed so a second Launch does not leak them; m_main is
    // cleared so MainShown must find the new main window.
    if (m_process.hProcess) {
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        m_process = {};
    }
    m_main = nullptr;
    std::string commandLine = "\"" + m_programFolder + "TarvelVideoConverter.exe\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA may modify the command-line buffer, hence the writable string. The working
    // directory is the program folder, so relative file names resolve beside the program.
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, m_programFolder.c_str(),
                        &startup, &m_process)) {
        m_process = {};
        return false;
    }
    return true;
}

bool ProgramDriver::WaitForMain(DWORD timeoutMs) { return WaitUntil([&] { return MainShown(); }, timeoutMs); }

bool ProgramDriver::MainShown() {
    for (HWND hwnd : VisibleWindows(m_process.dwProcessId))
        if (GetDlgItem(hwnd, IDC_LIST_JOBS)) m_main = hwnd;
    return m_main != nullptr;
}

DWORD ProgramDriver::Close() {
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    // STILL_ACTIVE is returned when the program has not ended within kHang, which a test can tell
    // apart from a real exit code.
    if (WaitForSingleObject(m_process.hProcess, kHang) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

bool ProgramDriver::Kill(UINT exitCode) {
    return TerminateProcess(m_process.hProcess, exitCode) &&
           WaitForSingleObject(m_process.hProcess, kHang) == WAIT_OBJECT_0;
}

bool ProgramDriver::Running() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }

void ProgramDriver::Click(int id) const { PostMessageA(Item(id), BM_CLICK, 0, 0); }

void ProgramDriver::Command(int id) const { PostMessageA(m_main, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void ProgramDriver::SelectCombo(int id, int index) const { SelectCombo(m_main, id, index); }

void ProgramDriver::SelectCombo(HWND dialog, int id, int index) {
    HWND combo = GetDlgItem(dialog, id);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL alone sends no CBN_SELCHANGE, so the notification the dialog would get from a
    // user's choice is sent by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::string ProgramDriver::Text(HWND window) const {
    char text[1024] = "";
    DWORD_PTR copied = 0;
    // The time-out keeps a hung program from blocking the test; the zeroed buffer then yields an
    // empty string.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    return text;
}

int ProgramDriver::ComboCount(int id) const { return static_cast<int>(SendMessageA(Item(id), CB_GETCOUNT, 0, 0)); }

int ProgramDriver::ComboSelection(int id) const { return ComboSelection(Item(id)); }

int ProgramDriver::ComboSelection(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

std::string ProgramDriver::ComboItem(int id, int index) const { return ComboItem(Item(id), index); }

std::string ProgramDriver::ComboItem(HWND combo, int index) {
    // The wide form: the narrow one loses all but the first character on
    // its way across the process boundary under Wine.
    wchar_t wide[512] = L"";
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(wide));
    char text[512] = "";
    // Characters the ANSI code page cannot hold are replaced by the default character.
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

std::vector<std::string> ProgramDriver::ComboItems(int id) const { return ComboItems(Item(id)); }

std::vector<std::string> ProgramDriver::ComboItems(HWND combo) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(ComboItem(combo, i));
    return items;
}

int ProgramDriver::RowCount() const {
    return static_cast<int>(SendMessageA(Item(IDC_LIST_JOBS), LVM_GETITEMCOUNT, 0, 0));
}

std::string ProgramDriver::Cell(int row, JobListColumn column) const {
    const size_t textSize = 1024;
    // LVM_GETITEMTEXTA needs an LVITEMA and a text buffer in the list's own process. Both go into
    // one remote block: the structure at offset 0, and the text right after it.
    RemoteBuffer remote(m_process.hProcess, sizeof(LVITEMA) + textSize);
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = remote.At(sizeof item);
    item.cchTextMax = textSize;
    remote.Write(0, &item, sizeof item);
    const char zero = 0;
    // A zero is written where the text starts, so a row the list does not fill reads back as an
    // empty string.
    remote.Write(sizeof item, &zero, 1);
    SendMessageA(Item(IDC_LIST_JOBS), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote.At(0)));
    char text[textSize] = "";
    // Reading one byte less than the buffer keeps the local copy terminated by its zero
    // initialisation.
    remote.Read(sizeof item, text, textSize - 1);
    return text;
}

std::string ProgramDriver::RowTip(int row) const {
    const size_t textSize = 1024;
    RemoteBuffer remote(m_process.hProcess, sizeof(NMLVGETINFOTIPA) + textSize);
    NMLVGETINFOTIPA tip{};
    tip.hdr.hwndFrom = Item(IDC_LIST_JOBS);
    tip.hdr.idFrom = IDC_LIST_JOBS;
    tip.hdr.code = LVN_GETINFOTIPA;
    tip.pszText = remote.At(sizeof tip);
    tip.cchTextMax = textSize;
    tip.iItem = row;
    remote.Write(0, &tip, sizeof tip);
    const char zero = 0;
    remote.Write(sizeof tip, &zero, 1);
    // The request goes to the main window as the list's own notification, so the text is whatever
    // the program's handler writes into pszText.
    SendMessageA(Main(), WM_NOTIFY, IDC_LIST_JOBS, reinterpret_cast<LPARAM>(remote.At(0)));
    char text[textSize] = "";
    remote.Read(sizeof tip, text, textSize - 1);
    return text;
}

int ProgramDriver::SelectedRow() const {
    return static_cast<int>(
        SendMessageA(Item(IDC_LIST_JOBS), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ProgramDriver::SelectRow(int row) const {
    RemoteBuffer remote(m_process.hProcess, sizeof(LVITEMA));
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // A row of -1 makes LVM_SETITEMSTATE apply to every item, so with state 0 it clears selection
    // and focus from the whole list.
    item.state = row >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    remote.Write(0, &item, sizeof item);
    SendMessageA(Item(IDC_LIST_JOBS), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(remote.At(0)));
}

POINT ProgramDriver::RowPoint(int row) const {
    RemoteBuffer remote(m_process.hProcess, sizeof(RECT));
    // For LVM_GETITEMRECT the left field carries the rectangle kind on input. The point given is
    // 40 pixels in from the row's left edge and halfway down; rows 0 to 20 give y = 10.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    remote.Write(0, &rect, sizeof rect);
    SendMessageA(Item(IDC_LIST_JOBS), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote.At(0)));
    remote.Read(0, &rect, sizeof rect);
    return {rect.left + 40, (rect.top + rect.bottom) / 2};
}

void ProgramDriver::RightClickList(POINT at) const {
    HWND list = Item(IDC_LIST_JOBS);
    // Posting both messages delivers them in order without waiting for the program's menu loop to
    // run.
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void ProgramDriver::DropFiles(const std::vector<std::string>& paths) const {
    std::wstring names;
    for (const std::string& path : paths) {
        const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
        std::wstring name(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &name[0], length);
        // Each name keeps its terminator, and one more is added after the loop, so two paths give
        // "a\0b\0\0" as the double-terminated list DROPFILES expects.
        names += name;  // with its terminator
    }
    names += L'\0';
    DROPFILES header{};
    // pFiles is the offset from the start of the block to the first name, which follows the header
    // directly.
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    const size_t size = sizeof header + names.size() * sizeof(wchar_t);
    // The program owns the block from here on, as it owns a real drop's.
    void* block = VirtualAllocEx(m_process.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    WriteProcessMemory(m_process.hProcess, block, &header, sizeof header, nullptr);
    WriteProcessMemory(m_process.hProcess, static_cast<char*>(block) + sizeof header, names.data(),
                       names.size() * sizeof(wchar_t), nullptr);
    PostMessageA(m_main, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

void ProgramDriver::PostKey(HWND window, WPARAM key) const {
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    // The lParam holds a repeat count of 1 and the scan code in bits 16 to 23. For the key-up
    // message, the top two bits mark the key as down before and now released.
    PostMessageA(window, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageA(window, WM_KEYUP, key, 1 | (scan << 16) | 0xC0000000);
}

void ProgramDriver::TypeShifted(WORD key) {
    INPUT keys[4] = {};
    const WORD order[4] = {VK_SHIFT, key, key, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        // The first two events press Shift and the key; the last two release them in the same
        // order.
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
}

HWND ProgramDriver::WindowWithText(const std::string& text) const {
    for (HWND hwnd : VisibleWindows(m_process.dwProcessId)) {
        if (hwnd == m_main) continue;
        // Message boxes keep their text in a static child with this id, so a box matches by its
        // message as well as by its caption.
        HWND label = GetDlgItem(hwnd, kMessageBoxTextId);
        if (Text(hwnd).find(text) != std::string::npos || (label && Text(label).find(text) != std::string::npos))
            return hwnd;
    }
    return nullptr;
}

HWND ProgramDriver::WaitForWindowWithText(const std::string& text, DWORD timeoutMs) const {
    HWND found = nullptr;
    // found is assigned in the condition itself, so after a time-out it holds the null from the
    // last check.
    WaitUntil([&] { return (found = WindowWithText(text)) != nullptr; }, timeoutMs);
    return found;
}

namespace {

struct ChildTextSearch {
    const ProgramDriver* driver;
    const std::string* text;
    bool found;
};

BOOL CALLBACK MatchChildText(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ChildTextSearch*>(param);
    search->found = search->driver->Text(child).find(*search->text) != std::string::npos;
    // Returning FALSE on the first match stops enumerating that window's children.
    return !search->found;
}

}  // namespace

HWND ProgramDriver::WaitForWindowWithChildText(const std::string& text, DWORD timeoutMs) const {
    HWND match = nullptr;
    WaitUntil([&] {
        for (HWND hwnd : VisibleWindows(m_process.dwProcessId)) {
            ChildTextSearch search{this, &text, false};
            // The search is reset for each window and the main window is never enumerated. When
            // several windows match, the last one enumerated wins.
            if (hwnd != m_main) EnumChildWindows(hwnd, MatchChildText, reinterpret_cast<LPARAM>(&search));
            if (search.found) match = hwnd;
        }
        return match != nullptr;
    }, timeoutMs);
    return match;
}

HWND ProgramDriver::WaitForPopupMenu(DWORD timeoutMs) const {
    HWND menu = nullptr;
    const bool shown = WaitUntil([&] {
        // The first window of that class anywhere on the desktop is taken, whether or not it
        // belongs to the program.
        menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
    }, timeoutMs);
    return shown ? menu : nullptr;
}

std::string ProgramDriver::Answer(const std::string& text, int button, DWORD timeoutMs) const {
    HWND box = WaitForWindowWithText(text, timeoutMs);
    if (!box) return "";
    // The caption is read before the click, while the box still exists.
    const std::string caption = Text(box);
    PostMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    // Waiting for the box to be destroyed or hidden keeps the next lookup from finding the same
    // box again.
    WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    return caption;
}

std::vector<std::string> ProgramDriver::OpenBoxTexts() const {
    std::vector<std::string> texts;
    for (HWND hwnd : VisibleWindows(m_process.dwProcessId))
        if (HWND label = GetDlgItem(hwnd, kMessageBoxTextId)) texts.push_back(Text(label));
    return texts;
}

bool ProgramDriver::CatchUp() const {
    Command(ID_HELP_ABOUT);
    HWND about = nullptr;
    // A program that ended on the way handles nothing more.
    WaitUntil([&] { return (about = WindowWithText("About Tarvel Video Converter")) != nullptr || !Running(); });
    if (!about) return false;
    // Posting IDCANCEL closes the About box as its Cancel button would.
    PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
    return WaitUntil([&] { return !IsWindow(about); });
}

namespace {

// A paint request sent, not posted: the window paints what waits to be
// painted in the program's own thread before the answer comes back. (Wine
// does not tell another process whether a window waits to be painted.)
BOOL CALLBACK PaintNow(HWND window, LPARAM answered) {
    DWORD_PTR answer = 0;
    // A window that does not answer within kHang clears the shared flag, but enumeration goes on
    // so every window is still asked.
    if (IsWindowVisible(window) && !SendMessageTimeoutA(window, WM_PAINT, 0, 0, SMTO_NORMAL, kHang, &answer))
        *reinterpret_cast<bool*>(answered) = false;
    return TRUE;
}

}  // namespace

bool ProgramDriver::WaitUntilPainted() const {
    bool answered = true;
    // Parents first, each child over its parent.
    for (HWND hwnd : VisibleWindows(m_process.dwProcessId)) {
        PaintNow(hwnd, reinterpret_cast<LPARAM>(&answered));
        EnumChildWindows(hwnd, PaintNow, reinterpret_cast<LPARAM>(&answered));
    }
    return answered;
}

namespace {

// The file-name box of the open-file dialog: the combo box of the
// explorer-style dialog, or the plain edit of the older one.
HWND FileNameBox(HWND dialog) {
    if (HWND combo = GetDlgItem(dialog, 0x47C)) return combo;
    return GetDlgItem(dialog, 0x480);
}

}  // namespace

bool ProgramDriver::AddFiles(const std::vector<std::string>& paths, DWORD timeoutMs) const {
    if (paths.empty()) return false;
    Click(IDC_BUTTON_ADD);
    HWND dialog = WaitForWindowWithText("Import video files", timeoutMs);
    if (!dialog) return false;
    const std::string& first = paths.front();
    const std::string folder = first.substr(0, first.rfind('\\') + 1);
    // Enter the folder first, then name the files in it.
    SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    std::string names;
    for (const std::string& path : paths) names += "\"" + path.substr(path.rfind('\\') + 1) + "\" ";
    SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(names.c_str()));
    // This OK is posted: the program continues past its dialog, and the test waits only until the
    // dialog window is destroyed.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return WaitUntil([&] { return !IsWindow(dialog); }, timeoutMs);
}
