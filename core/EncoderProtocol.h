// What the converter and its encoder program tarvelenc.exe say to each
// other: the argument text's mode, the reports the encoder sends to the
// converter's window, and the encoder's exit status. Both sides and the test
// encoder take every number from here.
#pragma once

#include <cstdint>
#include <initializer_list>

// The encoder sends this message number to the window whose handle ends its
// argument text; wParam is the code, lParam the signed 32-bit value. The
// reply to a progress report is 1 when the encoder must stop.
constexpr unsigned WM_ENCODER_NOTIFY = 0x720;

enum EncoderNotifyCode : uint32_t {
    NotifyDuration = 1,   // whole seconds
    NotifyWidth = 2,      // pixels
    NotifyHeight = 3,     // pixels
    NotifyFrameRate = 4,  // frames per second in units of kFrameRateUnit
    NotifyIgnored = 5,
    NotifyProgress = 6,   // whole seconds into the file
    NotifyLeftOut = 7,    // what of the source the output could not keep, once, as PackLeftOut gives it
};

// What of a source a converted file does without, and why: tracks and
// chapters the output's format cannot hold, picture subtitles where it holds
// text ones, and tracks that could not be read.
struct LeftOutTracks {
    int subtitlesNotHeld = 0;
    int pictureSubtitles = 0;
    int audioNotHeld = 0;  // beyond the one track the format holds
    int unreadableAudio = 0;
    int unreadableSubtitles = 0;
    bool chaptersNotHeld = false;

    bool Any() const {
        return subtitlesNotHeld || pictureSubtitles || audioNotHeld || unreadableAudio || unreadableSubtitles ||
               chaptersNotHeld;
    }
};

// Six bits a count (more than 63 is told as 63) and the chapters above them.
constexpr int32_t PackLeftOut(const LeftOutTracks& t) {
    int32_t packed = 0, shift = 0;
    for (const int count : {t.subtitlesNotHeld, t.pictureSubtitles, t.audioNotHeld, t.unreadableAudio,
                            t.unreadableSubtitles}) {
        packed |= (count < 0 ? 0 : count > 63 ? 63 : count) << shift;
        shift += 6;
    }
    return packed | (t.chaptersNotHeld ? 1 << 30 : 0);
}

constexpr LeftOutTracks UnpackLeftOut(int32_t packed) {
    LeftOutTracks t;
    int* const counts[] = {&t.subtitlesNotHeld, &t.pictureSubtitles, &t.audioNotHeld, &t.unreadableAudio,
                           &t.unreadableSubtitles};
    for (int i = 0; i < 5; ++i) *counts[i] = packed >> (6 * i) & 63;
    t.chaptersNotHeld = (packed >> 30 & 1) != 0;
    return t;
}

// The probe's frame rate travels as an integer: fps / kFrameRateUnit.
constexpr double kFrameRateUnit = 0.0000001;

// The next-to-last number of the argument text.
enum EncoderMode : int32_t { ModeConvert = 0, ModeProbe = 1 };

// The bridge's own statuses keep clear of 1, which a process ended from Task
// Manager or by taskkill gets, and of the NTSTATUS codes of a crash: any
// other status means the bridge did not end on its own.
enum EncoderExitStatus : int32_t {
    ExitDone = 0,
    ExitUnreadable = 65,       // the input could not be read or the tool failed
    ExitBadRequest = 66,       // the argument text could not be understood
    ExitWouldReplaceInput = 67,
    ExitStopped = 68,          // the converter asked to stop
    ExitEngineMissing = 69,    // FFmpeg (ffmpeg or ffprobe) is missing or cannot start
    ExitCannotWrite = 70,      // the output cannot be written: folder gone, read-only, full, name refused
    ExitPartial = 71,          // the output is whole but shorter than the source: part could not be read
    ExitEndedFromOutside = 72, // FFmpeg, or what ran it, was ended by someone other than the bridge
};

// Whether a process's exit status is one the bridge ends with on its own.
constexpr bool IsBridgeExitStatus(uint32_t status) {
    return status == ExitDone || (status >= ExitUnreadable && status <= ExitEndedFromOutside);
}
