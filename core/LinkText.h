// The texts behind the links and the help: the product's addresses, the
// messages for a link that did not open, the command line of the .htm
// handler and the help topic's path. Window-independent.
#pragma once

#include <cstddef>
#include <string>

// The product's addresses, the one place they are kept.
extern const char kHomePageAddress[];
extern const char kSupportAddress[];

// "Unable to open hyperlink:" with the reason for a shell error code.
std::string LinkErrorText(int shellCode);

// The handler's command line with the target in place of its "%1"
// placeholder (quoted or not) and everything after it, or appended when it
// has none. False when the result would not fit kHandlerCommandSize bytes.
bool ComposeHandlerCommand(const std::string& handlerCommand, const std::string& target, std::string& command);
constexpr std::size_t kHandlerCommandSize = 520;

// The help file's overview topic in the program folder. False when it would
// not fit kHelpPathSize bytes.
bool HelpTopicPath(const std::string& programFolder, std::string& path);
constexpr std::size_t kHelpPathSize = 256;
extern const char kHelpTopic[];
