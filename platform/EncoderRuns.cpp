// The encoder runs of the add and the batch, and the message-only window
// each run's reports come to.
#include "EncoderRuns.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ArgumentText.h"
#include "ConversionBatch.h"
#include "ConversionSettings.h"
#include "EncoderReport.h"
#include "JobListStore.h"

namespace {

// A run's own window for its encoder's reports, so that the reports of
// runs side by side each reach their own listener and values.
LRESULT CALLBACK OnEncoderNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Any other message gets default handling; the window exists only to receive reports.
    if (message != WM_ENCODER_NOTIFY) return DefWindowProcA(window, message, wParam, lParam);
    // MakeReportWindow sets the target right after creation; a report arriving before then finds 0
    // and is answered with 0.
    const auto* target = reinterpret_cast<const EncoderReportTarget*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!target) return 0;
    // The value is 32 bits wide whatever the width of lParam.
    return AnswerEncoderReport(wParam, static_cast<int32_t>(lParam), target->listener, target->values);
}

HWND MakeReportWindow(const EncoderReportTarget& target) {
    static const char* const kClass = "TarvelEncoderReports";
    // The class is registered once per process; if that failed, every later call returns null and
    // the run starts without a report window.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = OnEncoderNotify;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    if (!registered) return nullptr;
    HWND window =
        CreateWindowExA(0, kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&target));
    return window;
}

}  // namespace

int ConversionsAtOnce() {
    char wanted[8] = "";
    // Non-numbers, 0 and negative values fall through to the processor count; larger values are
    // capped, so "12" gives 8.
    if (GetEnvironmentVariableA("TARVEL_FILES_AT_ONCE", wanted, sizeof wanted) > 0 && std::atoi(wanted) > 0)
        return std::min(std::atoi(wanted), 8);
    // ConversionLanes is given the active processors of all processor groups, not just the current
    // group.
    return ConversionLanes(static_cast<int>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS)));
}

EncoderRuns::EncoderRuns(const std::string& programFolder, EncodeTargets& targets)
    : m_programFolder(programFolder), m_targets(targets) {}

EncoderRun EncoderRuns::BuildEncoderCommand(const std::string& input, const std::string& output, EncoderMode mode,
                                            PositionListener& listener, ProbeValues* values) {
    // On the heap so its address, stored in the report window, stays fixed when m_runs grows and
    // moves its Run elements.
    auto target = std::make_unique<EncoderReportTarget>(EncoderReportTarget{&listener, values});
    HWND reports = MakeReportWindow(*target);
    // The report window's handle goes into the encoder's argument text as a 32-bit number.
    const int32_t window = static_cast<int32_t>(reinterpret_cast<intptr_t>(reports));
    const std::string text =
        ArgumentTextForRun(ConversionSettings, CurrentSource(), input, output, mode, window, m_targets);
    EncoderHandle process = nullptr;
    const EncoderRun run = StartEncoder(m_programFolder, text, ConversionSettings.letterbox != 0, process);
    // Only a started run is kept. Otherwise its window is destroyed here, and its target is freed
    // when the function returns.
    if (run.started) {
        m_runs.push_back({process, reports, std::move(target), input, output, run.encoder, mode == ModeConvert});
    } else if (reports) {
        ::DestroyWindow(reports);
    }
    return run;
}

EncoderRun EncoderRuns::StartProbe(const std::string& input, const std::string& output, PositionListener& listener,
                                   ProbeValues& values) {
    return BuildEncoderCommand(input, output, ModeProbe, listener, &values);
}

EncoderRun EncoderRuns::StartConvert(const std::string& input, const std::string& output,
                                     PositionListener& listener) {
    return BuildEncoderCommand(input, output, ModeConvert, listener);
}

std::vector<EncoderHandle> EncoderRuns::Processes() const {
    std::vector<EncoderHandle> processes;
    for (const Run& run : m_runs) processes.push_back(run.process);
    return processes;
}

// With no runs the wait returns 0, which is not below m_runs.size(), so the caller gets a null
// listener.
std::pair<PositionListener*, EncoderRun> EncoderRuns::WaitForAnEnd() {
    EncoderRun run;
    run.started = true;
    const size_t index = WaitForFirstEncoder(Processes(), run.exitStatus);
    if (index >= m_runs.size()) return {nullptr, run};
    // Processes lists the runs in m_runs order, so the index names this run. It is moved out
    // before the erase, so its target stays alive until its window is destroyed.
    const Run ended = std::move(m_runs[index]);
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(index));
    if (ended.reports) ::DestroyWindow(ended.reports);
    run.encoder = ended.encoder;
    return {ended.target->listener, run};
}

std::vector<std::string> EncoderRuns::ConvertingInputs() const {
    std::vector<std::string> inputs;
    for (const Run& run : m_runs)
        if (run.converts) inputs.push_back(run.input);
    return inputs;
}

// EndEncoders waits at most 5 seconds. Only conversion outputs are deleted, and a file leaves the
// working list only when its delete succeeded.
void EncoderRuns::EndAllDeletingOutputs(FileSystemPort& files) {
    EndEncoders(Processes());
    for (const Run& run : m_runs)
        if (run.converts && files.Delete(run.output)) files.ForgetWorkingFile(run.output);
}
