/*
 * Builds the texts used to open links and help: an error message for a shell error code, the link
 * handler's command line with the target in place, and the help topic's path. The last two are
 * given only when they fit their fixed sizes.
 */
#include "LinkText.h"

#include <cstdio>

const char kHomePageAddress[] = "https://www.tarvel.example/videoconverter/";
const char kSupportAddress[] = "https://www.tarvel.example/videoconverter/support/";
const char kHelpTopic[] = "help.chm::/overview/overview.htm";

namespace {

struct ShellError {
    int code;
    const char* text;
};

const ShellError kShellErrors[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

}  // namespace

std::string LinkErrorText(int shellCode) {
    std::string text = "Unable to open hyperlink:\n\n";
    for (const ShellError& error : kShellErrors)
        if (error.code == shellCode) return text + error.text;
    // A code missing from the table, such as 99, gives "Unknown Error (99) occurred.".
    char unknown[64];
    std::snprintf(unknown, sizeof unknown, "Unknown Error (%d) occurred.", shellCode);
    return text + unknown;
}

bool ComposeHandlerCommand(const std::string& handlerCommand, const std::string& target, std::string& command) {
    // The quoted placeholder is searched for first so that its opening quote is cut too. With no
    // placeholder, substr keeps the whole command and the target follows a space: "prog -n" with
    // target t gives "prog -n t".
    size_t cut = handlerCommand.find("\"%1\"");
    if (cut == std::string::npos) cut = handlerCommand.find("%1");
    const std::string composed = handlerCommand.substr(0, cut) + " " + target;
    // The limit is hit at equality, which leaves room for a terminating NUL; on false, command
    // keeps its old value.
    if (composed.size() >= kHandlerCommandSize) return false;
    command = composed;
    return true;
}

bool HelpTopicPath(const std::string& programFolder, std::string& path) {
    const std::string composed = programFolder + kHelpTopic;
    if (composed.size() >= kHelpPathSize) return false;
    path = composed;
    return true;
}
