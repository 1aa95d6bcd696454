// Real input through the X server, as a user gives it, with xdotool; and
// the machine's own shell, for what only the machine can do.
#pragma once

#include <windows.h>

#include <string>

// Runs a command of the machine's shell and waits for it to finish; false
// when it could not be run or failed. Wine starts a Unix program but hands
// back no process handle to wait on, so the shell leaves a mark when done.
// The command must hold no double quotation mark.
bool UnixShell(const std::string& command);

// The Unix path of a Windows path, as Wine maps it; empty when it cannot.
std::string UnixPathOf(const std::string& windowsPath);

// Runs xdotool with these arguments and waits for it to finish.
bool XdoTool(const std::string& arguments);

// Keys as xdotool names them ("Return", "alt+F4"), to the focused window.
bool PressKeys(const std::string& keys);
// The mouse moved to a point of the screen (or there in steps of a few
// pixels, as a hand moves it), then clicked.
bool MoveMouse(POINT to, bool inSteps = false);
bool ClickAt(POINT at);
// At a window's centre.
bool ClickCentre(HWND window);
