/*
 * Turns the job list into line-based text and back, and keeps it on disk between runs.
 * KeptListText writes a versioned heading, one "row" line plus a key=value block for each row, and
 * a closing count. ReadKeptList refuses anything that breaks that shape. TakeKeptList reads the
 * list at start and sets an unreadable one aside, while KeepList writes a working file and renames
 * it over the list.
 */
#include "KeptList.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kHeading = "Tarvel Video Converter list ";
constexpr int kVersion = 1;
constexpr const char* kEnd = "end of list ";

struct StateName {
    RowStatus::State state;
    const char* name;
};
// Pairs each state with its written name; writing and reading both go through this table.
const StateName kStates[] = {
    {RowStatus::Waiting, "waiting"},     {RowStatus::Converting, "converting"},
    {RowStatus::Done, "done"},           {RowStatus::Failed, "failed"},
    {RowStatus::Stopped, "stopped"},     {RowStatus::Interrupted, "interrupted"},
};

// Values stay on one line: backslashes and line ends are escaped.
std::string Escaped(const std::string& value) {
    std::string text;
    for (const char c : value) {
        if (c == '\\') text += "\\\\";
        else if (c == '\n') text += "\\n";
        else if (c == '\r') text += "\\r";
        else text += c;
    }
    return text;
}

// Inverse of Escaped: a backslash must be followed by another backslash, n or r. Anything else, or
// a trailing backslash, makes the value unreadable and so the whole list damaged.
bool Unescaped(const std::string& text, std::string& value) {
    value.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        if (text[i] == '\\') value += '\\';
        else if (text[i] == 'n') value += '\n';
        else if (text[i] == 'r') value += '\r';
        else return false;
    }
    return true;
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool ReadNumber(const std::string& text, double& value) {
    // Empty text is refused first, because strtod would parse nothing yet leave end at the NUL,
    // reading as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // Trailing characters, a range error and NaN (the only value unequal to itself) all fail.
    return *end == '\0' && errno == 0 && value == value;
}

bool ReadWhole(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && value >= low && value <= high;
}

// One "key=value" line of a row into the row; false for a value it cannot hold.
bool ReadField(const std::string& key, const std::string& raw, KeptRow& row) {
    std::string value;
    if (!Unescaped(raw, value)) return false;
    RowStatus& s = row.status;
    long long whole = 0;
    if (key == "path") {
        row.path = value;
    } else if (key == "duration") {
        return ReadNumber(value, row.media.duration);
    } else if (key == "width" || key == "height") {
        // Width and height take 0 to 65535; a later line with the same key overwrites an earlier
        // one, as for every key.
        if (!ReadWhole(value, 0, 65535, whole)) return false;
        (key == "width" ? row.media.width : row.media.height) = static_cast<int32_t>(whole);
    } else if (key == "frame rate") {
        return ReadNumber(value, row.media.frameRate);
    } else if (key == "state") {
        // A state name not in kStates fails the row rather than falling back to a default.
        for (const StateName& n : kStates)
            if (value == n.name) {
                s.state = n.state;
                return true;
            }
        return false;
    } else if (key == "percent") {
        if (!ReadWhole(value, 0, 100, whole)) return false;
        s.percent = static_cast<int>(whole);
    } else if (key == "reason") {
        s.reason = value;
    } else if (key == "output") {
        s.output = value;
    } else if (key == "output bytes") {
        if (!ReadWhole(value, 0, INT64_MAX, whole)) return false;
        s.outputBytes = static_cast<uint64_t>(whole);
    } else if (key == "made with") {
        s.madeWith = value;
    } else if (key == "left out") {
        s.leftOut = value;
    }
    // A key this version does not know is passed over.
    return true;
}

}  // namespace

std::string KeptListText(const std::vector<KeptRow>& rows) {
    std::string text = kHeading + std::to_string(kVersion) + "\n";
    for (const KeptRow& row : rows) {
        const RowStatus& s = row.status;
        // A state not found in kStates is written as waiting.
        const char* state = "waiting";
        for (const StateName& n : kStates)
            if (n.state == s.state) state = n.name;
        text += "row\n";
        text += "path=" + Escaped(row.path) + "\n";
        text += "duration=" + Number(row.media.duration) + "\n";
        text += "width=" + std::to_string(row.media.width) + "\n";
        text += "height=" + std::to_string(row.media.height) + "\n";
        text += "frame rate=" + Number(row.media.frameRate) + "\n";
        text += std::string("state=") + state + "\n";
        text += "percent=" + std::to_string(s.percent) + "\n";
        text += "reason=" + Escaped(s.reason) + "\n";
        text += "output=" + Escaped(s.output) + "\n";
        text += "output bytes=" + std::to_string(s.outputBytes) + "\n";
        text += "made with=" + Escaped(s.madeWith) + "\n";
        text += "left out=" + Escaped(s.leftOut) + "\n";
    }
    // The closing line counts the rows, so two rows end in "end of list 2", which ReadKeptList
    // checks against the blocks it read.
    return text + kEnd + std::to_string(rows.size()) + "\n";
}

