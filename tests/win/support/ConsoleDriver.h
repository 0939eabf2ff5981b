// Runs tarvel-convert.exe from a program folder as a script does: its
// output and errors read from a pipe, its exit status kept.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"

struct ConsoleRun {
    DWORD status = STILL_ACTIVE;
    std::string output;  // its output and errors as they came
};

// The console converter of `folder` (which ends in "\\"), run to its end;
// `watch` sees the output so far each time more of it comes.
ConsoleRun RunConsoleConverter(const std::string& folder, const std::vector<std::string>& arguments,
                               const std::function<void(const std::string&)>& watch = {});

// A program folder holding the console converter, the bridge and FFmpeg,
// as the zip and the installer lay them out.
class ConsoleConverter {
public:
    ConsoleConverter();
    bool Ready() const { return m_ready; }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    ConsoleRun Run(const std::vector<std::string>& arguments,
                   const std::function<void(const std::string&)>& watch = {}) const {
        return RunConsoleConverter(m_folder.Path(), arguments, watch);
    }

private:
    testsupport::TempFolder m_folder;
    bool m_ready = true;
};
