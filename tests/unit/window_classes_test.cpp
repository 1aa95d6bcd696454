// The two window classes of the window run, field by field.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ui/main_window.h"
#include "ui/viewer.h"

namespace {

class Registered {
 public:
  Registered(bool main, const char* name) : name_(name) { ok_ = RegisterWndClass(main); }
  ~Registered() { UnregisterClassA(name_, GetModuleHandleA(nullptr)); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
  bool Ok() const { return ok_; }

 private:
  const char* name_;
  bool ok_;
};

TEST(RegisterWndClass, MainClass) {
  Registered registered(true, "Murivo");
  ASSERT_TRUE(registered.Ok());
  WNDCLASSA wc = {};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "Murivo", &wc));
  EXPECT_EQ(wc.style, UINT{CS_HREDRAW | CS_VREDRAW});
  EXPECT_NE(wc.lpfnWndProc, nullptr);
  EXPECT_NE(wc.lpfnWndProc, &ViewerWndProc);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hInstance, GetModuleHandleA(nullptr));
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  ASSERT_NE(wc.lpszMenuName, nullptr);
  EXPECT_STRCASEEQ(wc.lpszMenuName, "WindowMenu");
  // A second registration of the same class fails, as RegisterClassA does.
  EXPECT_FALSE(RegisterWndClass(true));
}

TEST(RegisterWndClass, ViewerClass) {
  Registered registered(false, "TViewMV");
  ASSERT_TRUE(registered.Ok());
  WNDCLASSA wc = {};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "TViewMV", &wc));
  EXPECT_EQ(wc.style, UINT{CS_HREDRAW | CS_VREDRAW});
  EXPECT_EQ(wc.lpfnWndProc, &ViewerWndProc);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hInstance, GetModuleHandleA(nullptr));
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  // COLOR_WINDOWFRAME + 1.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(7)));
  EXPECT_EQ(wc.lpszMenuName, nullptr);
}

}  // namespace
