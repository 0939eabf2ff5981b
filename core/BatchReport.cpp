/*
 * Turns each file's ending into words for the batch's messages. ResultOfExitStatus maps an encoder
 * exit status to a FileResult through EndingOfStatus, and FailureReason phrases any FileResult.
 * BatchResultText builds the final summary from those phrases, FailedFilesText the complete list,
 * and LeftOutText a row's note on tracks it dropped. Small helpers build the English plurals and
 * "a, b and c" lists these texts share.
 */
#include "BatchReport.h"

#include <cctype>
#include <cstdio>

#include "EncoderEndings.h"
#include "EncoderProtocol.h"
#include "EncoderReport.h"
#include "PathText.h"

FileResult ResultOfExitStatus(uint32_t exitCode) {
    FileResult result;
    result.kind = EndingOfStatus(exitCode).result;
    // The status is kept only for these two kinds, because only their reasons print or look it up
    // again.
    if (result.kind == FileResult::EncoderFailed || result.kind == FileResult::EndedFromOutside)
        result.exitCode = exitCode;
    return result;
}

namespace {

std::string EncoderReason(uint32_t exitCode) {
    const EncoderEnding& ending = EndingOfStatus(exitCode);
    // A status whose table entry is not an encoder failure falls back to its number, so 7 gives
    // "the encoder ended unexpectedly (7)".
    if (ending.result == FileResult::EncoderFailed) return ending.reason;
    char text[80];
    std::snprintf(text, sizeof text, "the encoder ended unexpectedly (%u)", exitCode);
    return text;
}

std::string OutsideReason(uint32_t exitCode) {
    const std::string reason = EndingOfStatus(ExitEndedFromOutside).reason;
    // A crash's NTSTATUS code, in hexadecimal, tells what happened; a kill's 1 tells nothing.
    if (exitCode <= 0xFFFF) return reason;
    // Only statuses above 0xFFFF get here. For example, 0x10000 appends " (0x00010000)" to the
    // table's reason.
    char code[32];
    std::snprintf(code, sizeof code, " (0x%08X)", exitCode);
    return reason + code;
}

}  // namespace

std::string FailureReason(const FileResult& result) {
    switch (result.kind) {
    case FileResult::Converted: return "";
    case FileResult::EncoderFailed: return EncoderReason(result.exitCode);
    case FileResult::EndedFromOutside: return OutsideReason(result.exitCode);
    case FileResult::SourceMissing: return "the file no longer exists";
    case FileResult::OutputPathTooLong: return "the output path would be longer than 255 characters";
    case FileResult::NoFreeOutputName: return "no free output name in the output folder";
    case FileResult::NoOutputWritten: return "no output was written";
    case FileResult::OutputNotNamed: return "the output could not be given its name";
    case FileResult::Partial: {
        std::string text = "only ";
        text += FormatHms(result.readSeconds);
        text += " of ";
        text += FormatHms(result.sourceSeconds);
        return text + " could be read; the part made is kept";
    }
    }
    // Reached only when kind holds a value outside the enum's named cases.
    return "";
}

std::string OutputFolderOffer(const std::string& folder) {
    return "\n\nThe files are in " + folder + "\nOpen this folder?";
}

std::string FailedFilesText(const std::vector<FailedFile>& failed) {
    std::string text;
    // Each entry ends in "\r\n", the last one too, and an empty list gives "".
    for (const FailedFile& f : failed) text += f.path + ": " + FailureReason(f.result) + "\r\n";
    return text;
}

namespace {

std::string Count(int n, const std::string& one) {
    // Count(1, "track") gives "1 track", and Count(3, "track") gives "3 tracks".
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// "a", "a and b", "a, b and c".
std::string JoinWithAnd(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

}  // namespace

std::string LeftOutText(const LeftOutTracks& left, const std::string& format) {
    if (!left.Any()) return std::string();
    std::vector<std::string> items, holds;
    // An unreadable track is counted under its own kind here and again in `unreadable` below, so
    // it is both listed and explained.
    const int subtitles = left.subtitlesNotHeld + left.unreadableSubtitles;
    const int audio = left.audioNotHeld + left.unreadableAudio;
    const int unreadable = left.unreadableAudio + left.unreadableSubtitles;
    if (subtitles > 0) items.push_back(Count(subtitles, "subtitle track"));
    if (left.pictureSubtitles > 0) items.push_back(Count(left.pictureSubtitles, "picture subtitle track"));
    if (audio > 0) items.push_back(Count(audio, "audio track"));
    if (left.chaptersNotHeld) items.push_back("the chapters");
    if (left.audioNotHeld > 0) holds.push_back("one sound track");
    if (left.subtitlesNotHeld > 0) holds.push_back("no subtitles");
    if (left.pictureSubtitles > 0) holds.push_back("subtitles as text only");
    if (left.chaptersNotHeld) holds.push_back("no chapters");
    std::string why = holds.empty() ? std::string() : format + " holds " + JoinWithAnd(holds);
    // With nothing the format cannot hold, the reason is only unreadability. One unreadable audio
    // track gives "1 audio track not kept: it could not be read".
    if (unreadable > 0 && holds.empty()) why = unreadable == 1 ? "it could not be read" : "they could not be read";
    else if (unreadable > 0) why += "; " + Count(unreadable, "track") + (unreadable == 1 ? " was" : " were") + " not readable";
    std::string text = JoinWithAnd(items) + " not kept: " + why;
    // The text always holds " not kept: ", so index 0 exists even when `items` is empty.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string BatchResultText(int fileCount, const std::vector<FailedFile>& failed, uint32_t elapsedSeconds,
                            const std::string& fullList, int leftOutFiles) {
    const std::string time = FormatHms(elapsedSeconds);
    std::string leftOut;
    // Zero or a negative count adds no line.
    if (leftOutFiles == 1) leftOut = "1 converted file does without part of its source; its row's tip says what.";
    if (leftOutFiles > 1)
        leftOut = std::to_string(leftOutFiles) +
                  " converted files do without part of their sources; their rows' tips say what.";
    if (failed.empty())
        return "Mission accomplished! Total Time:" + time + (leftOut.empty() ? "" : "\n\n" + leftOut);
    char head[128];
    std::snprintf(head, sizeof head, "Converted %d of %d files. Total Time:%s",
                  fileCount - static_cast<int>(failed.size()), fileCount, time.c_str());
    std::string text = std::string(head) + "\n";
    if (!leftOut.empty()) text += "\n" + leftOut + "\n";
    // With 25 failures, 20 are named and the rest are summed up as "... and 5 more."
    for (size_t i = 0; i < failed.size() && i < kMaxNamedFailures; ++i)
        text += "\n" + failed[i].path + ": " + FailureReason(failed[i].result);
    if (failed.size() > kMaxNamedFailures) {
        char more[64];
        std::snprintf(more, sizeof more, "\n... and %d more.", static_cast<int>(failed.size() - kMaxNamedFailures));
        text += more;
        // The full list is mentioned only when some failures went unnamed.
        if (!fullList.empty()) text += " Every failed file is listed in " + fullList + ".";
    }
    return text;
}
