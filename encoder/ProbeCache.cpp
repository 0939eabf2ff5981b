/*
 * Keeps ffprobe's answer for a file in a per-user folder under the temporary path, so that a later
 * conversion of the same unchanged file can reuse it. Each entry's key joins the file's size, its
 * last write time, a hash of the ffprobe arguments and the path; the entry's file name is a hash
 * of that key, and its first line is the key itself. ProbedText returns the text after that line
 * only when the line matches, and gives "" on any failure. KeepProbedText writes to a per-process
 * file and then moves it into place, and before each write it deletes entries not written to for
 * over a week.
 */
#include "ProbeCache.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "ProbeOutput.h"

namespace tarvelenc {

namespace {

// Folds each byte into a 64-bit value by XOR, then multiply; it names entry files and sums up the
// question.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// An answer kept by a bridge that asked ffprobe other questions lacks what
// this one reads.
std::string Question() {
    std::string question;
    // An empty input leaves the path out, so only what ffprobe is asked is hashed; any change to
    // those arguments changes every key, and older entries simply miss.
    for (const std::string& a : ProbeArguments("")) question += a + " ";
    char text[24];
    std::snprintf(text, sizeof text, "%016llx ", static_cast<unsigned long long>(Fnv1a(question)));
    return text;
}

// 7 days × 86400 s × 10,000,000 ticks of 100 ns each.
constexpr ULONGLONG kWeek = 7ull * 24 * 3600 * 10000000;  // in FILETIME units

std::string Key(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // An unreadable source gives "", which both callers take as no cache at all.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return "";
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "%lu:%lu %lu:%lu ", data.nFileSizeHigh, data.nFileSizeLow,
                  data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    return stamp + Question() + path;
}

std::string Folder() {
    char temp[MAX_PATH + 1] = "";
    const DWORD n = GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns the length without the terminator, or the size needed when the buffer
    // is too small; only a length inside the buffer is used, and "" turns the cache off.
    return n > 0 && n < sizeof temp ? std::string(temp) + "tarvelenc-probed\\" : std::string();
}

std::string FileFor(const std::string& folder, const std::string& key) {
    char name[32];
    // Two keys may hash to one name; ProbedText's check of the key line makes such a clash a miss.
    std::snprintf(name, sizeof name, "%016llx.txt", static_cast<unsigned long long>(Fnv1a(key)));
    return folder + name;
}

ULONGLONG Ticks(FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

void ForgetOld(const std::string& folder) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*.txt").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // Age is measured from each entry's last write; failed deletions are ignored.
        if (Ticks(now) - Ticks(found.ftLastWriteTime) > kWeek) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

}  // namespace

std::string ProbedText(const std::string& path) {
    const std::string key = Key(path), folder = Folder();
    if (key.empty() || folder.empty()) return "";
    // FILE_SHARE_DELETE does not stop another process from deleting the entry while it is read
    // here.
    HANDLE file = CreateFileA(FileFor(folder, key).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    // Stops at end of file or once 1 MiB is gathered, which may be overrun by at most one buffer.
    while (content.size() < (1u << 20) && ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    const size_t end = content.find('\n');
    // A missing newline or a different first line, whether from a hash clash or a changed source,
    // yields "".
    return end != std::string::npos && content.compare(0, end, key) == 0 ? content.substr(end + 1) : "";
}

void KeepProbedText(const std::string& path, const std::string& text) {
    const std::string key = Key(path), folder = Folder();
    if (key.empty() || folder.empty()) return;
    // When the folder already exists this fails and nothing changes.
    CreateDirectoryA(folder.c_str(), nullptr);
    ForgetOld(folder);
    // Written whole under a name of its own, then put in place at once: a
    // bridge reading meanwhile sees the old answer or the new, never half.
    const std::string target = FileFor(folder, key);
    // The process id keeps two processes that write one entry from sharing a part file.
    const std::string part = target + "." + std::to_string(GetCurrentProcessId());
    HANDLE file = CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string content = key + "\n" + text;
    DWORD written = 0;
    const bool whole = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                       written == content.size();
    CloseHandle(file);
    // After a short write or a failed move the part file is removed, and any older answer stays in
    // place.
    if (!whole || !MoveFileExA(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) DeleteFileA(part.c_str());
}

}  // namespace tarvelenc
