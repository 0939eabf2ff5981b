#include "TipsFile.h"

#include <sys/stat.h>

#include <ctime>

bool IsTipLine(const std::string& line) {
    if (line.empty()) return false;
    const char first = line[0];
    return first != ' ' && first != '\t' && first != '\n' && first != ';';
}

std::string TimeStampText(long long secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    const char* text = std::ctime(&t);
    std::string stamp = text ? text : "";
    while (!stamp.empty() && (stamp.back() == '\n' || stamp.back() == '\r' || stamp.back() == ' ' ||
                              stamp.back() == '\t'))
        stamp.pop_back();
    return stamp;
}

TipsFile::~TipsFile() { Close(); }

bool TipsFile::Open(const std::string& path) {
    Close();
    // Binary: Windows' text mode reports wrong positions in files with bare
    // line feeds; carriage returns are dropped below instead.
    m_file = std::fopen(path.c_str(), "rb");
    if (m_file) m_path = path;
    return m_file != nullptr;
}

void TipsFile::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_path.clear();
}

std::string TipsFile::TimeStamp() const {
    struct stat status;
    if (!m_file || stat(m_path.c_str(), &status) != 0) return "";
    // On Windows st_ctime is the creation time.
    return TimeStampText(static_cast<long long>(status.st_ctime));
}

bool TipsFile::Seek(long position) { return m_file && std::fseek(m_file, position, SEEK_SET) == 0; }

long TipsFile::Position() const { return m_file ? std::ftell(m_file) : -1; }

TipsFile::ReadResult TipsFile::ReadNext(std::string& tip) {
    tip.clear();
    if (!m_file) return ReadResult::NoTip;
    char line[kMaxLineChars + 1];
    // The first end of file may come from a position inside the file; after
    // the second one every line has been seen without a tip.
    int endsSeen = 0;
    for (;;) {
        if (!std::fgets(line, sizeof line, m_file)) {
            if (++endsSeen == 2) return ReadResult::NoTip;
            std::clearerr(m_file);
            if (std::fseek(m_file, 0, SEEK_SET) != 0) return ReadResult::RewindFailed;
            continue;
        }
        std::string text = line;
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.erase(text.size() - 2, 1);
        if (IsTipLine(text)) {
            tip = text;
            return ReadResult::Tip;
        }
    }
}
