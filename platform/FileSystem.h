// The file system as the add and the batch use it, and creating the output
// folder with its missing parents.
#pragma once

#include <string>

#include "ConverterPorts.h"

bool IsFolder(const std::string& path);

// True when the folder exists or was made, which also makes it the current
// directory; false when it cannot be made.
bool CreateFolderPath(std::string path);

class WindowsFileSystem : public FileSystemPort {
public:
    bool Exists(const std::string& path) override;
    bool IsFolder(const std::string& path) override { return ::IsFolder(path); }
    std::optional<uint64_t> FileSize(const std::string& path) override;
    bool CreateFolderPath(const std::string& folder) override { return ::CreateFolderPath(folder); }
    bool Delete(const std::string& path) override;
    std::string WorkingName(const std::string& path) override;
    bool MoveNoReplace(const std::string& from, const std::string& to) override;
    bool LeftByEndedRun(const std::string& path) override;
    bool WriteNewText(const std::string& path, const std::string& text) override;
    std::vector<std::string> FileNamesIn(const std::string& folder) override;
};

// The system's tick count.
class TickClock : public ClockPort {
public:
    uint32_t NowMs() override;
};
