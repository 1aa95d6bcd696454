#include "support/typed_keys.h"

#include <windows.h>

#include "support/temp_folder.h"

namespace {

// Typed key by key, `delayMs` between the keys. The text goes to xdotool
// in a UTF-8 file: on a command line Wine would hand it over in another
// code page than xdotool reads.
bool Type(const std::string& text, int delayMs) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<size_t>(
      MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()))));
  std::string utf8(wide.size() * 3, '\0');
  utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                                      static_cast<int>(utf8.size()), nullptr, nullptr)));
  const std::string name = "murivo-typed-" + std::to_string(GetCurrentProcessId());
  WriteBytes("Z:\\tmp\\" + name, utf8);
  const bool typed = RealInput("type --delay " + std::to_string(delayMs) + " --file /tmp/" + name);
  DeleteFileA(("Z:\\tmp\\" + name).c_str());
  return typed;
}

}  // namespace

// Types the text into the path edit, which has the focus, a few keys at a
// time, and after each few waits until the edit shows them. xdotool gives a
// letter of the keyboard's other group (a Cyrillic letter; ':', which it
// finds on the Russian group's 6 first) by switching the group for the
// moment of the press, and on a loaded machine Wine may read the press
// after the switch back: the Latin letter of the same key arrives. Keys that
// arrived otherwise than typed are taken back with Backspace and typed
// again, slower; the typing is how the test gives its input, not what it
// tests. False when a few keys still do not arrive after a few tries.
bool TypeInto(WindowRun& run, const std::string& text) {
  constexpr size_t kKeysAtOnce = 8;
  for (size_t done = 0; done < text.size();) {
    const std::string keys = text.substr(done, kKeysAtOnce);
    const std::string expected = text.substr(0, done + keys.size());
    bool arrived = false;
    for (int attempt = 0; attempt < 5 && !arrived; ++attempt) {
      if (!Type(keys, attempt == 0 ? 5 : 50)) return false;
      run.WaitUntil([&] { return run.PathText().size() >= expected.size(); }, 5000);
      const std::string shown = run.PathText();
      arrived = shown == expected;
      if (!arrived && shown.size() > done) {
        std::string erase = "key";
        for (size_t i = done; i < shown.size(); ++i) erase += " BackSpace";
        if (!RealInput(erase)) return false;
        run.WaitUntil([&] { return run.PathText().size() == done; }, 5000);
      }
    }
    if (!arrived) return false;
    done = expected.size();
  }
  return true;
}

