// The calls into the skinning library. No library ships with the program,
// so the windows keep the platform's look and menus are tracked by the
// platform, with the same arguments.
#pragma once

#include <windows.h>

void InitSkinLibrary(HINSTANCE instance);
void LoadSkinFromResource(HINSTANCE instance, const char* name, const char* type);
void SetDialogSkin(const char* section);
void ExitSkinLibrary();
void TrackSkinPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
void SkinWindow(HWND window);
