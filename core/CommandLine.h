// The console converter's command line, and what it prints: the same
// conversions as the window's, from a script or a scheduled task.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BatchReport.h"
#include "ConversionSettings.h"
#include "OutputFormats.h"
#include "RowStatus.h"

struct CommandLine {
    std::vector<std::string> inputs;  // files and folders, as given
    std::string settingsFile;         // "": option.ini beside the program
    std::string outputFolder;         // "": the saved one
    int32_t format = -1;              // an index of OutputFormats; -1: the saved one
    int32_t tvMode = -1;              // an index of TvModes; -1: the saved one
    std::string aspect;               // "4:3" and the like; "": the saved one
    bool help = false;
    std::string error;                // what is wrong, naming the option; "" when nothing
};

// "mpeg1" for "MPEG-1": a format's name as --format takes it.
std::string FormatWord(const OutputFormatInfo& format);

// The arguments after the program's name, as UTF-8.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Takes the line's format, TV mode and aspect into the settings; what is
// wrong with them ("" when nothing): an aspect the format does not offer.
std::string ApplyCommandLine(const CommandLine& line, SettingsRecord& settings);

// What --help prints.
std::string CommandLineHelp();

// The console converter's exit statuses.
enum ConsoleExit {
    ExitAllConverted = 0,
    ExitSomeFailed = 1,     // each failed file was named
    ExitWrongCommand = 2,   // the command line is wrong
    ExitCouldNotRun = 3,    // the engine is missing, the output folder cannot be made or written
    ExitStoppedByUser = 4,  // Ctrl+C or Ctrl+Break
};

// How a batch (after an add that left out `refused` files) ends the program.
int ConsoleExitStatus(const BatchOutcome& outcome, size_t refused);

// A file's lines: "2/5 holiday.mov: converting" as it starts, and as it
// ends "2/5 holiday.mov -> D:\out\holiday.mp4 ... done in 00:01:12" or
// "3/5 broken.avi: failed: <reason>"; "" for a state with nothing to say.
std::string FileLine(int number, int count, const std::string& input, const RowStatus& status,
                     uint32_t seconds);
