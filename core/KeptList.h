// The job list as it is kept on disk between runs of the program, so that a
// crash, a kill or a restart loses no row and no row's state.
#pragma once

#include <string>
#include <vector>

#include "ConverterPorts.h"
#include "JobListStore.h"
#include "RowStatus.h"

struct KeptRow {
    std::string path;
    MediaInfo media;
    RowStatus status;
};

// The list as text: a first line that names it and its version, a block
// for each row, and a last line that counts the rows, so that a list cut
// short is never read as a shorter one.
std::string KeptListText(const std::vector<KeptRow>& rows);

struct KeptListReading {
    enum Outcome {
        Read,
        Empty,    // no text at all
        Damaged,  // not a kept list, or one cut short
        Newer,    // kept by a later version of the program
    } outcome = Empty;
    std::vector<KeptRow> rows;
};

KeptListReading ReadKeptList(const std::string& text);

// Converters started from one folder each keep a list of their own: the
// first "job list.txt", another one running beside it "job list 2.txt",
// and so on up to kKeptLists.
const int kKeptLists = 9;
std::string KeptListName(int number);

// Writes the list beside `path` and puts it in place in one rename, so that
// a crash at any moment leaves the old list or the new one. False when the
// folder cannot be written.
bool KeepList(FileSystemPort& files, const std::string& path, const std::vector<KeptRow>& rows);

// The working file KeepList writes before the rename; one left by a crash
// is the program's own, and the next write replaces it.
std::string KeptListWorkingName(const std::string& path);

struct KeptListAtStart {
    std::vector<KeptRow> rows;  // empty when the list does not come back
    std::string told;           // one line for the user; "" when there is nothing to say
};

// The list as the next start takes it. It comes back when a row was not
// done: the row that was converting as Interrupted, a row whose file is
// gone as failed for it. A list that cannot be read is set aside under a
// name that says so, and never stops the start.
KeptListAtStart TakeKeptList(FileSystemPort& files, const std::string& path);
