// Runs the real program from a fresh program folder (with the scripted fake
// encoder as its encoder) and drives its windows from this process, as a
// user would: clicks, list selections, message boxes found by their text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "FakeEncoderKit.h"
#include "JobListColumns.h"

class ProgramDriver {
public:
    ProgramDriver();
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    FakeEncoderFolder& Folder() { return m_folder; }
    // Starts with the start-up tip switched off; tests of the tip change that.
    testsupport::AppProfile& Profile() { return m_profile; }

    // Later starts run the program of `other`'s folder, as a second
    // converter started from one installation: they share its settings,
    // its encoder's script and its list of working files.
    void UseProgramFolderOf(const ProgramDriver& other) { m_programFolder = other.m_programFolder; }

    // Starts the program and waits for its main window.
    bool Start(const std::string& arguments = "");
    // Starts it (again, after Close) without waiting for anything.
    bool Launch(const std::string& arguments = "");
    bool WaitForMain(DWORD timeoutMs = testsupport::kHang);
    // Whether the main window shows now, without waiting for it.
    bool MainShown();
    HWND Main() const { return m_main; }
    HWND Item(int id) const { return GetDlgItem(m_main, id); }
    DWORD ProcessId() const { return m_process.dwProcessId; }

    // Closes the main window and waits for the process; its exit code.
    DWORD Close();
    // Ends the program at once, as the Task Manager or a Windows that ends
    // its session does; true once it has ended.
    bool Kill(UINT exitCode = 1);
    bool Running() const;

    // A click that does not wait for what the click starts.
    void Click(int id) const;
    void Command(int id) const;  // a menu command
    void SelectCombo(int id, int index) const;

    std::string Text(HWND window) const;
    int ComboCount(int id) const;
    int ComboSelection(int id) const;
    std::string ComboItem(int id, int index) const;
    std::vector<std::string> ComboItems(int id) const;
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != 0; }

    // The same for the lists of the program's other windows, its dialogs.
    static void SelectCombo(HWND dialog, int id, int index);
    static int ComboSelection(HWND combo);
    static std::string ComboItem(HWND combo, int index);
    static std::vector<std::string> ComboItems(HWND combo);

    // The job list, read across the process boundary.
    int RowCount() const;
    std::string Cell(int row, JobListColumn column) const;
    // The tip the list shows over a row, as the window answers the list.
    std::string RowTip(int row) const;
    int SelectedRow() const;
    void SelectRow(int row) const;
    // A point inside the row, in the list's client coordinates.
    POINT RowPoint(int row) const;
    // A right click at that point of the list, as the mouse gives it.
    void RightClickList(POINT at) const;

    // Files and folders dropped on the main window, as Explorer drops them
    // (UTF-16 names; the paths here are UTF-8).
    void DropFiles(const std::vector<std::string>& paths) const;
    // A key pressed and released in a window of the program, as a posted
    // message: no modifier keys are down.
    void PostKey(HWND window, WPARAM key) const;
    // A key with Shift held, as real keyboard input to the focused window.
    static void TypeShifted(WORD key);

    // A top-level window of the program whose text (caption, or the
    // static text of a message box) contains `text`; null after the time-out.
    HWND WaitForWindowWithText(const std::string& text, DWORD timeoutMs = testsupport::kHang) const;
    // A top-level window of the program with that text, shown now; null when none is.
    HWND WindowWithText(const std::string& text) const;
    // A popup menu, once one shows; null when none does.
    HWND WaitForPopupMenu(DWORD timeoutMs = testsupport::kHang) const;
    // A window of the program, other than the main one, with a control
    // whose text contains `text`.
    HWND WaitForWindowWithChildText(const std::string& text, DWORD timeoutMs = testsupport::kHang) const;
    // Waits for a message box with that text and presses `button` on it.
    // Gives the box's caption, or "" when no box came.
    std::string Answer(const std::string& text, int button, DWORD timeoutMs = testsupport::kHang) const;
    // Every message-box text visible now.
    std::vector<std::string> OpenBoxTexts() const;

    // Waits until the program has handled every message posted to it so
    // far, for a test whose point is that one of them changed nothing: an
    // About request queued behind them shows its box once they are done,
    // and the box is closed again. False when it never showed.
    bool CatchUp() const;
    // Has each window of the program paint what waits to be painted, and
    // waits until it has, so that the display shows what the windows hold.
    bool WaitUntilPainted() const;

    // Adds the files through the program's own open-file dialog; they must
    // all lie in one folder.
    bool AddFiles(const std::vector<std::string>& paths, DWORD timeoutMs = testsupport::kHang) const;

private:
    testsupport::AppProfile m_profile;
    FakeEncoderFolder m_folder;
    std::string m_programFolder;  // where the program started is
    PROCESS_INFORMATION m_process{};
    HWND m_main = nullptr;
};
