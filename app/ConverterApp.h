// The application: start-up, the main window's run, shutdown.
#pragma once

#include "App.h"

class CConverterApp : public CApp {
public:
    CConverterApp() { SetProfileKey("Tarvel", "Tarvel Video Converter"); }

    BOOL InitInstance() override;
    int ExitInstance() override;

    void ShowStartupTip();
};
