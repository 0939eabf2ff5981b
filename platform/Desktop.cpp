/*
 * Carries a batch's state to Windows. BatchStarted holds off system sleep and creates the taskbar
 * list on first use; ShowProgress then drives the taskbar button's bar, and BatchEnded clears the
 * bar and flashes the button when another program is in front. PutToSleep and ShutDown either
 * append the request to the file named by TARVEL_POWER_REQUESTS or ask Windows itself.
 * ShowInFolder opens Explorer with the file selected, or else just the folder.
 */
#include "Desktop.h"

#include <powrprof.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "PathText.h"
#include "WideText.h"

WindowsDesktop::~WindowsDesktop() {
    // Releases the single reference kept since BatchStarted created it.
    if (m_taskbar) m_taskbar->Release();
}

void WindowsDesktop::BatchStarted() {
    // The computer stays awake; the display may still sleep.
    SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    // Created on the first batch and kept for later ones; when creation fails, m_taskbar stays
    // null and every progress call does nothing.
    if (!m_taskbar) {
        void* taskbar = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, &taskbar))) {
            m_taskbar = static_cast<ITaskbarList3*>(taskbar);
            // The interface may be used only after HrInit succeeds, so on failure it is dropped
            // here.
            if (FAILED(m_taskbar->HrInit())) {
                m_taskbar->Release();
                m_taskbar = nullptr;
            }
        }
    }
    // Puts an empty normal bar on the button at once.
    ShowProgress(0, Running);
}

void WindowsDesktop::ShowProgress(int32_t perMille, TaskState state) {
    if (!m_taskbar) return;
    // Indexed by state, so the order has to follow TaskState's values.
    const TBPFLAG flags[] = {TBPF_NORMAL, TBPF_PAUSED, TBPF_ERROR};
    m_taskbar->SetProgressState(m_window, flags[state]);
    // Out of 1000, so a perMille of 250 fills a quarter of the bar.
    m_taskbar->SetProgressValue(m_window, static_cast<ULONGLONG>(perMille), 1000);
}

void WindowsDesktop::BatchEnded() {
    // ES_CONTINUOUS alone withdraws the system-required request set in BatchStarted.
    SetThreadExecutionState(ES_CONTINUOUS);
    if (m_taskbar) m_taskbar->SetProgressState(m_window, TBPF_NOPROGRESS);
    // Called back to the program only when the user is elsewhere.
    DWORD process = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &process);
    if (process == GetCurrentProcessId()) return;
    FLASHWINFO flash = {};
    flash.cbSize = sizeof flash;
    flash.hwnd = m_window;
    // FLASHW_TIMERNOFG keeps the button flashing until the window comes to the foreground.
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

std::string WindowsDesktop::PowerRequestsFile() {
    char path[MAX_PATH] = "";
    // A length of 0 means unset. A length not below the buffer size is the size that would have
    // been needed, so a value too long is treated as unset.
    const DWORD length = GetEnvironmentVariableA("TARVEL_POWER_REQUESTS", path, sizeof path);
    return length > 0 && length < sizeof path ? path : "";
}

bool WindowsDesktop::Record(const std::string& request) {
    // OPEN_ALWAYS creates the file when needed, and FILE_APPEND_DATA adds each request as a new
    // line at its end.
    const HANDLE file = CreateFileA(PowerRequestsFile().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::string line = request + "\n";
    DWORD written = 0;
    const bool ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return ok;
}

bool WindowsDesktop::PutToSleep() {
    if (!PowerRequestsFile().empty()) return Record("sleep");
    return SetSuspendState(FALSE, FALSE, FALSE) != FALSE;
}

bool WindowsDesktop::ShutDown() {
    if (!PowerRequestsFile().empty()) return Record("shut down");
    // A program may ask only with the shutdown privilege switched on.
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges = {};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        // Whether the privilege was enabled is not checked; ExitWindowsEx's own result is what the
        // caller gets.
        if (LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        CloseHandle(token);
    }
    return ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF,
                         SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED) != FALSE;
}

void WindowsDesktop::ShowInFolder(const std::string& file) {
    // The path is taken as UTF-8 and widened for the shell.
    if (PIDLIST_ABSOLUTE item = ILCreateFromPathW(Widen(file, CP_UTF8).c_str())) {
        const HRESULT shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
        ILFree(item);
        if (SUCCEEDED(shown)) return;
    }
    // Reached when the item list cannot be built or the selection fails; it then opens only the
    // containing folder.
    ShellExecuteW(m_window, L"open", Widen(FolderOf(file), CP_UTF8).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
