// Windows' own signals of a long task (sleep held off, the taskbar
// button's progress, a flash at the end) and Explorer for the output.
#pragma once

#include <windows.h>

#include <string>

#include "ConverterPorts.h"

struct ITaskbarList3;

class WindowsDesktop : public DesktopPort {
public:
    WindowsDesktop() = default;
    ~WindowsDesktop() override;
    WindowsDesktop(const WindowsDesktop&) = delete;
    WindowsDesktop& operator=(const WindowsDesktop&) = delete;

    // The window whose taskbar button shows the batch.
    void Attach(HWND window) { m_window = window; }

    void BatchStarted() override;
    void ShowProgress(int32_t perMille, TaskState state) override;
    void BatchEnded() override;
    void ShowInFolder(const std::string& file) override;

    // Windows' own requests, as the Start menu makes them; false when
    // Windows refused. Shutting down asks every program, this one too.
    bool PutToSleep();
    bool ShutDown();

private:
    // Where the window tests have the requests written instead, so that
    // their machine stays on; empty otherwise.
    std::string PowerRequestsFile();
    bool Record(const std::string& request);

    HWND m_window = nullptr;
    ITaskbarList3* m_taskbar = nullptr;  // none where the shell has no taskbar
};
