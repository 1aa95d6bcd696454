#include "core/failure.h"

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

TEST(FormatFailureReport, AddsAFullStopOnlyWhereNeeded) {
  const void* at = reinterpret_cast<const void*>(0x0040ab1c);
  EXPECT_EQ(FormatFailureReport("EFileError", "Murivo.exe", at, "File access denied"),
            L"Exception EFileError in module Murivo.exe at 0040AB1C.\nFile access denied.");
  EXPECT_EQ(FormatFailureReport("EJPEG", "Murivo.exe", at, "Done."), L"Exception EJPEG in module Murivo.exe at 0040AB1C.\nDone.");
  EXPECT_EQ(FormatFailureReport("X", "m.dll", nullptr, ""), L"Exception X in module m.dll at 00000000.\n");
}

TEST(ThrowFileError, CarriesTheMessageAndACodeAddressInThisModule) {
  try {
    ThrowFileError(5);
    FAIL() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Kind(), "EFileError");
    EXPECT_STREQ(failure.what(), "File access denied");
    HMODULE module = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   static_cast<LPCSTR>(failure.Address()), &module));
    EXPECT_EQ(module, GetModuleHandleA(nullptr));
  }
}

TEST(Guarded, PassesTheResultThrough) { EXPECT_EQ(Guarded([] { return 42; }), 42); }
