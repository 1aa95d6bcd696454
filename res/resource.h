// Resource names and ids, shared by the resource script and the code.
#pragma once

#define IDI_MAINICON "MAINICON"

// The main window's class menu (resource WINDOWMENU) and its one command.
#define IDR_WINDOWMENU "WindowMenu"
#define IDM_ABOUT 255

// The main window's controls.
#define IDC_BROWSE 257
#define IDC_ADD 258
#define IDC_DELETE 259
#define IDC_VIEW 260
#define IDC_SAVE 261
#define IDC_SET 262
#define IDC_SETTINGS 263
#define IDC_LIST 265
#define IDC_PATH 266

// The id of a dialog control that has no number of its own.
#define IDC_NONE 0xFFFF
// The next-picture command, which "Murivo.exe -next" posts to the open
// editor window instead of working on the list beside it.
#define IDC_NEXT_PICTURE 277

// The settings dialog (template SETTINGS).
#define IDD_SETTINGS "Settings"
#define IDC_SETTINGS_OK 271
#define IDC_SETTINGS_CANCEL 272
#define IDC_INTERVAL 273
#define IDC_INTERVAL_UNIT 274
#define IDC_AUTOSTART 275
#define IDC_SCHEDULED_TASK 276
#define IDC_PLACEMENT 278
#define IDC_MONITOR_PICTURES 279

// The About box (template ABOUT); its OK button is IDOK.
#define IDD_ABOUT "ABOUT"
#define IDC_ABOUT_WEB 256
#define IDC_ABOUT_MAIL 257

// The status bar hints of the string table.
#define IDS_HINT_ADD 1
#define IDS_HINT_DELETE 2
#define IDS_HINT_SAVE 3
#define IDS_HINT_VIEW 4
#define IDS_HINT_SET 5
#define IDS_HINT_SETTINGS 6
#define IDS_HINT_PREVIEW 7
#define IDS_HINT_BROWSE 8

// The maker's addresses and notice in the About box: the link buttons show
// the addresses and open them.
#define AboutWebAddress "https://example.org"
#define AboutMailAddress "murivo@example.org"
#define AboutNotice "(c) 2026 Авторы Murivo\nСвободная программа"
