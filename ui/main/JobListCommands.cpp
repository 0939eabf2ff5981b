// The job list: its columns, and the commands that add, remove and reorder rows.
#include <windows.h>
#include <commctrl.h>
#include <cderr.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "App.h"
#include "ConverterDlg.h"
#include "JobListAdd.h"
#include "JobListColumns.h"
#include "JobListText.h"
#include "KeptList.h"
#include "JobListStore.h"
#include "PathText.h"
#include "Skin.h"
#include "VideoFiles.h"
#include "resource.h"

namespace {

// Each pair is a label and its patterns. The dialog numbers the pairs from 1, so the first one,
// all supported files, is the filter the dialog starts on.
const char* const kFilterPairs[][2] = {
    {"All support files", kSupportedVideoPatterns},
    {"AVI file (*.AVI,*.DivX,*.div,*.Xvid)", "*.avi;*.divx;*.div;*.xvid"},
    {"MPEG file (*.MPEG,*.MPG,*.DAT)", "*.mpeg;*.mpg;*.dat"},
    {"WMV file (*.WMV,*.ASF,*.ASX)", "*.wmv;*.asf;*.asx"},
    {"RealMedia file (*.RM,*.RMVB)", "*.rm;*.rmvb"},
    {"QuickTime file (*.MOV,*.QT)", "*.mov;*.qt"},
    {"3GP file (*.3GP,*.3G2)", "*.3gp;*.3g2"},
    {"MP4 file (*.MP4,*.M4V)", "*.mp4;*.m4v"},
    {"Flash video file (*.FLV)", "*.flv"},
    {"Matroska and WebM file (*.MKV,*.WEBM)", "*.mkv;*.webm"},
    {"Camcorder and broadcast file (*.TS,*.M2TS,*.MTS,*.DV)", "*.ts;*.m2ts;*.mts;*.dv"},
    {"DVD video file (*.VOB)", "*.vob"},
    {"Ogg video file (*.OGV)", "*.ogv"},
    {"All files (*.*)", "*.*"},
};

constexpr int kStatusColumnWidth = 140;

// Room for a full selection: 99 paths of the longest length a path may have.
const size_t kFileBufferSize = 99 * (MAX_PATH + 1) + MAX_PATH + 2;

// The platform wants the pairs separated by NULs and ended by two.
std::string FilterText() {
    // The labels and patterns are joined with explicit '\0' characters, which std::string keeps
    // inside the text.
    std::string text;
    for (const auto& pair : kFilterPairs) {
        text += pair[0];
        text += '\0';
        text += pair[1];
        text += '\0';
    }
    // The last pattern's NUL and this one make the closing pair of NULs.
    return text + '\0';
}

}  // namespace

void CConverterDlg::InitJobList() {
    HWND list = m_jobListCtrl.m_hWnd;
    // Tips show what a row's cells cannot hold: its output, its whole reason.
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    // A done row's tip may add a line on what its output left out.
    if (HWND tips = ListView_GetToolTips(list)) SendMessageA(tips, TTM_SETMAXTIPWIDTH, 0, 1000);
    // The table is indexed by the column enum and `i` is also the subitem, so its order must
    // follow the enum. The leading spaces are part of the header texts.
    const struct { const char* text; int format; int width; } columns[ColumnCount] = {
        {" Number", LVCFMT_LEFT, 90}, {"  File path", LVCFMT_LEFT, 360}, {"   Duration", LVCFMT_CENTER, 122},
        {"Status", LVCFMT_LEFT, kStatusColumnWidth}};
    for (int i = ColumnNumber; i < ColumnCount; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
        column.fmt = columns[i].format;
        column.cx = Scaled(columns[i].width);
        column.pszText = const_cast<char*>(columns[i].text);
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    // The DPI is recorded after the columns are scaled, so a later rescale starts from the DPI
    // these widths were made for.
    m_listDpi = Dpi();
    FillJobListWidth();
}

void CConverterDlg::FillJobListWidth() {
    // The list grows by the font's dialog units, its columns by the dpi:
    // the Status column takes what the two leave, never less than its own.
    HWND list = m_jobListCtrl.m_hWnd;
    RECT client;
    GetClientRect(list, &client);
    int used = 0;
    // Sums every column before Status. For example, a client width of 800 minus 90 + 360 + 122 =
    // 572 leaves 228, which is more than 140, so Status becomes 228. A client width of 600 leaves
    // 28, and Status keeps its width.
    for (int i = ColumnNumber; i < ColumnStatus; ++i) used += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
    const int left = client.right - used;
    if (left > static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, ColumnStatus, 0)))
        SendMessageA(list, LVM_SETCOLUMNWIDTH, ColumnStatus, left);
}

