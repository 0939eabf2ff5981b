// Adding files to the job list: each is probed and listed when the encoder
// reads it; the rest are named afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ConverterPorts.h"

struct AddPorts {
    FileSystemPort& files;
    EncoderPort& encoder;
    UserPort& user;
    JobRowsPort& rows;
};

struct AddOutcome {
    std::vector<std::string> added;
    std::vector<std::string> refused;   // the encoder could not read them, or could not start
    std::vector<std::string> tooLong;   // the path passes the limit
    int overLimit = 0;                  // left out because the list was full
    bool engineMissing = false;         // the encoder's FFmpeg is missing: nothing more was tried
};

// `outputFolder` and `format` name the output the probe's text carries.
// Up to `lanes` files are probed at once; they are listed and named in the
// order given all the same.
AddOutcome AddFiles(const AddPorts& ports, const EngineState& state, const std::vector<std::string>& paths,
                    const std::string& outputFolder, int32_t format, int lanes = 1);

// What a drop adds: a file as it is, a folder as the video files directly
// inside it, in name order.
std::vector<std::string> ExpandDroppedPaths(FileSystemPort& files, const std::vector<std::string>& dropped);
