// Helpers for tests that run the scripted fake encoder (FakeEncoder.cpp)
// and answer the converter's message boxes.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

// The script line that ends a run with this exit status.
inline std::string ExitLine(uint32_t status) { return "exit " + std::to_string(status) + "\n"; }

// A fresh program folder holding the fake encoder as tarvelenc.exe.
class FakeEncoderFolder {
public:
    FakeEncoderFolder();

    bool Ready() const { return m_ready; }
    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return m_folder.File(name); }

    // The script format is described in FakeEncoder.cpp.
    void SetScript(const std::string& text) const;

    // The argument text of each run, in order.
    std::vector<std::string> Runs() const;
    // "reply <code> <value> <reply>", "waiting" and "stopped" lines, in order.
    std::vector<std::string> Replies() const;

private:
    std::vector<std::string> LogLines() const;

    testsupport::TempFolder m_folder;
    bool m_ready;
};

// Watches, from a thread of its own, for a message box of this process
// whose text is `text`, and presses `button` (IDOK, IDYES, IDNO) on it.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer(std::string text, int button, DWORD timeoutMs = testsupport::kHang);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    // Waits for the watch to end; true when the box was found and answered.
    bool Answered();
    // The caption of the box answered.
    const std::string& Caption() const { return m_caption; }

private:
    void Watch(DWORD timeoutMs);

    std::string m_text;
    int m_button;
    std::string m_caption;
    std::atomic<bool> m_answered{false};
    std::thread m_thread;
};
