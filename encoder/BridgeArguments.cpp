/*
 * Splits Windows command lines into arguments by the C runtime's quoting rules, quotes arguments
 * back into such a line, reads the bridge's request from the split arguments and compares paths by
 * their text. SplitCommandLine takes the program name by its own simpler rule and passes the rest
 * to SplitArguments. QuoteArgument is SplitArguments' inverse, and JoinArguments applies it to
 * each argument.
 */
#include "BridgeArguments.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace tarvelenc {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool ParseInt32(const std::string& text, int32_t& value) {
    // Eleven characters is the length of "-2147483648"; longer text cannot be an int32_t and is
    // refused before strtoll.
    if (text.empty() || text.size() > 11) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || !(std::isdigit(static_cast<unsigned char>(text.back()))) ||
        v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> arguments;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && IsBlank(text[i])) ++i;
        if (i >= n) break;
        std::string argument;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(text[i]))) {
            if (text[i] == '\\') {
                size_t slashes = 0;
                while (i < n && text[i] == '\\') ++slashes, ++i;
                // Backslashes matter only before a quote: 2n of them give n backslashes and the
                // quote toggles quoting, 2n+1 give n backslashes and a literal quote, so \\\"
                // yields \". Anywhere else they are kept as written.
                if (i < n && text[i] == '"') {
                    argument.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(slashes, '\\');
                }
            } else if (text[i] == '"') {
                // A doubled quote inside quotes gives one literal quote and quoting stays on:
                // "a""b" yields a"b.
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += text[i++];
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    // The program name has rules of its own: no escapes, a quote just groups.
    size_t i = 0;
    std::string program;
    // An unclosed quote makes the rest of the line the program name, leaving no arguments.
    if (!commandLine.empty() && commandLine[0] == '"') {
        const size_t close = commandLine.find('"', 1);
        program = commandLine.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        i = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && !IsBlank(commandLine[i])) program += commandLine[i++];
    }
    std::vector<std::string> arguments{program};
    for (std::string& a : SplitArguments(commandLine.substr(i))) arguments.push_back(std::move(a));
    return arguments;
}

std::string QuoteArgument(const std::string& argument) {
    // An empty argument is quoted too, or it would vanish when split.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
        } else if (c == '"') {
            // The backslashes before a quote are doubled and one more escapes it: a\"b becomes
            // "a\\\"b".
            quoted.append(slashes + 1, '\\');
            slashes = 0;
        } else {
            slashes = 0;
        }
        quoted += c;
    }
    quoted.append(slashes, '\\');  // they stand before the closing quote
    quoted += '"';
    return quoted;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& a : arguments) {
        if (!line.empty()) line += ' ';
        line += QuoteArgument(a);
    }
    return line;
}

ParsedRequest ParseRequest(const std::vector<std::string>& arguments) {
    ParsedRequest parsed;
    BridgeRequest& r = parsed.request;
    // The window is read before any other check, so hasWindow is set whenever the last argument is
    // a number, even if the request fails.
    if (!arguments.empty() && ParseInt32(arguments.back(), r.window)) parsed.hasWindow = true;
    if (arguments.size() < 5) {
        parsed.error = "expected: \"input\" -o \"output\" [options] mode window";
        return parsed;
    }
    if (!parsed.hasWindow) {
        parsed.error = "the last argument is not a window handle: " + arguments.back();
        return parsed;
    }
    const std::string& mode = arguments[arguments.size() - 2];
    if (mode != "0" && mode != "1") {
        parsed.error = "the mode must be 0 or 1, not " + mode;
        return parsed;
    }
    if (arguments[1] != "-o") {
        parsed.error = "the second argument must be -o";
        return parsed;
    }
    r.mode = mode == "1" ? ModeProbe : ModeConvert;
    r.input = arguments[0];
    r.output = arguments[2];
    // The options run from the fourth argument up to the mode; with exactly five arguments there
    // are none.
    r.options.assign(arguments.begin() + 3, arguments.end() - 2);
    if (r.input.empty() || (r.mode == ModeConvert && r.output.empty())) {
        parsed.error = "empty file name";
        return parsed;
    }
    parsed.ok = true;
    return parsed;
}

// Compares byte by byte with ASCII case folded and / taken as \; no other normalizing is done, so
// the lengths must match.
bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
        char y = static_cast<char>(std::tolower(static_cast<unsigned char>(b[i])));
        if (x == '/') x = '\\';
        if (y == '/') y = '\\';
        if (x != y) return false;
    }
    return true;
}

}  // namespace tarvelenc
