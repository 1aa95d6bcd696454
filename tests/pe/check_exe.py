#!/usr/bin/env python3
"""Checks the properties of a built Murivo.exe by reading its PE headers.

    check_exe.py EXE [--release] [--timestamp SECONDS] [--forbid TEXT]...
                     [--skip-if-missing]
    check_exe.py SETUP --setup ICON [--skip-if-missing]
    check_exe.py PROGRAM --imports

Every build: a GUI PE32 for i386 that Windows XP accepts, address space
layout randomisation and data execution prevention on, only system DLLs
imported and every imported function on the reviewed list below, and the
icon, the manifest and the version information among its resources.
--release adds what only the shipped build promises: no symbols and no
debug data, the given link time stamp, and none of the given texts (the
build machine's folders) anywhere in the file. --skip-if-missing: no EXE
is no failure (exit code 77, which CTest counts as skipped).

--imports: only the imports of PROGRAM are checked, against the same
lists (a program that calls a library as Murivo.exe does).

--setup: the file is the setup program instead, checked for what a user
meets before Murivo runs: a GUI PE32 for i386 whose manifest asks for no
administrator rights (no UAC prompt, and the user's own folders), with the
program's icon (the images of ICON) and Murivo's version information.
"""

import argparse
import os
import re
import struct
import sys
import unittest
from xml.etree import ElementTree

