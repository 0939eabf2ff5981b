/*
 * Runs the process's single application object. The constructor registers it globally, WinMain
 * finds it with GetApp, and Run names the application, sets a default profile key and calls
 * InitInstance, pumping messages until WM_QUIT only when that returns true. The profile methods
 * read and write values under the current user's registry key built from m_profileKey, opening and
 * closing the section key on every call. Message boxes and string loading use the same global
 * object when it exists.
 */
#include "App.h"

#include <cstring>

#include "PathText.h"
#include "Window.h"

namespace {

CApp* g_app = nullptr;

}  // namespace

std::string ApplicationName() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return WithoutExtension(FileNamePart(path));
}

CApp::CApp() { g_app = this; }

CApp::~CApp() {
    // The global is cleared only while it still points here, so destroying another instance leaves
    // the registered one in place.
    if (g_app == this) g_app = nullptr;
}

CApp* GetApp() { return g_app; }

BOOL CApp::InitInstance() { return FALSE; }

int CApp::ExitInstance() { return m_exitCode; }

int CApp::Run(HINSTANCE instance) {
    m_instance = instance;
    m_appName = ApplicationName();
    // A key set before Run is kept; otherwise both parts are the executable's name, so app.exe
    // gets Software\app\app.
    if (m_profileKey.empty()) SetProfileKey(m_appName.c_str(), m_appName.c_str());
    if (InitInstance()) {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The WM_QUIT message's wParam, the code given to PostQuitMessage, is what ExitInstance
        // returns by default.
        m_exitCode = static_cast<int>(msg.wParam);
    }
    return ExitInstance();
}

void CApp::SetProfileKey(const char* company, const char* product) {
    m_profileKey = std::string("Software\\") + company + "\\" + product;
}

namespace {

// The section's key, or null when it cannot be opened (or made, for writing).
HKEY OpenSection(const std::string& profileKey, const char* section, bool write) {
    const std::string name = profileKey + "\\" + section;
    HKEY key = nullptr;
    // Writing creates a missing section key with set-value access only; reading merely opens it
    // for queries.
    const LONG opened = write ? RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                                nullptr, &key, nullptr)
                              : RegOpenKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, KEY_QUERY_VALUE, &key);
    return opened == ERROR_SUCCESS ? key : nullptr;
}

bool SetValue(const std::string& profileKey, const char* section, const char* name, DWORD type, const void* data,
              DWORD size) {
    HKEY key = OpenSection(profileKey, section, true);
    if (!key) return false;
    const LONG written = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}

}  // namespace

UINT CApp::GetProfileInt(const char* section, const char* key, int defaultValue) const {
    HKEY sectionKey = OpenSection(m_profileKey, section, false);
    if (!sectionKey) return static_cast<UINT>(defaultValue);
    DWORD value = 0, type = 0, size = sizeof value;
    const LONG read = RegQueryValueExA(sectionKey, key, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(sectionKey);
    // A missing value, or one stored with another type, yields the default.
    return read == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(defaultValue);
}

bool CApp::WriteProfileInt(const char* section, const char* key, int value) const {
    const DWORD number = static_cast<DWORD>(value);
    return SetValue(m_profileKey, section, key, REG_DWORD, &number, sizeof number);
}

std::string CApp::GetProfileString(const char* section, const char* key, const char* defaultValue) const {
    HKEY sectionKey = OpenSection(m_profileKey, section, false);
    if (!sectionKey) return defaultValue;
    char value[256] = "";
    // One byte is held back so a terminator can always follow the data.
    DWORD type = 0, size = sizeof value - 1;
    const LONG read = RegQueryValueExA(sectionKey, key, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(sectionKey);
    if (read != ERROR_SUCCESS || type != REG_SZ) return defaultValue;
    // Registry strings need not be stored with a terminator, so one is written after the returned
    // size, clamped to the last byte.
    value[size < sizeof value ? size : sizeof value - 1] = '\0';
    return value;
}

bool CApp::WriteProfileString(const char* section, const char* key, const char* value) const {
    // The size counts the terminator, which REG_SZ data includes.
    return SetValue(m_profileKey, section, key, REG_SZ, value, static_cast<DWORD>(std::strlen(value) + 1));
}

std::string LoadAppString(UINT id) {
    char text[1024] = "";
    const CApp* app = GetApp();
    LoadStringA(app ? app->m_instance : nullptr, id, text, sizeof text);
    return text;
}

int AppMessageBox(const char* text, UINT type, const char* caption) {
    CApp* app = GetApp();
    HWND owner = GetActiveWindow();
    // The active window owns the box; without one the main window does, so the box stays tied to
    // the program.
    if (!owner && app && app->m_mainWindow) owner = app->m_mainWindow->m_hWnd;
    const std::string name = caption ? caption : app ? app->m_appName : ApplicationName();
    return MessageBoxA(owner, text, name.c_str(), type);
}

void ParseCommandLine(CommandLineInfo& info, const char* commandLine) {
    info = CommandLineInfo{};
    const char* p = commandLine ? commandLine : "";
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        bool quoted = false;
        // Words split at spaces and tabs outside double quotes; a quote toggles quoting and stays
        // in the word.
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"') quoted = !quoted;
            ++p;
        }
        const std::string word(start, p);
        // Only Embedding or Automation after / or -, in any case, change anything: -embedding
        // turns the splash off, while /x and bare words are ignored.
        if (word.size() > 1 && (word[0] == '/' || word[0] == '-')) {
            const std::string flag = word.substr(1);
            if (lstrcmpiA(flag.c_str(), "Embedding") == 0 || lstrcmpiA(flag.c_str(), "Automation") == 0)
                info.showSplash = false;
        }
    }
}
