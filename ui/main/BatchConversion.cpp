// Converting the whole job list, in order, into the output folder.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <vector>

#include "App.h"
#include "BatchReport.h"
#include "ConverterDlg.h"
#include "EncoderReport.h"
#include "FolderPath.h"
#include "JobListStore.h"
#include "ProgressDlg.h"
#include "PathText.h"
#include "resource.h"

namespace {

bool HasContent(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

}  // namespace

void CConverterDlg::RunConversionBatch() {
    if (m_busy) return;
    if (JobList.RowCount == 0) {
        AppMessageBox("No file in the list");
        return;
    }
    m_outputFolder = Utf8Prefix(m_folderEdit.GetText(), kMaxPathChars);
    if (!CreateFolderPath(m_outputFolder)) {
        AppMessageBox("Fail to create tmp folder %s", m_outputFolder);
        return;
    }

    BatchStartTick = GetTickCount();
    StopRequested = 0;
    EnableWindow(m_hWnd, FALSE);
    CProgressDlg& progress = *m_progressDlg;
    progress.m_statusLine.SetText("Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
    SendMessageA(progress.m_progressBar.m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(0, 1000));
    SendMessageA(progress.m_progressBar.m_hWnd, PBM_SETPOS, 0, 0);
    ShowWindow(progress.m_hWnd, SW_SHOW);
    DoneSeconds = 0;

    // Every name this batch gives out, so that no two files share an output.
    PathSet outputs;
    std::vector<FailedFile> failed;
    for (int i = 0; i < JobList.RowCount; ++i) {
        CurrentFileIndex = i;
        const std::string input = RowPath(i);
        // Never an existing file or one of the list's inputs, so the batch
        // only ever deletes what it wrote itself.
        const OutputPathResult output = MakeOutputPath(input, outputs);
        FileResult result;
        bool wroteOutput = false;
        if (!output.ok) {
            result.kind = output.problem == OutputPathResult::TooLong ? FileResult::OutputPathTooLong
                                                                       : FileResult::NoFreeOutputName;
        } else if (GetFileAttributesA(input.c_str()) == INVALID_FILE_ATTRIBUTES) {
            result.kind = FileResult::SourceMissing;
        } else {
            outputs.Add(output.path);
            const std::optional<uint32_t> status = BuildEncoderCommand(input, output.path, ModeConvert);
            if (!status) {
                // The user has been told; every further file would fail the same way.
                EndBatch();
                return;
            }
            result = ResultOfExitStatus(*status);
            // The bridge refuses before writing when the output is its input.
            wroteOutput = *status != ExitWouldReplaceInput;
            if (!result.Failed() && !HasContent(output.path)) result.kind = FileResult::NoOutputWritten;
        }
        DoneSeconds += JobList.Slot(i).duration;
        if (StopRequested) {
            if (wroteOutput) DeleteFileA(output.path.c_str());
            EndBatch();
            return;
        }
        if (result.Failed()) {
            if (wroteOutput) DeleteFileA(output.path.c_str());
            failed.push_back({input, result});
        }
    }

    const DWORD elapsed = (GetTickCount() - BatchStartTick) / 1000;
    AppMessageBox(BatchResultText(JobList.RowCount, failed, elapsed).c_str(),
                  failed.empty() ? MB_ICONINFORMATION : MB_ICONWARNING);
    EndBatch();
}

void CConverterDlg::EndBatch() {
    EnableWindow(m_hWnd, TRUE);
    ShowWindow(m_progressDlg->m_hWnd, SW_HIDE);
}