# ---------------------------------------------------------------------------
# The reviewed imports. Every function here exists on Windows XP SP3, the
# oldest system the program supports (its read-me says so). Before adding
# one, check when Windows got it: one import that the user's kernel32 lacks
# and the program does not start at all. GetTickCount64 (Vista) is
# deliberately absent: the threading runtime's import of it is filled by
# the program itself (core/platform/xp_support.cpp).
REVIEWED_IMPORTS = {
    "kernel32.dll": {
        # The program: files, folders, times, its own path and command line.
        "CloseHandle", "CompareStringW", "CreateFileA", "CreateMutexA", "ReleaseMutex", "DeleteFileA", "FileTimeToDosDateTime",
        "FileTimeToLocalFileTime", "FindClose", "FindFirstFileA", "FindNextFileA",
        "FlushFileBuffers", "GetCommandLineA", "GetFileAttributesA",
        "GetFileAttributesExA", "GetFileInformationByHandle", "GetFileSize", "GetFileSizeEx",
        # A bitmap's file is a disk file, not a pipe or a device (NT 3.1 on).
        "GetFileType",
        "GetLastError", "GetSystemDirectoryA",
        "GetLocalTime", "GetModuleFileNameA", "GetModuleHandleA", "GetProcAddress",
        "GetSystemTime", "GetTickCount", "MoveFileExA", "MultiByteToWideChar",
        "ReadFile", "ReplaceFileA", "SetEndOfFile", "SetFileAttributesA", "SetFilePointer",
        "SetFilePointerEx",
        "SetLastError",
        "WideCharToMultiByte", "WriteFile",
        # The folder import's walk and the sweep, at any path length and for
        # names outside the code page (the "\\?\" form: NT from its start).
        "CreateFileW", "FindFirstFileW", "FindNextFileW", "GetACP", "GetFileAttributesExW",
        "GetFullPathNameW",
        # The chosen folder's short form, where its name is outside the code
        # page (Windows 2000 on).
        "GetShortPathNameW",
        # The turn that window-less runs of one folder take with its files
        # (a named mutex: NT from its start).
        "CreateMutexA", "ReleaseMutex",
        # Murivo's own wallpaper file told from the user's earlier one.
        "lstrcmpiW",
        # Whether the desktop fits and fills a wallpaper itself (Windows 7
        # on) or the file holds it placed (every version).
        "GetVersionExA",
        # The C and C++ runtime, exception unwinding and libwinpthread.
        "AddVectoredExceptionHandler", "CreateEventA", "CreateSemaphoreA",
        "DeleteCriticalSection", "DuplicateHandle", "EnterCriticalSection",
        "ExitProcess", "FreeLibrary", "GetCurrentProcess", "GetCurrentProcessId",
        "GetCurrentThread", "GetCurrentThreadId", "GetHandleInformation",
        "GetModuleHandleExA", "GetModuleHandleW", "GetProcessAffinityMask",
        "GetStartupInfoA", "GetSystemTimeAsFileTime", "GetThreadContext",
        "GetThreadPriority", "InitializeCriticalSection", "IsDBCSLeadByteEx",
        "IsDebuggerPresent", "LeaveCriticalSection", "LoadLibraryA", "LoadLibraryW",
        "OpenProcess", "OutputDebugStringA", "RaiseException", "ReleaseSemaphore",
        "RemoveVectoredExceptionHandler", "ResetEvent", "ResumeThread", "SetEvent",
        "SetProcessAffinityMask", "SetThreadContext", "SetThreadPriority",
        "SetUnhandledExceptionFilter", "Sleep", "SuspendThread", "TlsAlloc",
        "TlsGetValue", "TlsSetValue", "TryEnterCriticalSection", "VirtualProtect",
        "VirtualQuery", "WaitForMultipleObjects", "WaitForSingleObject",
        # libwebp's worker thread for lossy pictures (Windows 2000 on).
        "CreateEventW", "CreateSemaphoreW", "WaitForSingleObjectEx",
    },
    # Texts reach the screen through the wide calls only (ANSI_DISPLAY_CALLS
    # below). The ANSI calls left carry paths and numbers, which stay in the
    # system's code page, or ASCII names.
    "user32.dll": {
        "BeginPaint", "CreateWindowExW", "DefWindowProcW", "DestroyWindow",
        "DialogBoxParamW", "DispatchMessageW", "EnableWindow", "EndDialog", "EndPaint",
        # The monitors' sizes, for the wallpaper file of a placement that scales.
        "EnumDisplayMonitors",
        "FillRect", "FindWindowA", "GetClassLongA", "GetClientRect", "GetCursorPos", "GetDC",
        "GetDlgCtrlID", "GetDlgItem", "GetDlgItemTextA", "GetFocus", "GetMessageW", "GetMonitorInfoA",
        "GetParent", "GetSysColor", "GetSysColorBrush", "GetSystemMetrics",
        "GetWindowLongA", "GetWindowRect", "GetWindowTextA", "GetWindowTextLengthA",
        # The path edit's text as typed, in letters of any code page.
        "GetWindowTextLengthW", "GetWindowTextW",
        "InvalidateRect", "IsChild", "IsWindow", "IsWindowEnabled", "IsWindowVisible", "LoadCursorA", "LoadIconA", "LoadImageA",
        "LoadStringW", "MessageBeep", "MessageBoxW", "PostMessageA", "PostQuitMessage",
        "RegisterClassW", "ReleaseDC", "ScreenToClient", "SendDlgItemMessageA",
        "SendMessageA", "SendMessageW", "SetCursor", "SetFocus", "SetForegroundWindow",
        # The main window's, the viewer's and the settings dialog's objects,
        # kept in their windows' own slots (GWLP_USERDATA, DWLP_USER).
        "SetWindowLongA",
        "SetWindowPos", "SetWindowTextW", "ShowWindow", "SystemParametersInfoA",
        "TranslateMessage", "UpdateWindow", "ValidateRect", "WindowFromPoint",
        # Why a picture cannot be shown, in the preview box (Windows 95 on).
        "DrawTextW",
    },
    "gdi32.dll": {
        "BitBlt", "CreateBrushIndirect", "CreateCompatibleBitmap", "CreateCompatibleDC",
        "CreateDIBSection", "CreateSolidBrush", "DeleteDC", "DeleteObject", "GdiFlush", "GetDIBColorTable",
        "GetDeviceCaps", "GetObjectA", "GetStockObject", "Rectangle", "SelectObject",
        "SetBkColor", "SetBkMode", "SetBrushOrgEx", "SetDIBColorTable",
        "SetStretchBltMode", "SetTextColor", "StretchBlt", "StretchDIBits",
        # The preview of a placed picture: the screen drawn clipped, a
        # tiled picture's brush.
        "CreatePatternBrush", "IntersectClipRect", "SelectClipRgn",
        # The widest row of the list, where its horizontal scroll bar
        # reaches (NT from its start).
        "GetTextExtentPoint32W",
        # The screen's depth, asked of the display driver.
        "CreateICA",
    },
    "advapi32.dll": {
        "GetUserNameW", "RegCloseKey", "RegCreateKeyExA", "RegDeleteValueA", "RegOpenKeyExA",
        "RegQueryValueExA", "RegSetValueExA",
        # The wallpaper the user had before, kept as the registry holds it.
        "RegQueryValueExW", "RegSetValueExW",
    },
    # The folder chooser opens at the user's Pictures folder (SHGetFolderPathW,
    # with the chooser's BFFM_SETSELECTIONW sent by SendMessageW).
    "shell32.dll": {"SHBrowseForFolderW", "SHGetFolderPathW", "SHGetPathFromIDListW", "ShellExecuteA"},
    "ole32.dll": {"CoCreateInstance", "CoInitialize", "CoInitializeEx", "CoTaskMemFree", "CoUninitialize"},
    "oleaut32.dll": {"SysAllocString", "SysFreeString"},
    "secur32.dll": {"GetUserNameExW"},
    "comctl32.dll": {"InitCommonControls", "InitCommonControlsEx"},
    "msvcrt.dll": {
        "__getmainargs", "__initenv", "__mb_cur_max", "__p__acmdln", "__p__commode",
        "__p__fmode", "__set_app_type", "__setusermatherr", "_amsg_exit",
        "_beginthreadex", "_cexit", "_close", "_endthreadex", "_errno", "_initterm",
        "_iob", "_lock", "_onexit", "_read", "_setjmp3", "_strdup", "_ultoa", "_unlock",
        "abort", "atoi", "calloc", "exit", "fprintf", "fputc", "fputs", "free", "fwrite",
        "getc", "getenv", "islower", "isspace", "isupper", "isxdigit", "localeconv",
        "longjmp", "malloc", "memchr", "memcmp", "memcpy", "memmove", "memset", "printf",
        "realloc", "setlocale", "signal", "strchr", "strcmp", "strerror", "strlen",
        "strncmp", "strncpy", "strtol", "strtoul", "tolower", "ungetc", "vfprintf", "wcslen",
        # The picture libraries: in the objects of the decoding functions,
        # libpng's and giflib's file and time helpers, libpng's number
        # parsing (the C runtime of every Windows).
        "_fdopen", "_open", "_setmode", "atof", "fclose", "ferror", "fflush", "fopen", "fread",
        "gmtime", "remove",
    },
}

