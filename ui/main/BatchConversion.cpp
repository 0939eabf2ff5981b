// Converting the whole job list, in order, into the output folder.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "App.h"
#include "ConverterDlg.h"
#include "EncoderReport.h"
#include "FolderPath.h"
#include "JobListStore.h"
#include "ProgressDlg.h"
#include "PathText.h"
#include "resource.h"

void CConverterDlg::RunConversionBatch() {
    if (m_busy) return;
    if (JobList.RowCount == 0) {
        AppMessageBox("No file in the list");
        return;
    }
    m_outputFolder = m_folderEdit.GetText().substr(0, kMaxPathChars);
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

    for (int i = 0; i < JobList.RowCount; ++i) {
        CurrentFileIndex = i;
        const std::string input = RowPath(i);
        // Never one of the list's own inputs, so deleting it loses nothing.
        const OutputPathResult output = MakeOutputPath(input);
        if (output.ok) {
            DeleteFileA(output.path.c_str());
            BuildEncoderCommand(input, output.path, ModeConvert);
        } else {
            AppMessageBox("The output path for %s would be longer than 255 characters; the file is skipped.",
                            input);
        }
        DoneSeconds += JobList.Slot(i).duration;
        if (StopRequested) {
            if (output.ok) DeleteFileA(output.path.c_str());
            EnableWindow(m_hWnd, TRUE);
            ShowWindow(progress.m_hWnd, SW_HIDE);
            return;
        }
    }

    const DWORD elapsed = (GetTickCount() - BatchStartTick) / 1000;
    char text[128];
    std::snprintf(text, sizeof text, "Mission accomplished! Total Time:%s", FormatHms(elapsed));
    AppMessageBox(text, MB_ICONINFORMATION);
    EnableWindow(m_hWnd, TRUE);
    ShowWindow(progress.m_hWnd, SW_HIDE);
}
