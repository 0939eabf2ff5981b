/*
 * Shows the core's notices and questions as the program's message boxes; a Yes answer is true.
 */
#include "MessageBoxUser.h"

#include "App.h"

namespace {

// Indexed by the Notice value; the first entry adds no icon.
const UINT kIcons[] = {0, MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR};

}  // namespace

void MessageBoxUser::Tell(const std::string& text, Notice kind) { AppMessageBox(text.c_str(), MB_OK | kIcons[kind]); }

bool MessageBoxUser::Offer(const std::string& text, Notice kind) {
    // A question, unless something went wrong on the way.
    const UINT icon = kind == Information || kind == Plain ? MB_ICONQUESTION : kIcons[kind];
    return AppMessageBox(text.c_str(), MB_YESNO | icon) == IDYES;
}

bool MessageBoxUser::AskYesNo(const std::string& question) {
    return AppMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}