# The ANSI calls that would put a text on the screen through the system's
# code page: the program's Windows-1251 texts would read right only where
# that is 1251, and under the UTF-8 code page (65001) nowhere. Their wide
# forms are reviewed above. The shell's, the common controls' and COM's
# functions are found by name at run time (core/platform/system_library.h), so the
# whole file is searched for these names, not only its import table.
ANSI_DISPLAY_CALLS = {
    "user32.dll": {
        # Boxes, windows and their class and procedures, the message loop.
        "CreateMDIWindowA", "CreateWindowExA", "DefFrameProcA", "DefMDIChildProcA",
        "DefWindowProcA", "DispatchMessageA", "GetMessageA", "MessageBoxA", "MessageBoxExA",
        "MessageBoxIndirectA", "PeekMessageA", "RegisterClassA", "RegisterClassExA",
        "SetDlgItemTextA", "SetWindowTextA",
        # Dialogs, from the resources or from a template in memory.
        "CreateDialogIndirectParamA", "CreateDialogParamA", "DefDlgProcA",
        "DialogBoxIndirectParamA", "DialogBoxParamA",
        # Texts drawn.
        "DrawStateA", "DrawTextA", "DrawTextExA", "GrayStringA", "TabbedTextOutA",
        # Menus and the string table.
        "AppendMenuA", "ChangeMenuA", "InsertMenuA", "InsertMenuItemA", "LoadStringA",
        "ModifyMenuA", "SetMenuItemInfoA",
    },
    "gdi32.dll": {"ExtTextOutA", "PolyTextOutA", "TextOutA"},
    "shell32.dll": {"SHBrowseForFolderA", "ShellAboutA", "Shell_NotifyIconA"},
    "comctl32.dll": {"CreatePropertySheetPageA", "CreateStatusWindowA", "DrawStatusTextA",
                     "PropertySheetA"},
}

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
LANG_RUSSIAN, CP_CYRILLIC = 0x0419, 1251
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY_V1 = "{urn:schemas-microsoft-com:compatibility.v1}"
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}


