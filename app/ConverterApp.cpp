#include "ConverterApp.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "ConverterDlg.h"
#include "Skin.h"
#include "TipDlg.h"

BOOL CConverterApp::InitInstance() {
    // The folder browser needs COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    InitSkinLibrary(m_instance);
    LoadSkinFromResource(m_instance, "KORVANE_SKIN", "SKINMAGIC");
    SetDialogSkin("Dialog");
    ShowStartupTip();

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    {
        CConverterDlg dialog;
        m_mainWindow = &dialog;
        dialog.DoModal();
        m_mainWindow = nullptr;
    }
    CoUninitialize();
    return FALSE;
}

int CConverterApp::ExitInstance() {
    ExitSkinLibrary();
    return CApp::ExitInstance();
}

void CConverterApp::ShowStartupTip() {
    CommandLineInfo commandLine;
    ParseCommandLine(commandLine, GetCommandLineA());
    if (!commandLine.showSplash) return;
    // Made even when not shown, so that the next opening shows the tip after.
    CTipDlg tip;
    if (tip.m_showAtStartup) tip.DoModal();
}
