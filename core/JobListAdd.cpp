#include "JobListAdd.h"

#include <cstdio>

#include "BatchReport.h"
#include "EncoderProtocol.h"
#include "OutputName.h"
#include "PathText.h"
#include "VideoFiles.h"

AddOutcome AddFiles(const AddPorts& ports, const EngineState& state, const std::vector<std::string>& paths,
                    const std::string& outputFolder, int32_t format) {
    AddOutcome outcome;
    bool encoderMissing = false;
    std::vector<std::string> listed = ports.rows.Paths();
    for (const std::string& path : paths) {
        if (path.size() > kMaxPathChars) {
            outcome.tooLong.push_back(path);
            continue;
        }
        if (!state.jobs.HasProbeSlot()) {
            ++outcome.overLimit;
            continue;
        }
        if (encoderMissing) {
            outcome.refused.push_back(path);
            continue;
        }
        if (outcome.engineMissing) break;
        const OutputPathResult output = MakeListOutputPath(
            outputFolder, path, format, [&ports](const std::string& p) { return ports.files.Exists(p); }, listed);
        state.probeFailed = 0;
        const EncoderRun run = ports.encoder.Probe(path, output.path);
        if (!run.started) {
            ports.user.Tell("Cannot start the encoder %s.", run.encoder, UserPort::Error);
            encoderMissing = true;
            state.probeFailed = 1;
        } else if (run.exitStatus == ExitEngineMissing) {
            // Not the files' fault: said once, and nothing more is tried.
            ports.user.Tell(EngineMissingText(run.encoder), UserPort::Error);
            outcome.engineMissing = true;
            continue;
        }
        if (state.probeFailed) {
            outcome.refused.push_back(path);
        } else {
            ports.rows.Append(path);
            listed.push_back(path);
            outcome.added.push_back(path);
        }
    }
    for (const std::string& path : outcome.refused) ports.user.Tell("Load file %s failed.", path);
    for (const std::string& path : outcome.tooLong)
        ports.user.Tell("The path %s is longer than 255 characters; the file was not added.", path);
    if (outcome.overLimit > 0) {
        char text[200];
        std::snprintf(text, sizeof text, "The list holds at most %d files; %d more could not be added.",
                      JobListStore::kSlotCount, outcome.overLimit);
        ports.user.Tell(text);
    }
    return outcome;
}

std::vector<std::string> ExpandDroppedPaths(FileSystemPort& files, const std::vector<std::string>& dropped) {
    std::vector<std::string> paths;
    for (const std::string& path : dropped) {
        if (path.empty()) continue;
        if (!files.IsFolder(path)) {
            paths.push_back(path);
            continue;
        }
        for (const std::string& name : SupportedVideosInNameOrder(files.FileNamesIn(path)))
            paths.push_back(JoinPath(path, name));
    }
    return paths;
}