class PeFile:
    """The parts of a PE image these checks read."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, self.timestamp, self.symbol_table, self.symbols,
         optional_size, self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", data, opt)[0]
        if self.magic != 0x10B:
            raise ValueError("not PE32 (optional header magic %#x)" % self.magic)
        self.os_version = struct.unpack_from("<HH", data, opt + 40)
        self.subsystem_version = struct.unpack_from("<HH", data, opt + 48)
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, opt + 68)
        count = struct.unpack_from("<I", data, opt + 92)[0]
        self.directories = [struct.unpack_from("<II", data, opt + 96 + 8 * i)
                            for i in range(count)]
        self.sections = []
        for i in range(sections):
            at = opt + optional_size + 40 * i
            name = data[at:at + 8].rstrip(b"\0")
            if name.startswith(b"/"):  # a long name, kept in the string table
                names = self.symbol_table + 18 * self.symbols
                start = names + int(name[1:])
                name = data[start:data.index(b"\0", start)]
            vsize, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((name.decode("latin-1"), rva, max(vsize, raw_size), raw))

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("RVA %#x lies in no section" % rva)

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def c_string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("latin-1")

    def imports(self):
        """{dll name, lowered: [function name, or "#ordinal"]}."""
        rva, _ = self.directory(1)
        result = {}
        at = self.offset(rva) if rva else None
        while at is not None:
            lookup, _, _, name, first_thunk = struct.unpack_from("<IIIII", self.data, at)
            if name == 0:
                break
            functions = []
            thunk = self.offset(lookup or first_thunk)
            while True:
                entry = struct.unpack_from("<I", self.data, thunk)[0]
                if entry == 0:
                    break
                if entry & 0x80000000:
                    functions.append("#%d" % (entry & 0xFFFF))
                else:
                    functions.append(self.c_string(entry + 2))  # after the hint
                thunk += 4
            result[self.c_string(name).lower()] = functions
            at += 20
        return result

    def resources(self):
        """{type: {name: {language: bytes}}}; names are ids or upper-case texts."""
        rva, _ = self.directory(2)
        if not rva:
            return {}
        base = self.offset(rva)

        def entries(at):
            named, ids = struct.unpack_from("<HH", self.data, base + at + 12)
            for i in range(named + ids):
                key, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
                if key & 0x80000000:
                    n = key & 0x7FFFFFFF
                    length = struct.unpack_from("<H", self.data, base + n)[0]
                    key = self.data[base + n + 2:base + n + 2 + 2 * length].decode("utf-16-le")
                yield key, target

        tree = {}
        for kind, names in entries(0):
            for name, languages in entries(names & 0x7FFFFFFF):
                for language, leaf in entries(languages & 0x7FFFFFFF):
                    data_rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    at = self.offset(data_rva)
                    tree.setdefault(kind, {}).setdefault(name, {})[language] = \
                        self.data[at:at + size]
        return tree


def version_info(block):
    """The VS_VERSIONINFO tree: (key, value bytes, children), recursively."""

    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end = at + length
        key_end = at + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length  # text counts characters
        value = block[value_at:value_at + size]
        children = []
        child = (value_at + size + 3) & ~3
        while child < end:
            sub = node(child)
            children.append(sub[0])
            child = (child + sub[1] + 3) & ~3
        return (key, value, children), length

    return node(0)[0]


class ExeProperties(unittest.TestCase):
    exe = None
    options = None

    @classmethod
    def setUpClass(cls):
        with open(cls.exe, "rb") as f:
            cls.data = f.read()
        cls.pe = PeFile(cls.data)

    def test_is_a_gui_pe32_for_i386(self):
        self.assertEqual(self.pe.machine, 0x14C, "machine: not i386")
        self.assertEqual(self.pe.magic, 0x10B, "not PE32")
        self.assertEqual(self.pe.subsystem, 2, "subsystem: not the Windows GUI")
        self.assertTrue(self.pe.characteristics & 0x0002, "not marked executable")
        self.assertFalse(self.pe.characteristics & 0x2000, "marked as a DLL")

    def test_asks_for_windows_xp_or_later(self):
        # 5.1 is Windows XP: a later number makes XP refuse the file; an
        # earlier one would claim systems whose kernel32 lacks our imports.
        self.assertEqual(self.pe.subsystem_version, (5, 1))
        self.assertEqual(self.pe.os_version, (5, 1))

    def test_has_aslr_and_dep(self):
        self.assertTrue(self.pe.dll_characteristics & 0x0040, "DYNAMICBASE not set")
        self.assertTrue(self.pe.dll_characteristics & 0x0100, "NXCOMPAT not set")
        # Without relocations the system cannot move the image after all.
        self.assertFalse(self.pe.characteristics & 0x0001, "relocations stripped")
        self.assertGreater(self.pe.directory(5)[1], 0, "no base relocations")

    def test_imports_only_reviewed_functions_of_system_dlls(self):
        imports = self.pe.imports()
        self.assertIn("kernel32.dll", imports)
        foreign = sorted(set(imports) - set(REVIEWED_IMPORTS))
        self.assertEqual(foreign, [], "DLLs that are not part of Windows")
        unreviewed = {dll: sorted(set(functions) - REVIEWED_IMPORTS[dll])
                      for dll, functions in imports.items() if dll in REVIEWED_IMPORTS}
        unreviewed = {dll: names for dll, names in unreviewed.items() if names}
        self.assertEqual(unreviewed, {}, "imports not on the reviewed list (do they exist "
                                         "on Windows XP? see the list's comment)")

    def test_shows_texts_only_through_the_wide_calls(self):
        imports = self.pe.imports()
        ansi = {dll: sorted(set(functions) & ANSI_DISPLAY_CALLS[dll])
                for dll, functions in imports.items() if dll in ANSI_DISPLAY_CALLS}
        ansi = {dll: names for dll, names in ansi.items() if names}
        self.assertEqual(ansi, {}, "texts shown through the system's code page")
        # A name handed to GetProcAddress is a string of the file, as every
        # imported name is too; a whole word, so that a longer name holding
        # one is no call of it.
        names = sorted(name.encode() for names in ANSI_DISPLAY_CALLS.values() for name in names)
        words = re.compile(rb"(?<!\w)(" + b"|".join(names) + rb")(?!\w)")
        named = sorted({name.decode() for name in words.findall(self.data)})
        self.assertEqual(named, [], "ANSI display calls named in the file (looked up by name?)")

    def test_carries_icon_manifest_and_version(self):
        resources = self.pe.resources()
        self.assertIn("MAINICON", resources.get(RT_GROUP_ICON, {}), "no icon MAINICON")
        self.assertTrue(resources.get(RT_ICON), "the icon group has no images")

        manifests = resources.get(RT_MANIFEST, {})
        self.assertEqual(list(manifests), [1], "the manifest must be resource 1")
        (manifest,) = manifests[1].values()
        # Windows refuses to start a program whose manifest does not parse.
        assembly = ElementTree.fromstring(manifest)
        self.assertEqual(assembly.tag, ASM_V1 + "assembly")
        levels = assembly.findall(".//%srequestedExecutionLevel" % ASM_V3)
        self.assertEqual([e.attrib for e in levels], [{"level": "asInvoker", "uiAccess": "false"}])
        systems = {e.get("Id") for e in assembly.iter(COMPATIBILITY_V1 + "supportedOS")}
        self.assertEqual(systems, SUPPORTED_OS)
        # No common controls 6 (a dependency) and no DPI awareness.
        self.assertEqual(assembly.findall(ASM_V1 + "dependency"), [])
        self.assertNotIn(b"dpiAware", manifest)

        versions = resources.get(RT_VERSION, {})
        self.assertEqual(list(versions), [1])
        (block,) = versions[1].values()
        key, fixed, children = version_info(block)
        self.assertEqual(key, "VS_VERSION_INFO")
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
        self.assertEqual(signature, 0xFEEF04BD)
        self.assertEqual((file_ms, file_ls), (0x00020005, 0), "file version: not 2.5.0.0")
        self.assertEqual((product_ms, product_ls), (0x00020005, 0))
        blocks = {child[0]: child for child in children}

        (table,) = blocks["StringFileInfo"][2]
        self.assertEqual(table[0], "%04X%04X" % (LANG_RUSSIAN, CP_CYRILLIC))
        strings = {k: v.decode("utf-16-le").rstrip("\0") for k, v, _ in table[2]}
        self.assertEqual(strings.get("OriginalFilename"), "Murivo.exe")
        self.assertEqual(strings.get("ProductName"), "Murivo")
        self.assertEqual(strings.get("FileVersion"), "2.5.0.0")
        self.assertRegex(strings.get("FileDescription", ""), "[а-я]", "no Russian description")

        (translation,) = blocks["VarFileInfo"][2]
        self.assertEqual(translation[0], "Translation")
        self.assertEqual(struct.unpack("<HH", translation[1]), (LANG_RUSSIAN, CP_CYRILLIC))

    def test_release_carries_no_debug_data_or_build_paths(self):
        if not self.options.release:
            self.skipTest("not a release build")
        self.assertEqual((self.pe.symbol_table, self.pe.symbols), (0, 0), "symbols left")
        debug = [name for name, *_ in self.pe.sections if name.startswith(".debug")]
        self.assertEqual(debug, [], "debug sections left")
        self.assertEqual(self.pe.directory(6)[1], 0, "a debug directory")
        if self.options.timestamp is not None:
            self.assertEqual(self.pe.timestamp, self.options.timestamp, "link time stamp")
        for text in self.options.forbid:
            for form in {text.encode(), text.replace("/", "\\").encode(),
                         text.encode("utf-16-le")}:
                self.assertNotIn(form, self.data, "the file names %s" % text)


def icon_images(path):
    """The images of an .ico file, as a PE file's RT_ICON resources hold them."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<HHH", data, 0)[2]
    images = []
    for i in range(count):
        size, at = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[at:at + size])
    return images


