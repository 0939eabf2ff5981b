// The application object: one per process, constructed statically; the
// program's entry point runs it.
#pragma once

#include <windows.h>

#include <string>

class CWindow;

class CApp {
public:
    CApp();
    virtual ~CApp();
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // False: no message loop follows; the process ends after ExitInstance.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    int Run(HINSTANCE instance);

    HINSTANCE m_instance = nullptr;
    std::string m_appName;  // the executable's file name without extension
    CWindow* m_mainWindow = nullptr;

    // The application profile: values under HKEY_CURRENT_USER\<m_profileKey>\<section>,
    // numbers as DWORDs and texts as strings. The current user's part of the
    // registry is writable by every user, unlike the Windows folder.
    void SetProfileKey(const char* company, const char* product);
    UINT GetProfileInt(const char* section, const char* key, int defaultValue) const;
    bool WriteProfileInt(const char* section, const char* key, int value) const;
    std::string GetProfileString(const char* section, const char* key, const char* defaultValue) const;
    bool WriteProfileString(const char* section, const char* key, const char* value) const;

protected:
    int m_exitCode = 0;
    std::string m_profileKey;  // "Software\<company>\<product>"
};

CApp* GetApp();

// The executable's file name without its extension: the caption of the
// program's untitled message boxes.
std::string ApplicationName();

// A string of the program's string table; "" when it has none.
std::string LoadAppString(UINT id);

// Every message box of the program: owned by the active window (or the main
// window), captioned with the application's name unless a caption is given.
int AppMessageBox(const char* text, UINT type = MB_OK, const char* caption = nullptr);

// What the command line asks for; only the automation switches matter here.
struct CommandLineInfo {
    bool showSplash = true;
};
void ParseCommandLine(CommandLineInfo& info, const char* commandLine);
