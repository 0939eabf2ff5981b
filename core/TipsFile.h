// The tips file (tips.txt): one tip per line, read one after another and
// wrapping at the end. Window-independent, so it is tested natively.
#pragma once

#include <cstdio>
#include <string>

// A line is a tip unless it is empty, indented or a comment (";").
bool IsTipLine(const std::string& line);

// ctime's text of a time, without the trailing line feed.
std::string TimeStampText(long long secondsSinceEpoch);

class TipsFile {
public:
    enum class ReadResult {
        Tip,          // the next tip is in the text
        NoTip,        // a whole pass found no tip line; the text is empty
        RewindFailed  // the end was reached and the file could not be rewound
    };

    TipsFile() = default;
    ~TipsFile();
    TipsFile(const TipsFile&) = delete;
    TipsFile& operator=(const TipsFile&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return m_file != nullptr; }
    void Close();

    // The creation time of the open file as TimeStampText; "" if unknown.
    std::string TimeStamp() const;
    bool Seek(long position);
    long Position() const;

    // Reads on from the current position to the next tip line (at most
    // kMaxLineChars characters, line feed kept, a carriage return before it
    // dropped), rewinding at the end.
    ReadResult ReadNext(std::string& tip);

    static const int kMaxLineChars = 999;

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
};
