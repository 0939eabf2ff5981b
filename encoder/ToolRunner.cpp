/*
 * Chooses and builds the tool runner. Outside Wine it is always the bundled Windows runner. Under
 * Wine the host runner is used when forced, or when both host programs exist. A Host request
 * without Wine's name function still yields the Windows runner.
 */
#include "ToolRunner.h"

#include "RunnerSupport.h"

namespace tarvelenc {

bool RunningUnderWine() { return WineNameFunction() != nullptr; }

RunnerKind ChosenRunner() {
    char choice[16] = "";
    const DWORD n = GetEnvironmentVariableA("TARVELENC_RUNNER", choice, sizeof choice);
    // A value too long for the buffer makes the call return the size it needs, which is 16 or
    // more, so it counts as unset, as does a missing variable.
    const std::string forced = n < sizeof choice ? choice : "";
    if (!RunningUnderWine() || forced == "bundled") return RunnerKind::Bundled;
    if (forced == "host") return RunnerKind::Host;
    return HostFileExists(kHostFfmpeg) && HostFileExists(kHostFfprobe) ? RunnerKind::Host : RunnerKind::Bundled;
}

std::unique_ptr<ToolRunner> MakeToolRunner() { return MakeToolRunner(ChosenRunner()); }

std::unique_ptr<ToolRunner> MakeToolRunner(RunnerKind kind) {
    WineUnixFileName f = WineNameFunction();
    if (kind == RunnerKind::Host && f) return MakeWineHostRunner(f);
    return MakeWindowsToolRunner();
}

}  // namespace tarvelenc
