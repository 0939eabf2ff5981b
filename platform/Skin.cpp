/*
 * Every skin call does nothing except the popup menu, which TrackPopupMenu shows with the same
 * arguments.
 */
#include "Skin.h"

void InitSkinLibrary(HINSTANCE) {}

void LoadSkinFromResource(HINSTANCE, const char*, const char*) {}

void SetDialogSkin(const char*) {}

void ExitSkinLibrary() {}

void TrackSkinPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
    TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

void SkinWindow(HWND) {}
