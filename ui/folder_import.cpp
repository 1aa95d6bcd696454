#include "ui/folder_import.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <set>
#include <tuple>

#include "core/display_text.h"
#include "core/path_helpers.h"
#include "core/rotation_state.h"
#include "core/system_library.h"
#include "core/text_helpers.h"
#include "core/win_handles.h"
#include "ui/list_editing.h"

namespace {

// A folder as the file system knows it, whatever name led to it.
using FolderId = std::tuple<DWORD, DWORD, DWORD>;

// Empty when the folder cannot be opened; the search then decides.
std::optional<FolderId> IdentityOf(const std::string& folder) {
  FileHandle handle(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle || !GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
  return FolderId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Compared as AddPicture compares: a listed picture is skipped silently.
bool Listed(const std::string& path) {
  const std::string lowered = LowerAscii(path);
  for (int i = 1; i <= State.Count && i <= MaxPictures; ++i)
    if (LowerAscii(State.Names[i]) == lowered) return true;
  return false;
}

// False once the list is full: the whole walk stops there, after one
// message, rather than one message per file left. Each folder is walked
// once: a name that leads back to a folder already walked (an alias the
// file system does not mark, such as a linked folder on a network share)
// cannot make the walk go round for ever.
bool Walk(const std::string& folder, std::set<FolderId>& walked) {
  if (const auto id = IdentityOf(folder); id && !walked.insert(*id).second) return true;
  WIN32_FIND_DATAA entry;
  FindHandle search(FindFirstFileA((folder + "*.*").c_str(), &entry));
  // An unreadable folder, or a path past the system's limit: skipped.
  if (!search) return true;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The search gives a reparse point's tag in dwReserved0.
      if (!IsFolderAlias(entry.dwFileAttributes, entry.dwReserved0) && !Walk(folder + name + "\\", walked))
        return false;
    } else if (IsJpegName(name)) {
      const std::string path = folder + name;
      if (ListIsFull() && !Listed(path)) {
        ReportListFull();
        return false;
      }
      AddPicture(path, false);
    }
  } while (FindNextFileA(search.Get(), &entry));
  return true;
}

}  // namespace

bool BrowseFolder() {
  ComApartment com;  // the chooser lists the shell's namespace through COM
  // The chooser's title is the program's text, so the chooser is the wide
  // one; the folder chosen comes back as a path, in the ANSI code page.
  const std::wstring title = ProgramText("Укажите каталог для добавления фоновых изображений:");
  BROWSEINFOW info = {};
  info.hwndOwner = State.MainWindow;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  static const auto browse = SystemFunction<decltype(&SHBrowseForFolderW)>("shell32.dll", "SHBrowseForFolderW");
  static const auto pathOf = SystemFunction<decltype(&SHGetPathFromIDListA)>("shell32.dll", "SHGetPathFromIDListA");
  if (!browse || !pathOf) return false;  // no shell, no chooser
  CoTaskMemory<ITEMIDLIST> items(browse(&info));
  if (!items) return false;  // cancelled
  // The shell writes at most MAX_PATH characters, the zero included.
  char path[MAX_PATH] = {};
  if (!pathOf(items.Get(), path) || !path[0]) return false;
  std::string folder = path;
  if (folder.back() != '\\') folder += '\\';  // a drive's root has one already
  ScanFolder(folder);
  return true;
}

void ScanFolder(const std::string& folder) {
  // A list box on the screen draws itself again at every add: under Wine
  // an import of a thousand files took seconds. It is drawn once, at the
  // end, also when the walk fails.
  struct DrawnAtTheEnd {
    DrawnAtTheEnd() { ListSetRedraw(false); }
    ~DrawnAtTheEnd() { ListSetRedraw(true); }
  } drawn;
  // Made before the list is drawn again.
  SelectionKeptBack selection;
  std::set<FolderId> walked;
  Walk(folder, walked);
}

bool IsFolderAlias(DWORD attributes, DWORD reparseTag) {
  // Junctions, symbolic links and mounted volumes are name surrogates.
  // Other reparse points (cloud placeholders, for one) are real folders.
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(reparseTag);
}