void CConverterDlg::RescaleJobListColumns(UINT fromDpi, UINT toDpi) {
    // Widths the user dragged keep their share of the list.
    for (int i = ColumnNumber; i < ColumnCount; ++i) {
        // MulDiv rounds to the nearest pixel: a 120-pixel column moved from 96 to 144 DPI becomes
        // 180.
        const int width = static_cast<int>(SendMessageA(m_jobListCtrl.m_hWnd, LVM_GETCOLUMNWIDTH, i, 0));
        SendMessageA(m_jobListCtrl.m_hWnd, LVM_SETCOLUMNWIDTH, i,
                     MulDiv(width, static_cast<int>(toDpi), static_cast<int>(fromDpi)));
    }
    FillJobListWidth();
}

int CConverterDlg::SelectedRow() const {
    // Searches from -1, so the first selected row is returned; -1 means no row is selected.
    return static_cast<int>(SendMessageA(m_jobListCtrl.m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

namespace {

std::string CellText(HWND list, int row, JobListColumn column) {
    // The buffer starts empty, so a failed read gives "". Text longer than 1023 characters is cut.
    char text[1024] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

void SetCellText(HWND list, int row, JobListColumn column, const std::string& text) {
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// The row count comes from JobList, not from the control. The paths are returned in row order.
std::vector<std::string> CConverterDlg::Paths() {
    std::vector<std::string> paths;
    for (int row = 0; row < JobList.RowCount; ++row)
        paths.push_back(CellText(m_jobListCtrl.m_hWnd, row, ColumnPath));
    return paths;
}

void CConverterDlg::OnAddFiles() {
    // While an add, probe or batch runs, the command does nothing.
    if (m_busy) return;
    const std::string filter = FilterText();
    std::vector<char> files(kFileBufferSize, '\0');
    OPENFILENAMEA open = {};
    open.lStructSize = sizeof open;
    open.hwndOwner = m_hWnd;
    open.lpstrFilter = filter.c_str();
    open.nFilterIndex = 1;
    open.lpstrFile = files.data();
    open.nMaxFile = static_cast<DWORD>(files.size());
    open.lpstrTitle = "Import video files";
    open.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT;
    // A cancel closes quietly. Only a selection too large for the buffer brings a warning, and
    // then nothing is added.
    if (!GetOpenFileNameA(&open)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            AppMessageBox("The chosen files do not fit into one Add; nothing was added. Add them in smaller groups.",
                          MB_OK | MB_ICONWARNING);
        return;
    }
    AddFiles(ChosenFilePaths(files.data(), files.size()));
}

void CConverterDlg::AddFiles(const std::vector<std::string>& paths) {
    // The flag stays set for the whole core add, so commands and drops that arrive while it runs
    // are refused.
    m_busy = true;
    ::AddFiles({m_files, m_runs, m_user, *this}, ProcessEngineState(), paths, m_outputFolder,
               ConversionSettings.outputFormat, ConversionsAtOnce());
    m_busy = false;
}

LRESULT CConverterDlg::OnDropFiles(WPARAM wParam, LPARAM) {
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    // Like the list's other commands, a drop waits for nobody: during a probe
    // or a batch it is ignored.
    const bool accepted = !m_busy && IsWindowEnabled(m_hWnd);
    std::vector<std::string> dropped;
    const UINT count = accepted ? DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) : 0;
    for (UINT i = 0; i < count; ++i) {
        // The first query gives the length without the NUL. The buffer gets room for the NUL, and
        // the string is then cut to the characters actually copied.
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        std::string path(length + 1, '\0');
        path.resize(DragQueryFileA(drop, i, &path[0], length + 1));
        dropped.push_back(path);
    }
    DragFinish(drop);
    const std::vector<std::string> paths = ExpandDroppedPaths(m_files, dropped);
    // Nothing is added when expanding the dropped items finds no paths.
    if (!paths.empty()) AddFiles(paths);
    return 0;
}

void CConverterDlg::Append(const std::string& path) {
    HWND list = m_jobListCtrl.m_hWnd;
    // The new row's index is the count before this append. The duration is read from probe slot
    // `n` before TakeProbeSlot, so the row shows what the probe wrote there.
    const int n = JobList.RowCount;
    const std::string number = RowNumberText(n);
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = n;
    item.pszText = const_cast<char*>(number.c_str());
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    SetCellText(list, n, ColumnPath, path);
    SetCellText(list, n, ColumnDuration, RowDurationText(JobList.Slot(n).duration));
    // Shrinking or padding the statuses to `n` first puts the new default status exactly at row
    // `n`, whatever length the vector had before.
    m_rowStatus.resize(static_cast<size_t>(n));
    m_rowStatus.emplace_back();
    JobList.TakeProbeSlot();
    KeepTheList();
}

std::string CConverterDlg::ClaimKeptList() const {
    // Another converter running from this folder keeps its own; a list of
    // one that ended is free to take back.
    for (int n = 1; m_knowsProgramFolder && n <= kKeptLists; ++n) {
        const std::string path = JoinPath(m_programFolder, KeptListName(n));
        if (HoldForThisProcess(path)) return path;
    }
    return std::string();
}

void CConverterDlg::KeepTheList() {
    // Nothing is written until TakeBackTheList has finished or while no list is claimed.
    if (!m_keepingList || m_keptListPath.empty()) return;
    std::vector<KeptRow> rows;
    for (int32_t i = 0; i < JobList.RowCount; ++i)
        rows.push_back({CellText(m_jobListCtrl.m_hWnd, i, ColumnPath), JobList.Slot(i), Status(i)});
    // A failed write warns only once per run; later failures stay silent, and a success does not
    // reset this.
    if (KeepList(m_files, m_keptListPath, rows) || m_keepFailureTold) return;
    m_keepFailureTold = true;
    m_user.Tell("The list could not be kept in %s: the folder is read-only or full. The list will not come back "
                "after a crash.",
                m_keptListPath, UserPort::Warning);
}

void CConverterDlg::TakeBackTheList() {
    m_keptListPath = ClaimKeptList();
    const KeptListAtStart start = m_keptListPath.empty() ? KeptListAtStart() : TakeKeptList(m_files, m_keptListPath);
    for (const KeptRow& row : start.rows) {
        // Rows beyond the free probe slots are dropped. Each row's media is written into the probe
        // slot before Append, so Append shows its duration and takes that slot.
        if (!JobList.HasProbeSlot()) break;
        JobList.WriteProbeField(NotifyDuration, row.media.duration);
        JobList.WriteProbeField(NotifyWidth, row.media.width);
        JobList.WriteProbeField(NotifyHeight, row.media.height);
        JobList.WriteProbeField(NotifyFrameRate, row.media.frameRate);
        Append(row.path);
        SetStatus(JobList.RowCount - 1, row.status);
    }
    // Set only after the loop, so the Appends and SetStatus calls above write nothing; one write
    // then saves what came back.
    m_keepingList = true;
    // The interrupted and failed rows as they came back.
    if (!start.rows.empty()) KeepTheList();
    m_keptListTold = start.told;
    // Posted, so the notice is shown from the message loop instead of during start-up.
    if (!m_keptListTold.empty()) PostMessageA(m_hWnd, WM_APP_KEPT_LIST, 0, 0);
}

LRESULT CConverterDlg::OnTellKeptList(WPARAM, LPARAM) {
    // The text is taken out of the member before it is shown.
    const std::string told = std::move(m_keptListTold);
    if (!told.empty()) m_user.Tell(told, UserPort::Information);
    return 0;
}

RowStatus CConverterDlg::Status(int32_t row) {
    // A row out of range, such as -1, gives a default status.
    return row >= 0 && static_cast<size_t>(row) < m_rowStatus.size() ? m_rowStatus[row] : RowStatus();
}

void CConverterDlg::SetStatus(int32_t row, const RowStatus& status) {
    // The cell text is updated on every call.
    if (row < 0 || static_cast<size_t>(row) >= m_rowStatus.size()) return;
    // Kept at each file's start and end, not at each percent.
    const bool moved = m_rowStatus[row].state != status.state || m_rowStatus[row].output != status.output;
    m_rowStatus[row] = status;
    SetCellText(m_jobListCtrl.m_hWnd, row, ColumnStatus, RowStatusText(status));
    if (moved) KeepTheList();
}

void CConverterDlg::OnListInfoTip(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* tip = reinterpret_cast<NMLVGETINFOTIPA*>(header);
    // The tip comes from the row's status and its path. lstrcpyn cuts the text to the tip's
    // buffer, NUL included.
    const std::string text = RowTipText(Status(tip->iItem), CellText(m_jobListCtrl.m_hWnd, tip->iItem, ColumnPath));
    if (tip->cchTextMax > 0) lstrcpynA(tip->pszText, text.c_str(), tip->cchTextMax);
}

void CConverterDlg::OnRemoveFile() {
    if (m_busy || JobList.RowCount == 0) return;
    const int s = SelectedRow();
    if (s < 0) return;
    HWND list = m_jobListCtrl.m_hWnd;
    SendMessageA(list, LVM_DELETEITEM, s, 0);
    // The status, the list row and the slot are all removed at the same index, so the three stay
    // aligned.
    if (static_cast<size_t>(s) < m_rowStatus.size()) m_rowStatus.erase(m_rowStatus.begin() + s);
    JobList.RemoveSlot(s);
    // Numbers belong to places. Removing row 2 of 5 moves rows 3 and 4 up, and they are given the
    // texts for places 2 and 3.
    for (int i = s; i < JobList.RowCount; ++i) SetCellText(list, i, ColumnNumber, RowNumberText(i));
    KeepTheList();
    // The selection goes to the row that took the removed one's place. After removing the last
    // row, nothing is selected.
    if (s < JobList.RowCount) {
        ListView_SetItemState(list, s, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SetFocus(list);
    }
}

void CConverterDlg::OnMoveUp() { MoveSelection(-1); }

void CConverterDlg::OnMoveDown() { MoveSelection(+1); }

void CConverterDlg::MoveSelection(int step) {
    // Moving needs at least two rows.
    if (m_busy || JobList.RowCount < 2) return;
    const int s = SelectedRow();
    if (s < 0) {
        AppMessageBox("No item was selected!", MB_OK, "Warning");
        return;
    }
    const int target = s + step;
    // A move past either end, such as moving row 0 up, only puts the focus back on the list.
    if (target < 0 || target >= JobList.RowCount) {
        SetFocus(m_jobListCtrl.m_hWnd);
        return;
    }
    SwapRows(s, target);
}

void CConverterDlg::SwapRows(int from, int to) {
    HWND list = m_jobListCtrl.m_hWnd;
    // Statuses are swapped only when both rows have one, so an index out of range never reaches
    // the vector.
    if (static_cast<size_t>(std::max(from, to)) < m_rowStatus.size()) std::swap(m_rowStatus[from], m_rowStatus[to]);
    // The number stays with the place; the rest moves with the file.
    for (JobListColumn column : {ColumnPath, ColumnDuration, ColumnStatus}) {
        const std::string a = CellText(list, from, column);
        const std::string b = CellText(list, to, column);
        SetCellText(list, from, column, b);
        SetCellText(list, to, column, a);
    }
    // The target is selected and scrolled into view before the source is cleared, so the moved
    // file stays selected throughout.
    ListView_SetItemState(list, to, LVIS_SELECTED, LVIS_SELECTED);
    ListView_EnsureVisible(list, to, FALSE);
    ListView_SetItemState(list, from, 0, LVIS_SELECTED);
    ListView_SetItemState(list, to, LVIS_FOCUSED, LVIS_FOCUSED);
    SetFocus(list);
    // The slot swap and the kept list follow the cells, keeping JobList in the rows' order.
    JobList.SwapSlots(from, to);
    KeepTheList();
}

void CConverterDlg::OnListRightClick(NMHDR*, LRESULT* result) {
    // With no place given, the skinned menu opens at the mouse.
    TrackMenu(IDR_MENU_EDIT, TrackSkinPopupMenu);
    *result = 0;
}

void CConverterDlg::OnListMenuKey() {
    HWND list = m_jobListCtrl.m_hWnd;
    // These are the list's client coordinates, used when no row is selected. The conversion below
    // turns them into the screen coordinates that TrackMenu takes.
    POINT at = {5, 5};
    const int row = SelectedRow();
    if (row >= 0) {
        ListView_EnsureVisible(list, row, FALSE);
        RECT bounds = {};
        // LVIR_LABEL goes in `left` to ask for the label's bounds. The menu then opens at the
        // label's bottom-left corner.
        bounds.left = LVIR_LABEL;
        if (SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds))) at = {bounds.left, bounds.bottom};
    }
    ClientToScreen(list, &at);
    TrackMenu(IDR_MENU_EDIT, TrackSkinPopupMenu, &at);
}
