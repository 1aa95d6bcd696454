// Drives the real Murivo.exe the way a user's desktop does: a folder with
// its own copy of the program (MV.ini and Wallpaper.bmp land beside it), a
// run with a given command line whose message boxes are read and answered
// by script, the registry values it writes, and the wallpaper requests it
// makes to the system. What an end-to-end test includes.
#pragma once

#include "support/bmp_reference.h"
#include "support/box_answerer.h"
#include "support/other_windows.h"
#include "support/program_folder.h"
#include "support/program_run.h"
#include "support/registry_values.h"
#include "support/screen.h"
#include "support/settings_text.h"
#include "support/temp_folder.h"
#include "support/window_run.h"
