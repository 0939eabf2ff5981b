// The tracks of a source beside its picture: sound, subtitles, chapters and
// the tags worth keeping, as ffprobe lists them without decoding.
#pragma once

#include <string>
#include <vector>

namespace tarvelenc {

std::vector<std::string> TrackListArguments(const std::string& input);

struct SourceTracks {
    struct Audio {
        int channels = 0;      // 0 when not said
        bool isDefault = false;
        bool readable = true;  // the engine knows its codec
        std::string title;
    };
    struct Subtitle {
        enum Kind { Text, Picture, Unreadable } kind = Text;
        std::string title;
    };

    bool known = false;  // the list could be read; nothing else is then
    std::vector<Audio> audio;  // in the file's order
    std::vector<Subtitle> subtitles;
    int chapters = 0;
    std::string creationTime;  // as the file states it; "" when not
    double pictureAndSound = 0;  // the longest picture or sound track as stated; 0 when none is

    // The length a file states, less what only its subtitles add: a cue
    // past the picture's end lengthens the file, not what can be read of it.
    double ReadableLength(double stated) const;

    // The source's default sound track among the readable ones: the first
    // marked default, or else the first; -1 when none can be read.
    int DefaultAudio() const;
};

SourceTracks ParseSourceTracks(const std::string& text);

}  // namespace tarvelenc
