/*
 * Copies the built TarvelVideoConverter.exe into a temporary folder and starts it there with the
 * Tip of the Day turned off. It waits up to kHang for a window titled with the program's name,
 * closes it with WM_CLOSE, and expects the process to end within kHang.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testsupport;

namespace {

TEST(Startup, MainWindowAppearsWithItsCaptionAndCloses) {
    AppProfile profile;
    profile.WriteNumber("Tip", "StartUp", 1);  // no Tip of the Day before the main window
    TempFolder folder;
    ASSERT_TRUE(CopyInto(DistFolder() + "TarvelVideoConverter.exe", folder.Path()));

    std::string commandLine = "\"" + folder.File("TarvelVideoConverter.exe") + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               folder.Path().c_str(), &startup, &process));

    HWND main = WaitForWindow(process.dwProcessId, "Tarvel Video Converter", kHang);
    EXPECT_NE(main, nullptr);
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    const DWORD waited = WaitForSingleObject(process.hProcess, kHang);
    // A process still running is terminated before the expectation, so a hung program does not
    // outlive the test.
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
