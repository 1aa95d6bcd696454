#include "core/failure.h"
#include "support/test_groups.h"

#include <gtest/gtest.h>

TEST(FileErrorMessage, NamesTheCommonCodes) {
  const struct {
    DWORD code;
    const char* message;
  } cases[] = {
      {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"}, {5, "File access denied"},
      {101, "Disk full"},        {112, "I/O error 112"},  {39, "I/O error 39"},       {32, "I/O error 32"},
      {87, "I/O error 87"},
      {4294967295u, "I/O error 4294967295"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileErrorMessage(c.code), c.message) << c.code;
}

TEST(FailureKindName, IsTheNameTheReportPrints) {
  const struct {
    FailureKind kind;
    const char* name;
  } cases[] = {
      {FailureKind::FileError, "EFileError"},         {FailureKind::FOpenError, "EFOpenError"},
      {FailureKind::FCreateError, "EFCreateError"},
      {FailureKind::Jpeg, "EJPEG"},                   {FailureKind::OutOfMemory, "EOutOfMemory"},
      {FailureKind::OutOfResources, "EOutOfResources"}, {FailureKind::Other, "Exception"},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureKindName(c.kind), c.name) << static_cast<int>(c.kind);
}

GROUPED_SUITE(kAlsoUnderCodePage1252, FormatFailureReport);

TEST(FormatFailureReport, AddsAFullStopOnlyWhereNeeded) {
  const void* at = reinterpret_cast<const void*>(0x0040ab1c);
  EXPECT_EQ(FormatFailureReport(FailureKind::FileError, "Murivo.exe", at, "File access denied"),
            L"Exception EFileError in module Murivo.exe at 0040AB1C.\nFile access denied.");
  EXPECT_EQ(FormatFailureReport(FailureKind::Jpeg, "Murivo.exe", at, "Done."), L"Exception EJPEG in module Murivo.exe at 0040AB1C.\nDone.");
  EXPECT_EQ(FormatFailureReport(FailureKind::Other, "m.dll", nullptr, ""), L"Exception Exception in module m.dll at 00000000.\n");
}

// The report's own words are the program's text, read as Windows-1251;
// the module's name and the message's path are the system's, read by its
// code page: a letter of it outside ASCII shows as the file system names
// it. Runs under 1251 and again under 1252 (tests/CMakeLists.txt), where
// reading the path as Windows-1251 would show "й" for "é".
TEST(FormatFailureReport, ShowsThePathsByTheSystemsCodePage) {
  const struct {
    UINT codePage;
    const char* module;  // the bytes the system gives in that code page
    const char* path;
    const wchar_t* shown;
  } cases[] = {
      {1251, "\xCE\xE1\xEE\xE8.exe", "C:\\\xA8\xEB\xEA\xE0.jpg",
       L"Exception EFOpenError in module \u041E\u0431\u043E\u0438.exe at 0040AB1C.\n"
       L"Cannot open file C:\\\u0401\u043B\u043A\u0430.jpg."},
      {1252, "Fond d'\xE9" "cran.exe", "C:\\Caf\xE9\\No\xEBl.jpg",
       L"Exception EFOpenError in module Fond d'\u00E9cran.exe at 0040AB1C.\n"
       L"Cannot open file C:\\Caf\u00E9\\No\u00EBl.jpg."},
  };
  ASSERT_TRUE(GetACP() == 1251 || GetACP() == 1252) << GetACP();
  const void* at = reinterpret_cast<const void*>(0x0040ab1c);
  for (const auto& c : cases) {
    if (c.codePage != GetACP()) continue;
    EXPECT_EQ(FormatFailureReport(FailureKind::FOpenError, c.module, at, std::string("Cannot open file ") + c.path), c.shown);
  }
}

TEST(ThrowFileError, CarriesTheMessageAndACodeAddressInThisModule) {
  try {
    ThrowFileError(5);
    FAIL() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
    EXPECT_STREQ(failure.what(), "File access denied");
    HMODULE module = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   static_cast<LPCSTR>(failure.Address()), &module));
    EXPECT_EQ(module, GetModuleHandleA(nullptr));
  }
}

