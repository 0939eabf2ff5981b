#include "HelpLaunch.h"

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
    char folder[kPathBufferSize];
    std::string topic;
    if (GetProgramFolder(folder) && HelpTopicPath(folder, topic)) CallHtmlHelp(nullptr, topic.c_str(), 0 /* HH_DISPLAY_TOPIC */, 0);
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
