#include "BatchReport.h"

#include <cstdio>

#include "EncoderEndings.h"
#include "EncoderProtocol.h"
#include "EncoderReport.h"
#include "PathText.h"

FileResult ResultOfExitStatus(uint32_t exitCode) {
    FileResult result;
    result.kind = EndingOfStatus(exitCode).result;
    if (result.kind == FileResult::EncoderFailed || result.kind == FileResult::EndedFromOutside)
        result.exitCode = exitCode;
    return result;
}

namespace {

std::string EncoderReason(uint32_t exitCode) {
    const EncoderEnding& ending = EndingOfStatus(exitCode);
    if (ending.result == FileResult::EncoderFailed) return ending.reason;
    char text[80];
    std::snprintf(text, sizeof text, "the encoder ended unexpectedly (%u)", exitCode);
    return text;
}

std::string OutsideReason(uint32_t exitCode) {
    const std::string reason = EndingOfStatus(ExitEndedFromOutside).reason;
    // A crash's NTSTATUS code, in hexadecimal, tells what happened; a kill's 1 tells nothing.
    if (exitCode <= 0xFFFF) return reason;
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
    return "";
}

std::string OutputFolderOffer(const std::string& folder) {
    return "\n\nThe files are in " + folder + "\nOpen this folder?";
}

std::string FailedFilesText(const std::vector<FailedFile>& failed) {
    std::string text;
    for (const FailedFile& f : failed) text += f.path + ": " + FailureReason(f.result) + "\r\n";
    return text;
}

std::string BatchResultText(int fileCount, const std::vector<FailedFile>& failed, uint32_t elapsedSeconds,
                            const std::string& fullList) {
    const std::string time = FormatHms(elapsedSeconds);
    if (failed.empty()) return "Mission accomplished! Total Time:" + time;
    char head[128];
    std::snprintf(head, sizeof head, "Converted %d of %d files. Total Time:%s",
                  fileCount - static_cast<int>(failed.size()), fileCount, time.c_str());
    std::string text = std::string(head) + "\n";
    for (size_t i = 0; i < failed.size() && i < kMaxNamedFailures; ++i)
        text += "\n" + failed[i].path + ": " + FailureReason(failed[i].result);
    if (failed.size() > kMaxNamedFailures) {
        char more[64];
        std::snprintf(more, sizeof more, "\n... and %d more.", static_cast<int>(failed.size() - kMaxNamedFailures));
        text += more;
        if (!fullList.empty()) text += " Every failed file is listed in " + fullList + ".";
    }
    return text;
}
