#include "core/platform/failure.h"
#include "support/test_groups.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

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


// The message of a picture that cannot be shown: the program's Russian
// text read as Windows-1251 under every code page, the picture's name as
// it is shown.
GROUPED_SUITE(kAlsoUnderCodePage1252, PictureFailureText);

TEST(PictureFailureText, NamesThePictureAndWhyAndAsksWhereAsked) {
  const struct {
    PictureProblem problem;
    const wchar_t* reason;
  } cases[] = {
      {PictureProblem::Damaged,
       L"\u0424\u0430\u0439\u043B \u043F\u043E\u0432\u0440\u0435\u0436\u0434\u0451\u043D \u0438\u043B\u0438 "
       L"\u0437\u0430\u043F\u0438\u0441\u0430\u043D \u043D\u0435 \u0434\u043E \u043A\u043E\u043D\u0446\u0430."},
      {PictureProblem::NotAPicture,
       L"\u0424\u0430\u0439\u043B \u043D\u0435 \u044F\u0432\u043B\u044F\u0435\u0442\u0441\u044F "
       L"\u043A\u0430\u0440\u0442\u0438\u043D\u043A\u043E\u0439."},
      {PictureProblem::UnsupportedFormat,
       L"\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430 \u043D\u0435 \u0443\u043C\u0435\u0435\u0442 "
       L"\u043F\u043E\u043A\u0430\u0437\u044B\u0432\u0430\u0442\u044C \u043A\u0430\u0440\u0442\u0438\u043D\u043A\u0438 "
       L"\u0442\u0430\u043A\u043E\u0433\u043E \u0444\u043E\u0440\u043C\u0430\u0442\u0430."},
      {PictureProblem::TooLarge,
       L"\u041A\u0430\u0440\u0442\u0438\u043D\u043A\u0430 \u0441\u043B\u0438\u0448\u043A\u043E\u043C "
       L"\u0432\u0435\u043B\u0438\u043A\u0430."},
      {PictureProblem::CannotOpen,
       L"\u0424\u0430\u0439\u043B \u043D\u0435 \u0443\u0434\u0430\u0451\u0442\u0441\u044F "
       L"\u043E\u0442\u043A\u0440\u044B\u0442\u044C."},
  };
  // "Не удаётся показать картинку:" and "Убрать её из списка?"
  const std::wstring head =
      L"\u041D\u0435 \u0443\u0434\u0430\u0451\u0442\u0441\u044F \u043F\u043E\u043A\u0430\u0437\u0430\u0442\u044C "
      L"\u043A\u0430\u0440\u0442\u0438\u043D\u043A\u0443:\r";
  const std::wstring question = L"\r\u0423\u0431\u0440\u0430\u0442\u044C \u0435\u0451 \u0438\u0437 "
                                L"\u0441\u043F\u0438\u0441\u043A\u0430?";
  // The name as it is shown, in letters of any code page.
  const std::wstring name = L"C:\\Caf\u00E9\\\u65E5\u672C.jpg";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.problem));
    const Failure failure(FailureKind::Jpeg, "JPEG error #1", nullptr, c.problem);
    EXPECT_EQ(PictureFailureText(name, failure, true), head + name + L"\r" + c.reason + question);
    EXPECT_EQ(PictureFailureText(name, failure, false), head + name + L"\r" + c.reason);
  }
}

// A picture of a format that the system shows, where it has no decoder for
// it, is named by its format, and by the extension that brings one where
// Windows has one; only a format the program cannot show at all has the
// general words.
TEST(PictureReason, NamesTheFormatAndTheExtensionThatShowsIt) {
  const auto reason = [](const char* format, const char* extension) {
    Failure failure(FailureKind::InvalidGraphic, "error", nullptr, PictureProblem::UnsupportedFormat);
    failure.NameFormat(format, extension);
    return PictureReason(failure);
  };
  EXPECT_EQ(reason("HEIF", "Расширения для изображений HEIF"),
            "Это картинка формата HEIF: Windows покажет её, если установить «Расширения для изображений HEIF» из "
            "Microsoft Store.");
  EXPECT_EQ(reason("AVIF", "Расширение AV1"),
            "Это картинка формата AVIF: Windows покажет её, если установить «Расширение AV1» из Microsoft Store.");
  EXPECT_EQ(reason("TIFF", ""), "Это картинка формата TIFF, а в Windows нет кодека для этого формата.");
  EXPECT_EQ(reason("", ""), "Программа не умеет показывать картинки такого формата.");
  // The format's name goes with no other reason: a damaged HEIF file is a
  // damaged file.
  Failure damaged(FailureKind::InvalidGraphic, "error", nullptr, PictureProblem::Damaged);
  damaged.NameFormat("HEIF", "Расширения для изображений HEIF");
  EXPECT_EQ(PictureReason(damaged), "Файл повреждён или записан не до конца.");
}

