#include "ui/folder_import.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <set>
#include <vector>

#include "core/platform/ansi_path.h"
#include "core/platform/display_text.h"
#include "core/platform/file_identity.h"
#include "core/platform/long_path.h"
#include "core/pictures/names.h"
#include "core/pictures/system_image.h"
#include "core/platform/system_library.h"
#include "core/platform/plain_text.h"
#include "core/platform/win_handles.h"
#include "ui/list_box.h"
#include "ui/list_editing.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {

// Compared as AddPicture compares: a listed picture is skipped silently.
bool Listed(const RotationSession& session, const std::string& path) {
  const std::string lowered = text::LowerAscii(path);
  for (const Picture& picture : session.rotation.pictures)
    if (text::LowerAscii(picture.path) == lowered) return true;
  return false;
}

// A path of the long form ("\\?\C:\...", "\\?\UNC\server\...") as the
// user knows it.
std::wstring WithoutLongPrefix(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

// What the walk found and could not list.
struct Skipped {
  static constexpr size_t NamesShown = 5;
  int tooLong = 0;
  int outsideCodePage = 0;
  std::vector<std::wstring> names;  // the first few, as the search gave them

  void Add(int& reason, const std::wstring& name) {
    ++reason;
    if (names.size() < NamesShown) names.push_back(name);
  }
  int Total() const { return tooLong + outsideCodePage; }
};

// Deeper than any tree of pictures; the bound keeps a hostile tree from
// running the walk's recursion out of stack.
constexpr int MaxDepth = 256;

// folder: the folder for the wide calls (long form, final backslash);
// ansiFolder: the same for the ANSI calls, which the list holds, nothing
// when it has none (a folder named outside the code page, without a short
// name). False once the list is full: the whole walk stops there, after
// one message, rather than one message per file left. Each folder is
// walked once: a name that leads back to a folder already walked (an alias
// the file system does not mark, such as a linked folder on a network
// share) cannot make the walk go round for ever.
bool Walk(WindowState& parts, const std::wstring& folder, const std::optional<std::string>& ansiFolder, int depth,
          const PictureNames& names, std::set<file::FileIdentity>& walked, Skipped& skipped) {
  if (depth > MaxDepth) return true;
  // A folder that cannot be opened has no identity; the search then decides.
  if (const auto id = file::IdentityOf(folder); id && !walked.insert(*id).second) return true;
  WIN32_FIND_DATAW entry;
  FindHandle search(FindFirstFileW((folder + L"*").c_str(), &entry));
  // An unreadable folder: skipped.
  if (!search) return true;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    std::optional<std::string> path;
    if (ansiFolder)
      if (const auto ansiName = AnsiNameOf(name, entry.cAlternateFileName)) path = *ansiFolder + *ansiName;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The search gives a reparse point's tag in dwReserved0. A folder
      // past the path limit is still walked: its pictures are counted.
      if (!IsFolderAlias(entry.dwFileAttributes, entry.dwReserved0) &&
          !Walk(parts, folder + name + L"\\", path ? std::optional<std::string>(*path + "\\") : std::nullopt, depth + 1,
                names, walked, skipped))
        return false;
    } else if (names.Imported(text::AsciiShadow(name))) {
      // A short name keeps three letters of the extension and may lose the
      // dot: "café.jfif" becomes "CAFE~1.JFI", "café.webp" "CAFE~1.WEB",
      // which the list would not show as the picture it is. Such a file is
      // not listed.
      if (!path || !names.Imported(*path)) {
        skipped.Add(skipped.outsideCodePage, name);
      } else if (path::TooLong(*path)) {
        skipped.Add(skipped.tooLong, name);
      } else {
        if (ListIsFull(parts.Session) && !Listed(parts.Session, *path)) {
          ReportListFull(parts);
          return false;
        }
        // Listed by a short name, the picture keeps its name as it is.
        const std::wstring full = WithoutLongPrefix(folder) + name;
        AddPicture(parts, *path, false, lstrcmpiW(PathText(*path).c_str(), full.c_str()) == 0 ? std::wstring() : full);
      }
    }
  } while (FindNextFileW(search.Get(), &entry));
  return true;
}

// One box for all the files the walk could not list: how many, why, and
// the first few names.
void ReportSkipped(HWND owner, const Skipped& skipped) {
  if (skipped.Total() == 0) return;
  std::wstring text = ProgramText("Не все найденные изображения добавлены в список.\rПропущено файлов: " +
                                  text::IntToText(skipped.Total()) + ".\r");
  if (skipped.tooLong > 0)
    text += ProgramText("Путь длиннее 259 знаков: " + text::IntToText(skipped.tooLong) + ".\r");
  if (skipped.outsideCodePage > 0)
    text += ProgramText("Имя с буквами, которых нет в кодировке системы: " + text::IntToText(skipped.outsideCodePage) +
                        ".\r");
  text += L'\r';
  for (const std::wstring& name : skipped.names) text += name + L'\r';
  if (static_cast<size_t>(skipped.Total()) > skipped.names.size()) text += ProgramText("...");
  ShowBox(owner, text, "WinMurivo", MB_ICONWARNING);
}

