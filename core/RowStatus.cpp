/*
 * Turns a row's RowStatus into the texts the list shows, and builds one text from the choices that
 * shape outputs, so that outputs can be compared.
 */
#include "RowStatus.h"

RowStatus InState(RowStatus::State state, const std::string& reason, int percent) {
    RowStatus status;
    status.state = state;
    status.reason = reason;
    status.percent = percent;
    return status;
}

std::string RowStatusText(const RowStatus& status) {
    switch (status.state) {
    case RowStatus::Waiting: return "";
    case RowStatus::Converting: return "Converting " + std::to_string(status.percent) + "%";
    case RowStatus::Done: return "Done";
    case RowStatus::Failed: return "Failed: " + status.reason;
    case RowStatus::Stopped: return "Stopped";
    case RowStatus::Interrupted: return "Interrupted";
    }
    // A state outside the enumerators shows as "".
    return "";
}

std::string RowTipText(const RowStatus& status, const std::string& path) {
    // The note on what was left out gets its own line only when there is one.
    if (status.state == RowStatus::Done)
        return "Converted to " + status.output + (status.leftOut.empty() ? "" : "\n" + status.leftOut);
    if (status.state == RowStatus::Failed) return path + ": " + status.reason;
    return path;
}

std::string OutputChoicesText(const SettingsRecord& settings, const std::string& folder) {
    std::string text;
    // Only keys with a field that shape outputs are written, one "name=value" line each in
    // SettingKeys order. Records that differ only in other keys give equal texts.
    for (const SettingKey& key : SettingKeys)
        if (key.field && key.shapesOutputs) text += std::string(key.name) + "=" + std::to_string(settings.*key.field) + "\n";
    return text + "folder=" + folder;
}
