#include "MessageBoxUser.h"

#include "App.h"

void MessageBoxUser::Tell(const std::string& text, Notice kind) {
    const UINT icons[] = {0, MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR};
    AppMessageBox(text.c_str(), MB_OK | icons[kind]);
}

bool MessageBoxUser::AskYesNo(const std::string& question) {
    return AppMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}
