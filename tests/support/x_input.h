// Real input through the X server, as a user gives it, with xdotool.
#pragma once

#include <windows.h>

#include <string>

// Runs xdotool with these arguments and waits for it to finish; false when
// it could not be run or failed. Wine starts a Unix program but hands back
// no process handle to wait on, so the program leaves a mark when done.
bool XdoTool(const std::string& arguments);

// Keys as xdotool names them ("Return", "alt+F4"), to the focused window.
bool PressKeys(const std::string& keys);
// The mouse moved to a point of the screen (or there in steps of a few
// pixels, as a hand moves it), then clicked.
bool MoveMouse(POINT to, bool inSteps = false);
bool ClickAt(POINT at);
// At a window's centre.
bool ClickCentre(HWND window);
