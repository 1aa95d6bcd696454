// The object a window of the program's own classes belongs to, kept in the
// window's own slot (GWLP_USERDATA) as Windows' classic samples keep it:
// a static window procedure finds its object there and forwards to it.
#pragma once

#include <windows.h>

// The object of window for this message. At WM_NCCREATE it is the object
// handed to CreateWindowEx (its lpCreateParams), set into the slot; at
// WM_NCDESTROY, the window's last message, the slot is cleared, and the
// object is still given for this one message. Null before WM_NCCREATE (a
// top-level window's first WM_GETMINMAXINFO) and after WM_NCDESTROY.
template <class Object>
Object* AttachedObject(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<Object*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    return object;
  }
  auto* object = reinterpret_cast<Object*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  return object;
}
