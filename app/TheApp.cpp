#include "ConverterApp.h"

// The one application object; the entry point runs it.
CConverterApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return theApp.Run(instance); }
