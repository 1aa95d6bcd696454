// Owners for the few kinds of Windows handle the program holds, so that a
// handle is released on every path, a failure included.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

#include "core/platform/system_library.h"

// A kernel handle whose "none" value is Invalid (INVALID_HANDLE_VALUE for
// files, null for most others).
template <HANDLE (*Invalid)(), BOOL(WINAPI* CloseFn)(HANDLE)>
class UniqueHandleOf {
 public:
  UniqueHandleOf() = default;
  explicit UniqueHandleOf(HANDLE h) : h_(h) {}
  UniqueHandleOf(UniqueHandleOf&& other) noexcept : h_(std::exchange(other.h_, Invalid())) {}
  UniqueHandleOf& operator=(UniqueHandleOf&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, Invalid());
    }
    return *this;
  }
  ~UniqueHandleOf() { Reset(); }
  HANDLE Get() const { return h_; }
  explicit operator bool() const { return h_ != Invalid(); }
  void Reset() {
    if (h_ != Invalid()) CloseFn(h_);
    h_ = Invalid();
  }
  // Closes now and tells whether the close succeeded (a failed close of a
  // written file is a failed write).
  bool Close() {
    bool ok = h_ == Invalid() || CloseFn(h_);
    h_ = Invalid();
    return ok;
  }

 private:
  HANDLE h_ = Invalid();
};

inline HANDLE InvalidFileHandle() { return INVALID_HANDLE_VALUE; }
inline HANDLE NullHandle() { return nullptr; }

using FileHandle = UniqueHandleOf<InvalidFileHandle, CloseHandle>;
using FindHandle = UniqueHandleOf<InvalidFileHandle, FindClose>;
using MutexHandle = UniqueHandleOf<NullHandle, CloseHandle>;

// A GDI object (brush, bitmap, pen) deleted when the owner goes.
template <class T>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(T object) : object_(object) {}
  GdiObject(GdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~GdiObject() { Reset(); }
  T Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void Reset(T object = nullptr) {
    if (object_) DeleteObject(object_);
    object_ = object;
  }

 private:
  T object_ = nullptr;
};

// An object selected into a device context for a scope; the object it
// replaced is selected back when the owner goes.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The device context of a window's client area (GetDC/ReleaseDC).
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory device context with one object selected into it; the old
// selection is put back before the context is deleted.
class MemoryDC {
 public:
  explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
  }
  void Select(HGDIOBJ object) {
    HGDIOBJ previous = SelectObject(dc_, object);
    if (!old_) old_ = previous;
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// COM for the shell's dialogs and open actions, on this thread while the
// owner lives; a thread that has it already keeps it as it was. Only the
// window run needs it, so its library is found at first use.
class ComApartment {
 public:
  ComApartment() {
    static const auto initialize = SystemFunction<decltype(&CoInitializeEx)>("ole32.dll", "CoInitializeEx");
    if (initialize) result_ = initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    static const auto uninitialize = SystemFunction<decltype(&CoUninitialize)>("ole32.dll", "CoUninitialize");
    if (SUCCEEDED(result_) && uninitialize) uninitialize();
  }

 private:
  HRESULT result_ = E_FAIL;
};

// One COM interface pointer, released when the owner goes.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T** Put() {
    if (p_) p_->Release();
    p_ = nullptr;
    return &p_;
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// Memory the shell hands over and the caller frees with CoTaskMemFree, such
// as an item identifier list.
template <class T>
class CoTaskMemory {
 public:
  explicit CoTaskMemory(T* memory) : memory_(memory) {}
  CoTaskMemory(const CoTaskMemory&) = delete;
  CoTaskMemory& operator=(const CoTaskMemory&) = delete;
  ~CoTaskMemory() {
    static const auto release = SystemFunction<decltype(&CoTaskMemFree)>("ole32.dll", "CoTaskMemFree");
    if (memory_ && release) release(memory_);
  }
  T* Get() const { return memory_; }
  explicit operator bool() const { return memory_ != nullptr; }

 private:
  T* memory_;
};
