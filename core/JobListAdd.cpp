#include "JobListAdd.h"

#include <cstdio>
#include <memory>

#include "EncoderEndings.h"
#include "EncoderProtocol.h"
#include "OutputName.h"
#include "PathText.h"
#include "VideoFiles.h"

namespace {

// One path's probe: known to the encoder by itself, its values its own.
struct PathProbe : PositionListener {
    int32_t OnPosition(double) override { return 0; }
    ProbeValues values;
    EncoderRun run;
    bool ended = false;
};

}  // namespace

AddOutcome AddFiles(const AddPorts& ports, const EngineState& state, const std::vector<std::string>& paths,
                    const std::string& outputFolder, int32_t format, int lanes) {
    AddOutcome outcome;
    std::vector<std::string> listed = ports.rows.Paths();
    std::vector<std::unique_ptr<PathProbe>> probes(paths.size());
    const auto tooLong = [&paths](size_t i) { return paths[i].size() > kMaxPathChars; };
    size_t next = 0;     // the next path to probe
    size_t decided = 0;  // the paths before it are listed, refused or left out
    int running = 0;
    bool cannotStart = false, encoderMissing = false;
    while (decided < paths.size()) {
        // Each path's outcome, in the order given.
        while (decided < paths.size() && !outcome.engineMissing) {
            const std::string& path = paths[decided];
            if (tooLong(decided)) {
                outcome.tooLong.push_back(path);
            } else if (!state.jobs.HasProbeSlot()) {
                ++outcome.overLimit;
            } else if (encoderMissing) {
                outcome.refused.push_back(path);
            } else {
                const PathProbe* probe = probes[decided].get();
                if (!probe || !probe->ended) break;
                const EncoderEnding& ending = EndingOf(probe->run);
                if (ending.endsAdd) {
                    // Not the files' fault: said once, and nothing more is tried. An
                    // encoder that cannot start refuses each file; a missing engine none.
                    ports.user.Tell(EndingMessage(ending, probe->run.encoder, outputFolder), UserPort::Error);
                    if (probe->run.started) {
                        outcome.engineMissing = true;
                    } else {
                        encoderMissing = true;
                        outcome.refused.push_back(path);
                    }
                } else if (probe->values.failed || ending.result == FileResult::EndedFromOutside) {
                    // A probe ended from outside may have reported nothing or part: nothing to list by.
                    state.probeFailed = 1;
                    outcome.refused.push_back(path);
                } else {
                    state.probeFailed = 0;
                    for (int32_t field = NotifyDuration; field <= static_cast<int32_t>(NotifyFrameRate); ++field)
                        if (probe->values.reported[field]) state.jobs.WriteProbeField(field, probe->values.fields[field]);
                    ports.rows.Append(path);
                    listed.push_back(path);
                    outcome.added.push_back(path);
                }
            }
            ++decided;
        }
        if (outcome.engineMissing || decided >= paths.size()) break;
        // Then probes ahead, as many as run at once and as the list can still take.
        const size_t startedFrom = next;
        for (;;) {
            while (next < paths.size() && tooLong(next)) ++next;
            if (cannotStart || next >= paths.size() || running >= lanes) break;
            int pending = 0;
            for (size_t k = decided; k < next; ++k) pending += probes[k] ? 1 : 0;
            if (state.jobs.RowCount + pending >= JobListStore::kSlotCount) break;
            const OutputPathResult output = MakeListOutputPath(
                outputFolder, paths[next], format, [&ports](const std::string& p) { return ports.files.Exists(p); },
                listed);
            auto probe = std::make_unique<PathProbe>();
            probe->run = ports.encoder.StartProbe(paths[next], output.path, *probe, probe->values);
            if (probe->run.started) {
                ++running;
            } else {
                probe->ended = true;
                cannotStart = true;
            }
            probes[next++] = std::move(probe);
        }
        if (running == 0) {
            // A start that failed is told next; with nothing started nothing can change.
            if (next == startedFrom) break;
            continue;
        }
        const auto [listener, run] = ports.encoder.WaitForAnEnd();
        --running;
        for (size_t k = decided; k < next; ++k) {
            if (probes[k].get() != listener) continue;
            probes[k]->run = run;
            probes[k]->ended = true;
        }
    }
    // Probes still running when a missing engine ended the add: their answers go unused.
    for (; running > 0; --running) ports.encoder.WaitForAnEnd();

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
