#include "HelpLaunch.h"

#include <ole2.h>
#include <shellapi.h>

#include "LinkText.h"
#include "ProgramFolder.h"

namespace {

const DWORD kRegistryValueBytes = 260;
const char kHtmlHelpServerKey[] = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
const WORD kHtmlHelpOrdinal = 14;  // HtmlHelpA

using HtmlHelpEntry = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

HMODULE g_htmlHelpModule = nullptr;
HtmlHelpEntry g_htmlHelpEntry = nullptr;
bool g_htmlHelpFailed = false;

const UINT kShowContents = WM_APP;

void ShowContentsHere() {
    char folder[kPathBufferSize];
    std::string topic;
    if (GetProgramFolder(folder) && HelpTopicPath(folder, topic))
        CallHtmlHelp(nullptr, topic.c_str(), 0 /* HH_DISPLAY_TOPIC */, 0);
}

// HTML Help may hold the thread that opens it for seconds (up to ten in a
// new Wine prefix, while COM waits for a service still starting), and its
// viewer lives on that thread: so it gets a thread of its own, never the
// main window's. A request that comes while the viewer is in a modal loop of
// its own is dropped: the viewer is there already.
DWORD WINAPI RunHelpThread(void* queueReady) {
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue the requests are posted to
    SetEvent(static_cast<HANDLE>(queueReady));
    OleInitialize(nullptr);  // the viewer shows its pages in a browser control
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && message.message == kShowContents) {
            ShowContentsHere();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    OleUninitialize();
    return 0;
}

// The help thread, started on the first request; 0 when it cannot start.
DWORD HelpThreadId() {
    static const DWORD id = [] {
        HANDLE queueReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (!queueReady) return DWORD{0};
        DWORD threadId = 0;
        HANDLE thread = CreateThread(nullptr, 0, RunHelpThread, queueReady, 0, &threadId);
        if (thread) {
            WaitForSingleObject(queueReady, INFINITE);
            CloseHandle(thread);
        }
        CloseHandle(queueReady);
        return thread ? threadId : DWORD{0};
    }();
    return id;
}

}  // namespace

LONG ReadClassesRootValue(const char* keyName, std::string& value) {
    HKEY key;
    const LONG opened = RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_QUERY_VALUE, &key);
    if (opened != ERROR_SUCCESS) return opened;
    char data[kRegistryValueBytes + 1] = "";
    DWORD size = kRegistryValueBytes;
    DWORD type = 0;
    const LONG read = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return read;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
    data[size < kRegistryValueBytes ? size : kRegistryValueBytes] = '\0';
    value = data;
    return ERROR_SUCCESS;
}

INT_PTR OpenTarget(const char* target, int showCommand) {
    const INT_PTR shell =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, showCommand));
    if (shell > 32) return shell;

    // The shell could not: try the program that opens web pages.
    std::string handlerClass, handler, command;
    if (ReadClassesRootValue(".htm", handlerClass) != ERROR_SUCCESS) return shell;
    if (ReadClassesRootValue((handlerClass + "\\shell\\open\\command").c_str(), handler) != ERROR_SUCCESS)
        return shell;
    if (!ComposeHandlerCommand(handler, target, command)) return shell;
    return WinExec(command.c_str(), static_cast<UINT>(showCommand));
}

void ShowHelpContents() {
    if (const DWORD thread = HelpThreadId()) PostThreadMessageA(thread, kShowContents, 0, 0);
}

HWND CallHtmlHelp(HWND caller, const char* file, UINT command, DWORD_PTR data) {
    if (g_htmlHelpFailed) return nullptr;
    if (!g_htmlHelpModule) {
        std::string server;
        if (ReadClassesRootValue(kHtmlHelpServerKey, server) == ERROR_SUCCESS)
            g_htmlHelpModule = LoadLibraryA(server.c_str());
        if (!g_htmlHelpModule) g_htmlHelpModule = LoadLibraryA("hhctrl.ocx");
        if (!g_htmlHelpModule) {
            g_htmlHelpFailed = true;
            return nullptr;
        }
    }
    if (!g_htmlHelpEntry) {
        g_htmlHelpEntry =
            reinterpret_cast<HtmlHelpEntry>(reinterpret_cast<void*>(
                GetProcAddress(g_htmlHelpModule, MAKEINTRESOURCEA(kHtmlHelpOrdinal))));
        if (!g_htmlHelpEntry) {
            g_htmlHelpFailed = true;
            return nullptr;
        }
    }
    return g_htmlHelpEntry(caller, file, command, data);
}