// The walk of a folder given both ways: wide, and for the ANSI calls (nothing
// when it has no ANSI form), with one box at the end for what it skipped.
void ScanTree(WindowState& parts, const std::wstring& folder, const std::optional<std::string>& ansiFolder) {
  Skipped skipped;
  {
    // A list box on the screen draws itself again at every add, which
    // would cost an import of many files more than its walk. It is drawn
    // once, at the end, also when the walk fails.
    struct DrawnAtTheEnd {
      HWND list;
      explicit DrawnAtTheEnd(HWND shown) : list(shown) { ListSetRedraw(list, false); }
      ~DrawnAtTheEnd() { ListSetRedraw(list, true); }
    } drawn(parts.ListBox);
    // Made before the list is drawn again.
    SelectionKeptBack selection(parts);
    std::set<file::FileIdentity> walked;
    // The formats the system shows besides the program's own, asked of
    // its imaging component once for the walk.
    const PictureNames names(SystemPictureExtensions());
    // The wide calls search the tree at any depth and give every name as
    // it is; the list gets each file's path for the ANSI calls.
    Walk(parts, path::LongForm(folder), ansiFolder, 0, names, walked, skipped);
  }
  // Over the list as it is now, drawn and with its selection.
  ReportSkipped(parts.Main, skipped);
}

// Where the chooser opens: the folder of the last import, which the
// settings file keeps, while it is there, else the user's Pictures folder;
// empty for the chooser's own start, the desktop.
std::wstring FirstFolder(const std::wstring& lastImported) {
  if (!lastImported.empty()) {
    WIN32_FILE_ATTRIBUTE_DATA found;
    if (GetFileAttributesExW(path::LongForm(lastImported).c_str(), GetFileExInfoStandard, &found) &&
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return lastImported;
  }
  static const auto folderPath = SystemFunction<decltype(&SHGetFolderPathW)>("shell32.dll", "SHGetFolderPathW");
  wchar_t pictures[MAX_PATH] = {};
  if (!folderPath || folderPath(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, pictures) != S_OK) return {};
  return pictures;
}

// The chooser's callback: once it is shown, it selects the first folder,
// the path in data, with the folders above it opened. Nothing here can
// throw.
int CALLBACK SelectFirstFolder(HWND chooser, UINT message, LPARAM, LPARAM data) noexcept {
  if (message == BFFM_INITIALIZED && data) SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

}  // namespace

bool BrowseFolder(WindowState& parts) {
  ComApartment com;  // the chooser lists the shell's namespace through COM
  // The chooser's title is the program's text, so the chooser is the wide
  // one. The folder chosen is read wide too: a folder named outside the
  // code page comes back as it is, not with question marks that lead
  // nowhere.
  const std::wstring title = ProgramText("Укажите каталог для добавления фоновых изображений:");
  BROWSEINFOW info = {};
  info.hwndOwner = parts.Main;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  const std::wstring first = FirstFolder(parts.Session.rotation.importFolder);
  if (!first.empty()) {
    info.lpfn = SelectFirstFolder;
    info.lParam = reinterpret_cast<LPARAM>(first.c_str());
  }
  static const auto browse = SystemFunction<decltype(&SHBrowseForFolderW)>("shell32.dll", "SHBrowseForFolderW");
  static const auto pathOf = SystemFunction<decltype(&SHGetPathFromIDListW)>("shell32.dll", "SHGetPathFromIDListW");
  if (!browse || !pathOf) return false;  // no shell, no chooser
  CoTaskMemory<ITEMIDLIST> items(browse(&info));
  if (!items) return false;  // cancelled
  // The shell writes at most MAX_PATH characters, the zero included.
  wchar_t path[MAX_PATH] = {};
  if (!pathOf(items.Get(), path) || !path[0]) return false;
  // Kept with the list, saved when it is.
  parts.Session.rotation.importFolder = path;
  std::wstring folder = path;
  if (folder.back() != L'\\') folder += L'\\';  // a drive's root has one already
  ScanFolder(parts, folder);
  return true;
}

void ScanFolder(WindowState& parts, const std::wstring& folder) { ScanTree(parts, folder, AnsiPathOf(folder)); }

std::optional<std::string> AnsiNameOf(const std::wstring& name, const std::wstring& shortName) {
  if (auto ansi = AnsiForm(name)) return ansi;
  // The system's 8.3 alias names the same file, and is plain ASCII where
  // the system makes one; NTFS may be set to make none.
  return shortName.empty() ? std::nullopt : AnsiForm(shortName);
}

bool IsFolderAlias(DWORD attributes, DWORD reparseTag) {
  // Junctions, symbolic links and mounted volumes are name surrogates.
  // Other reparse points (cloud placeholders, for one) are real folders.
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(reparseTag);
}
