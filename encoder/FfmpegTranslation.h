// The MEncoder-syntax options of the argument text, given their meaning as
// FFmpeg arguments.
#pragma once

#include <string>
#include <vector>

#include "EncoderProtocol.h"
#include "ProbeOutput.h"
#include "SourceTracks.h"

namespace tarvelenc {

// Whether the converter's letter-box setting is on. The text's expand piece
// only shows it where there is something to pad in stored pixels; the
// converter says it beside the text.
enum class Letterbox { AsTextSays, On, Off };

// What the bridge knows of a run beside the argument text.
struct RunContext {
    Letterbox letterbox = Letterbox::AsTextSays;
    SourcePicture source;
    SourceTracks tracks;  // when not known, the first sound track is all that is mapped
    // What is kept beside the picture and the main sound: less once a run
    // failed with more; what is left out for it is told as not readable.
    enum class Beside { Everything, SoundOnly, Nothing } beside = Beside::Everything;
};

struct Translation {
    bool ok = false;
    std::string error;
    std::vector<std::string> arguments;  // everything after the program name
    LeftOutTracks leftOut;               // what of the source the output will not hold
    std::string muxer;                   // FFmpeg's name of the output's format
    bool besideTheMain = false;          // tracks beside the picture and one sound track are mapped
    bool subtitles = false;              // subtitle tracks among them
};

// `progressTarget` is where FFmpeg writes its -progress blocks ("pipe:1" or a file).
Translation TranslateToFfmpeg(const std::vector<std::string>& options, const std::string& input,
                              const std::string& output, const std::string& progressTarget,
                              const RunContext& context = RunContext());

}  // namespace tarvelenc