KeptListReading ReadKeptList(const std::string& text) {
    KeptListReading reading;
    if (text.empty()) return reading;
    // From here on, any early return reports Damaged; only empty text stays Empty.
    reading.outcome = KeptListReading::Damaged;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Every line ends with its line feed: one without was cut.
        if (end == std::string::npos) return reading;
        std::string line = text.substr(start, end - start);
        // A carriage return before the line feed is dropped, so a list with CRLF line ends still
        // reads.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    const std::string heading = kHeading;
    long long version = 0;
    if (lines.empty() || lines[0].compare(0, heading.size(), heading) != 0 ||
        !ReadWhole(lines[0].substr(heading.size()), 1, 1000000, version))
        return reading;
    if (version > kVersion) {
        reading.outcome = KeptListReading::Newer;
        return reading;
    }
    std::vector<KeptRow> rows;
    const std::string end = kEnd;
    // "row" opens a new block and the end line closes the list; every other line must be key=value
    // and belongs to the last opened block.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "row") {
            rows.emplace_back();
            continue;
        }
        if (line.compare(0, end.size(), end) == 0) {
            long long count = 0;
            // The end line must be the very last line, and its count, at most kSlotCount, must
            // equal the number of blocks read.
            if (i + 1 != lines.size() || !ReadWhole(line.substr(end.size()), 0, JobListStore::kSlotCount, count) ||
                static_cast<size_t>(count) != rows.size())
                return reading;
            for (const KeptRow& row : rows)
                if (row.path.empty()) return reading;
            reading.outcome = KeptListReading::Read;
            reading.rows = std::move(rows);
            return reading;
        }
        const size_t eq = line.find('=');
        if (rows.empty() || eq == std::string::npos || !ReadField(line.substr(0, eq), line.substr(eq + 1), rows.back()))
            return reading;
    }
    return reading;  // no last line: cut short
}

std::string KeptListWorkingName(const std::string& path) { return path + ".new"; }

KeptListAtStart TakeKeptList(FileSystemPort& files, const std::string& path) {
    KeptListAtStart start;
    const std::string working = KeptListWorkingName(path);
    // A working file left by an interrupted KeepList is removed before the list is read.
    if (files.Exists(working)) files.Delete(working);
    const std::optional<std::string> text = files.ReadText(path);
    if (!text) return start;
    KeptListReading reading = ReadKeptList(*text);
    if (reading.outcome != KeptListReading::Read) {
        std::string aside;
        // Tries path.unreadable, then path.unreadable-2 up to -99, never over an existing file. If
        // every move fails, the message leaves the name out.
        for (int n = 1; n < 100 && aside.empty(); ++n) {
            const std::string name = path + (n == 1 ? ".unreadable" : ".unreadable-" + std::to_string(n));
            if (!files.Exists(name) && files.MoveNoReplace(path, name)) aside = name;
        }
        const char* why = reading.outcome == KeptListReading::Newer ? "it was kept by a newer version of the program"
                          : reading.outcome == KeptListReading::Empty ? "it is empty"
                                                                       : "it is damaged";
        start.told = std::string("The list kept from last time could not be read (") + why + ")" +
                     (aside.empty() ? "." : "; it was set aside as " + aside + ".");
        return start;
    }
    int left = 0;
    for (KeptRow& row : reading.rows) {
        // A row caught converting becomes Interrupted; after that, any row not done whose file is
        // gone becomes Failed, which also overrides Interrupted.
        if (row.status.state == RowStatus::Converting) row.status = InState(RowStatus::Interrupted);
        if (row.status.state != RowStatus::Done && !files.Exists(row.path))
            row.status = InState(RowStatus::Failed, "the file is gone");
        if (row.status.state != RowStatus::Done) ++left;
    }
    // A list whose rows are all done is not brought back, and nothing is said.
    if (left == 0) return start;
    start.rows = std::move(reading.rows);
    // With three rows of which one is done, left is 2 and the line reads "2 files are not done".
    start.told = "The list of last time is back: " + std::to_string(left) + (left == 1 ? " file is" : " files are") +
                 " not done; Convert goes on with them.";
    return start;
}

std::string KeptListName(int number) {
    return number <= 1 ? "job list.txt" : "job list " + std::to_string(number) + ".txt";
}

bool KeepList(FileSystemPort& files, const std::string& path, const std::vector<KeptRow>& rows) {
    const std::string working = KeptListWorkingName(path);
    // One left by a crash is this program's own unfinished write.
    if (files.Exists(working) && !files.Delete(working)) return false;
    // The whole text goes to the working file first, so the list itself is untouched if this write
    // fails.
    if (!files.WriteNewText(working, KeptListText(rows))) return false;
    if (files.ReplaceWith(working, path)) return true;
    // A working file that could not be renamed is removed, which leaves the old list as it was.
    files.Delete(working);
    return false;
}
