#include "ui/main_window.h"

#include <windows.h>

#include <cmath>
#include <memory>

#include "core/bitmap.h"
#include "core/failure.h"
#include "core/picture_choice.h"
#include "core/rotation_state.h"
#include "core/settings_file.h"
#include "res/resource.h"

namespace {

const char kMainClass[] = "Murivo";

void OnCreate() { State.ImageBitmap = std::make_unique<Bitmap>(); }

void OnDestroy(HWND window) {
  SaveSettings(window, true);
  if (State.WallpaperApplied && State.Frequence == 0) ChooseAndInstall(State.CommandArg, 0, true);
  PostQuitMessage(0);
  State.ImageBitmap.reset();
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded([&]() -> LRESULT {
    switch (message) {
      case WM_CREATE:
        OnCreate();
        return DefWindowProcA(window, message, wParam, lParam);
      case WM_DESTROY:
        OnDestroy(window);
        return 0;
      case WM_SHOWWINDOW:
        LoadSettings();
        return DefWindowProcA(window, message, wParam, lParam);
      default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
  });
}

bool RegisterMainClass(HINSTANCE module) {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = module;
  wc.hIcon = LoadIconA(module, IDI_MAINICON);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kMainClass;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

int RunWindow() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  if (FindWindowA(kMainClass, nullptr)) {
    MessageBoxA(nullptr, "Приложение уже запущено !", "Murivo", MB_ICONINFORMATION);
    return 0;
  }
  if (!RegisterMainClass(module)) {
    MessageBoxA(nullptr, "Ошибка регистрирования окна", "Murivo", MB_ICONERROR);
    return 0;
  }
  // Centred; halves round to even, as the default floating-point mode does.
  const double cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  const int x = static_cast<int>(std::nearbyint(cx / 2 - 275));
  const int y = static_cast<int>(std::nearbyint(cy / 2 - 207.5));
  State.MainWindow = CreateWindowExA(0, kMainClass, "Изменение фоновых изображений Windows",
                                     WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 550, 415,
                                     nullptr, nullptr, module, nullptr);
  if (!State.MainWindow) {
    MessageBoxA(nullptr, "Ошибка создания окна", "Murivo", MB_ICONERROR);
    return 0;
  }
  State.Modified = false;
  ShowWindow(State.MainWindow, SW_SHOWNORMAL);
  UpdateWindow(State.MainWindow);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