// A failure that leaves what the program was doing carries it into the
// report's first line; the innermost activity is the one named, and a
// failure outside any has no such line.
TEST(FailureText, PutsWhatTheProgramWasDoingAboveTheReport) {
  const auto reportOf = [](const std::function<void()>& body) {
    const std::optional<Failure> failure = FailureOf(body);
    return failure ? FailureText(*failure) : std::wstring(L"no failure");
  };
  // "Не удалось сохранить список картинок (MV.ini)."
  const std::wstring saving =
      L"\u041D\u0435 \u0443\u0434\u0430\u043B\u043E\u0441\u044C \u0441\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C "
      L"\u0441\u043F\u0438\u0441\u043E\u043A \u043A\u0430\u0440\u0442\u0438\u043D\u043E\u043A (MV.ini).\n";
  // "Не удалось записать рисунок Wallpaper.bmp."
  const std::wstring writing =
      L"\u041D\u0435 \u0443\u0434\u0430\u043B\u043E\u0441\u044C \u0437\u0430\u043F\u0438\u0441\u0430\u0442\u044C "
      L"\u0440\u0438\u0441\u0443\u043D\u043E\u043A Wallpaper.bmp.\n";
  const std::wstring saved = reportOf([] { WhileDoing(FailureActivity::SavingList, [] { ThrowFileError(112); }); });
  EXPECT_EQ(saved.rfind(saving + L"Exception EFileError in module ", 0), 0u) << saved;
  EXPECT_TRUE(saved.ends_with(L"\nI/O error 112.")) << saved;
  const std::wstring inner = reportOf([] {
    WhileDoing(FailureActivity::ReadingList,
               [] { WhileDoing(FailureActivity::WritingWallpaper, [] { ThrowFileError(101); }); });
  });
  EXPECT_EQ(inner.rfind(writing + L"Exception EFileError in module ", 0), 0u) << inner;
  const std::wstring plain = reportOf([] { ThrowFileError(5); });
  EXPECT_EQ(plain.rfind(L"Exception EFileError in module ", 0), 0u) << plain;
}

namespace {
// The module that holds a code address.
HMODULE ModuleAt(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module))
    return nullptr;
  return module;
}
}  // namespace

// Whatever leaves the body comes back as one value: a Failure of the
// program's own as it was thrown, any other exception as the Failure it
// stands for, caught in this module.
TEST(FailureOf, GivesWhatLeftTheBodyAsAFailure) {
  EXPECT_EQ(FailureOf([] {}), std::nullopt);
  const struct {
    const char* what;
    std::function<void()> body;
    const char* kind;
    const char* message;
  } cases[] = {
      {"a file's", [] { ThrowFileError(ERROR_ACCESS_DENIED); }, "EFileError", "File access denied"},
      {"a picture's", [] { ThrowPictureFailure(FailureKind::Png, "PNG error", PictureProblem::Damaged); }, "EPNG",
       "PNG error"},
      {"out of memory", [] { throw std::bad_alloc(); }, "EOutOfMemory", "Out of memory"},
      {"of the library", [] { throw std::length_error("vector::reserve"); }, "Exception", "vector::reserve"},
      {"of no known kind", [] { throw 42; }, "Exception", "Unknown failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Failure> failure = FailureOf(c.body);
    ASSERT_TRUE(failure);
    EXPECT_EQ(FailureKindName(failure->Kind()), c.kind);
    EXPECT_EQ(failure->Message(), c.message);
    EXPECT_EQ(ModuleAt(failure->Address()), GetModuleHandleA(nullptr));
    EXPECT_FALSE(failure->EndsRun());
  }
  // What the code that knew it said of the failure travels with it.
  const std::optional<Failure> named = FailureOf([] {
    WhileDoing(FailureActivity::WritingWallpaper, [] {
      NamingPicture(L"C:\\a.png", [] { ThrowNoPicture(PictureProblem::NotAPicture); });
    });
  });
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Problem(), PictureProblem::NotAPicture);
  EXPECT_TRUE(named->Picture() == L"C:\\a.png");
  EXPECT_EQ(named->Activity(), FailureActivity::WritingWallpaper);
}

// A failure of any kind that leaves the wrapper ends the run, caught and
// thrown on above it or not; one handled inside it does not.
TEST(EndingTheRun, MarksTheFailureThatLeavesIt) {
  const std::function<void()> throwers[] = {
      [] { ThrowFileError(ERROR_ACCESS_DENIED); },
      [] { throw std::bad_alloc(); },
      [] { throw 42; },
  };
  for (const auto& thrower : throwers) {
    const std::optional<Failure> failure = FailureOf([&] { EndingTheRun(thrower); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->EndsRun());
    const std::optional<Failure> passedOn = FailureOf([&] {
      try {
        EndingTheRun(thrower);
      } catch (const Failure&) {
        throw;
      }
    });
    ASSERT_TRUE(passedOn);
    EXPECT_TRUE(passedOn->EndsRun());
  }
  std::optional<Failure> inside;
  EXPECT_EQ(FailureOf([&] { EndingTheRun([&] { inside = FailureOf(throwers[0]); }); }), std::nullopt);
  ASSERT_TRUE(inside);
  EXPECT_FALSE(inside->EndsRun());
  EXPECT_EQ(EndingTheRun([] { return 7; }), 7);
}
