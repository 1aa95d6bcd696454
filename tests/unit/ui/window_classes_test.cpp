// The two window classes of the window run, field by field. Both are
// Unicode classes, so a caption in Cyrillic survives any code page: the
// wide query hands back their own procedures, not a conversion thunk.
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
  WNDCLASSW wc = {};
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleA(nullptr), L"Murivo", &wc));
  EXPECT_EQ(wc.style, UINT{CS_HREDRAW | CS_VREDRAW});
  EXPECT_NE(wc.lpfnWndProc, nullptr);
  EXPECT_NE(wc.lpfnWndProc, &Viewer::Procedure);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hInstance, GetModuleHandleA(nullptr));
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  ASSERT_NE(wc.lpszMenuName, nullptr);
  EXPECT_EQ(_wcsicmp(wc.lpszMenuName, L"WindowMenu"), 0);
  // A second registration of the same class fails, as RegisterClassW does.
  EXPECT_FALSE(RegisterWndClass(true));
}

TEST(RegisterWndClass, ViewerClass) {
  Registered registered(false, "TViewMV");
  ASSERT_TRUE(registered.Ok());
  WNDCLASSW wc = {};
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleA(nullptr), L"TViewMV", &wc));
  EXPECT_EQ(wc.style, UINT{CS_HREDRAW | CS_VREDRAW});
  EXPECT_EQ(wc.lpfnWndProc, &Viewer::Procedure);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hInstance, GetModuleHandleA(nullptr));
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  // COLOR_WINDOWFRAME + 1.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(7)));
  EXPECT_EQ(wc.lpszMenuName, nullptr);
}

}  // namespace
