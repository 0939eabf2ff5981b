/*
 * Splits and joins Windows paths as plain byte strings, with "\" and "/" both counted as
 * separators; nothing here touches the file system. FileNameStart is what FolderOf and
 * FileNamePart build on, so joining their two results gives back the path. Utf8Prefix shortens
 * text without cutting through a UTF-8 sequence.
 */
#include "PathText.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string Utf8Prefix(const std::string& text, size_t maxBytes) {
    // Steps back from maxBytes while the byte there is a continuation byte, so the cut falls
    // before a lead byte. For "aé" (61 C3 A9) with maxBytes 2, index 2 holds A9, so the cut moves
    // back to 1 and gives "a".
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    while (end > 0 && IsContinuationByte(text[end])) --end;
    return text.substr(0, end);
}

std::string FoldAsciiCase(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

size_t FileNameStart(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1])) return i;
    return 0;
}

std::string FolderOf(const std::string& path) { return path.substr(0, FileNameStart(path)); }

std::string FileNamePart(const std::string& path) { return path.substr(FileNameStart(path)); }

std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Without a dot, rfind gives npos and the whole name is kept; "a.tar.gz" loses only ".gz".
std::string WithoutExtension(const std::string& name) { return name.substr(0, name.rfind('.')); }

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return ".\\" + name;
    return IsSeparator(folder.back()) ? folder + name : folder + "\\" + name;
}

// Leading blanks are skipped. A quoted first argument runs to the closing quote, or to the end if
// there is none; an unquoted one runs to the next blank. No escapes are read.
std::string ProgramPathOf(const char* commandLine) {
    if (!commandLine) return std::string();
    const char* p = commandLine;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '"') {
        const char* start = ++p;
        while (*p && *p != '"') ++p;
        return std::string(start, p);
    }
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    return std::string(start, p);
}
