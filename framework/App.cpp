#include "App.h"

#include <cstdio>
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
    if (g_app == this) g_app = nullptr;
}

CApp* GetApp() { return g_app; }

BOOL CApp::InitInstance() { return FALSE; }

int CApp::ExitInstance() { return m_exitCode; }

int CApp::Run(HINSTANCE instance) {
    m_instance = instance;
    m_appName = ApplicationName();
    m_profileName = m_appName + ".ini";
    if (InitInstance()) {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        m_exitCode = static_cast<int>(msg.wParam);
    }
    return ExitInstance();
}

UINT CApp::GetProfileInt(const char* section, const char* key, int defaultValue) const {
    return GetPrivateProfileIntA(section, key, defaultValue, m_profileName.c_str());
}

bool CApp::WriteProfileInt(const char* section, const char* key, int value) const {
    return WriteProfileString(section, key, std::to_string(value).c_str());
}

std::string CApp::GetProfileString(const char* section, const char* key, const char* defaultValue) const {
    char value[256] = "";
    GetPrivateProfileStringA(section, key, defaultValue, value, sizeof value, m_profileName.c_str());
    return value;
}

bool CApp::WriteProfileString(const char* section, const char* key, const char* value) const {
    return WritePrivateProfileStringA(section, key, value, m_profileName.c_str()) != 0;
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
    if (!owner && app && app->m_mainWindow) owner = app->m_mainWindow->m_hWnd;
    const std::string name = caption ? caption : app ? app->m_appName : ApplicationName();
    return MessageBoxA(owner, text, name.c_str(), type);
}

int AppMessageBox(const char* format, const std::string& value, UINT type) {
    std::string text(std::strlen(format) + value.size() + 1, '\0');
    const int n = std::snprintf(&text[0], text.size(), format, value.c_str());
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return AppMessageBox(text.c_str(), type);
}

void ParseCommandLine(CommandLineInfo& info, const char* commandLine) {
    info = CommandLineInfo{};
    const char* p = commandLine ? commandLine : "";
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"') quoted = !quoted;
            ++p;
        }
        const std::string word(start, p);
        if (word.size() > 1 && (word[0] == '/' || word[0] == '-')) {
            const std::string flag = word.substr(1);
            if (lstrcmpiA(flag.c_str(), "Embedding") == 0 || lstrcmpiA(flag.c_str(), "Automation") == 0)
                info.showSplash = false;
        }
    }
}
