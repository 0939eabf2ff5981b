/*
 * Runs the statically constructed application, or exits with 1 when none was made.
 */
#include "App.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CApp* app = GetApp();
    return app ? app->Run(instance) : 1;
}
