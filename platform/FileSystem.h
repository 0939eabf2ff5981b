// The file system as the add and the batch use it, and creating the output
// folder with its missing parents.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConverterPorts.h"

bool IsFolder(const std::string& path);

// True when the folder exists or was made; false when it cannot be made.
bool CreateFolderPath(std::string path);

// Holds `name` (a path, in any case) for this process until it ends,
// however it ends; false while another running process, or this one
// already, holds it.
bool HoldForThisProcess(const std::string& name);

// The list of working files in progress beside the settings; "" when the
// program folder is too long to hold it.
std::string ProgramWorkingList();

class WindowsFileSystem : public FileSystemPort {
public:
    // `workingList` keeps the working files in progress; "" keeps none.
    explicit WindowsFileSystem(std::string workingList = ProgramWorkingList());

    bool Exists(const std::string& path) override;
    bool IsFolder(const std::string& path) override { return ::IsFolder(path); }
    std::optional<uint64_t> FileSize(const std::string& path) override;
    bool CreateFolderPath(const std::string& folder) override { return ::CreateFolderPath(folder); }
    bool Delete(const std::string& path) override;
    std::string WorkingName(const std::string& path) override;
    void ForgetWorkingFile(const std::string& working) override;
    std::vector<std::string> LeftWorkingFiles() override;
    bool MoveNoReplace(const std::string& from, const std::string& to) override;
    std::optional<std::string> ReadText(const std::string& path) override;
    bool ReplaceWith(const std::string& from, const std::string& to) override;
    bool WriteNewText(const std::string& path, const std::string& text) override;
    std::vector<std::string> FileNamesIn(const std::string& folder) override;
    // Whether a converter sharing the list, other than this one, is writing
    // a file now.
    bool OthersConverting();

private:
    // Reads the list, lets `edit` change it and writes it back; without a
    // list, or when it cannot be opened, nothing is kept.
    void EditWorkingList(const std::function<void(std::vector<std::string>&)>& edit);

    std::string m_workingList;
};

// The system's tick count.
class TickClock : public ClockPort {
public:
    uint32_t NowMs() override;
};