class SetupProperties(unittest.TestCase):
    exe = None
    options = None

    @classmethod
    def setUpClass(cls):
        with open(cls.exe, "rb") as f:
            cls.pe = PeFile(f.read())
        cls.resources = cls.pe.resources()

    test_is_a_gui_pe32_for_i386 = ExeProperties.test_is_a_gui_pe32_for_i386

    def test_asks_for_no_administrator_rights(self):
        manifests = self.resources.get(RT_MANIFEST, {})
        self.assertEqual(list(manifests), [1], "the manifest must be resource 1")
        (manifest,) = manifests[1].values()
        assembly = ElementTree.fromstring(manifest)
        # requireAdministrator or highestAvailable would raise the UAC
        # prompt, and install into the administrator's folders.
        levels = assembly.findall(".//%srequestedExecutionLevel" % ASM_V3)
        self.assertEqual([e.get("level") for e in levels], ["asInvoker"])
        self.assertNotEqual(levels[0].get("uiAccess"), "true")

    def test_has_aslr_and_dep(self):
        self.assertTrue(self.pe.dll_characteristics & 0x0040, "DYNAMICBASE not set")
        self.assertTrue(self.pe.dll_characteristics & 0x0100, "NXCOMPAT not set")

    def test_shows_the_programs_icon(self):
        images = [image for names in self.resources.get(RT_ICON, {}).values()
                  for image in names.values()]
        self.assertTrue(images, "no icon")
        self.assertTrue(self.resources.get(RT_GROUP_ICON), "no icon group")
        self.assertEqual(sorted(images), sorted(icon_images(self.options.setup)),
                         "not the program's icon")

    def test_names_murivo_and_its_version(self):
        versions = self.resources.get(RT_VERSION, {})
        self.assertEqual(list(versions), [1])
        (block,) = versions[1].values()
        _, fixed, children = version_info(block)
        product_ms, product_ls = struct.unpack_from("<2I", fixed, 16)
        self.assertEqual((product_ms, product_ls), (0x00020005, 0), "product version: not 2.5.0.0")
        blocks = {child[0]: child for child in children}
        (table,) = blocks["StringFileInfo"][2]
        self.assertEqual(table[0][:4], "%04X" % LANG_RUSSIAN)
        strings = {k: v.decode("utf-16-le").rstrip("\0") for k, v, _ in table[2]}
        self.assertEqual(strings.get("ProductName"), "Murivo")
        self.assertEqual(strings.get("ProductVersion"), "2.5")
        self.assertRegex(strings.get("FileDescription", ""), "[а-я]", "no Russian description")


# What --imports checks, of a program other than Murivo.exe that links
# what Murivo.exe links.
IMPORT_CHECKS = ("test_imports_only_reviewed_functions_of_system_dlls",
                 "test_shows_texts_only_through_the_wide_calls")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--release", action="store_true")
    parser.add_argument("--timestamp", type=int)
    parser.add_argument("--forbid", action="append", default=[])
    parser.add_argument("--skip-if-missing", action="store_true")
    parser.add_argument("--setup", metavar="ICON")
    parser.add_argument("--imports", action="store_true")
    options = parser.parse_args()
    if options.skip_if_missing and not os.path.exists(options.exe):
        print("no %s: nothing to check" % options.exe)
        sys.exit(77)
    case = SetupProperties if options.setup else ExeProperties
    case.exe = options.exe
    case.options = options
    if options.imports:
        suite = unittest.TestSuite(case(name) for name in IMPORT_CHECKS)
    else:
        suite = unittest.defaultTestLoader.loadTestsFromTestCase(case)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
