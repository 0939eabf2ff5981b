#include "ConverterApp.h"

// The one application object; the entry point runs it.
CConverterApp theApp;
