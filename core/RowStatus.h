// What became of each row of the list: the text of its Status column, and
// what a later Convert goes by.
#pragma once

#include <cstdint>
#include <string>

#include "ConversionSettings.h"

struct RowStatus {
    // Interrupted: it was converting when the program last ended without
    // finishing it (a crash, a kill, a restart); it waits as a Waiting row does.
    enum State { Waiting, Converting, Done, Failed, Stopped, Interrupted } state = Waiting;
    int percent = 0;       // of a Converting row
    std::string reason;    // of a Failed row, as the final message gives it
    std::string output;    // of a Done row: the file made; of a Failed one: the part kept, if any
    uint64_t outputBytes = 0;  // the size that file was made with
    std::string madeWith;  // of a Done row: the choices it was made with
    std::string leftOut;   // of a Done row: what of its source it does without, and why; "" for nothing
};

RowStatus InState(RowStatus::State state, const std::string& reason = std::string(), int percent = 0);

// "", "Converting 45%", "Done", "Failed: <reason>", "Stopped" or "Interrupted".
std::string RowStatusText(const RowStatus& status);

// The tip over a row: its path, with a failed row's reason; a done row's
// output, with a line on what of the source it does without.
std::string RowTipText(const RowStatus& status, const std::string& path);

// Every choice an output depends on, the folder included, as one text:
// outputs made with equal texts are alike.
std::string OutputChoicesText(const SettingsRecord& settings, const std::string& folder);
