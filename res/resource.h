// Resource ids: dialogs IDD_, icons IDI_, menus IDR_, strings IDS_,
// and controls named by their kind (IDC_BUTTON_, IDC_LIST_, IDC_COMBO_, ...).
#pragma once

#define IDD_MAIN 102

