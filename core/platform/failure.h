// Failures travel as Failure exceptions, thrown where a platform call fails,
// and end in the report the run above the core shows (ui/failure_report.h).
// Where one is caught it becomes a value (FailureOf), passed to whoever
// reports it, and sorted by its fields. The kinds, the exception and its
// throwing need no system: the parsers of files, which see only bytes,
// throw them too (core/platform/failure.cpp); what asks the system (its
// last error, the module of an address) or shows a text is
// core/platform/system_failure.cpp.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <string>

// What went wrong, as the report names it (FailureKindName).
enum class FailureKind {
  FileError,       // a file operation failed: the message is the system code's
  FOpenError,      // a picture's file cannot be opened
  FCreateError,    // the wallpaper file cannot be created
  Jpeg,            // libjpeg refused the picture
  Png,             // libpng refused the picture
  Gif,             // giflib refused the picture
  Webp,            // libwebp refused the picture
  InvalidGraphic,  // the file holds no picture of a format the program reads
  OutOfMemory,
  OutOfResources,  // the system has no bitmap or device context to give
  Other,           // no failure of the program's own
};

// Why a picture cannot be shown, as the user is told it: None for a
// failure that is not the picture's own (the wallpaper file, the list).
enum class PictureProblem {
  None,
  Damaged,            // the data break off or make no sense: damaged or cut short
  NotAPicture,        // the file is of no picture format at all (a text)
  UnsupportedFormat,  // a picture of a kind or form the program cannot show
  TooLarge,           // larger than the program can decode
  CannotOpen,         // the file cannot be opened or read
};

// What the program was doing when a failure that is not a picture's arose,
// as the report's first line says it; None: no such line.
enum class FailureActivity { None, ReadingList, SavingList, WritingWallpaper };

// The kind's name in the report: "EFileError", "EFOpenError",
// "EFCreateError", "EJPEG", "EPNG", "EGIF", "EWEBP", "EInvalidGraphic",
// "EOutOfMemory", "EOutOfResources"; "Exception" for Other.
std::string FailureKindName(FailureKind kind);

// The message is held as the system gives texts to the program, in its
// ANSI code page: the fixed messages are ASCII, and a file's failure
// carries the file's path.
class Failure : public std::exception {
 public:
  Failure(FailureKind kind, std::string message, const void* address,
          PictureProblem problem = PictureProblem::None)
      : kind_(kind), message_(std::move(message)), address_(address), problem_(problem) {}
  const char* what() const noexcept override { return message_.c_str(); }
  FailureKind Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  // The code address where the failure arose.
  const void* Address() const { return address_; }
  // The failure is the picture's own (its file could not be opened or
  // read, or holds no picture the program can show), not the wallpaper
  // file's: the other pictures may still show.
  bool OfPicture() const { return problem_ != PictureProblem::None; }
  PictureProblem Problem() const { return problem_; }
  // The picture's name as the list shows it, once the code that knows it
  // has named it; empty before.
  const std::wstring& Picture() const { return picture_; }
  void NamePicture(const std::wstring& name) {
    if (picture_.empty()) picture_ = name;
  }
  // The format of a picture that the system shows where it has a decoder
  // for it ("HEIF"), and the name of the system's free extension that
  // brings the decoder ("Расширения для изображений HEIF", in the
  // program's text), where there is one: the reason names both. Empty for
  // a picture of the program's own formats.
  const std::string& Format() const { return format_; }
  const std::string& FormatExtension() const { return extension_; }
  void NameFormat(std::string format, std::string extension) {
    format_ = std::move(format);
    extension_ = std::move(extension);
  }
  FailureActivity Activity() const { return activity_; }
  // The innermost activity that a failure leaves is the one it names.
  void MarkActivity(FailureActivity activity) {
    if (activity_ == FailureActivity::None) activity_ = activity;
  }
  // The failure ends the run even where the run could go on after it (the
  // window run): it left calls that the run cannot go on without
  // (EndingTheRun).
  bool EndsRun() const { return endsRun_; }
  void MarkEndsRun() { endsRun_ = true; }

 private:
  FailureKind kind_;
  std::string message_;
  const void* address_;
  PictureProblem problem_;
  std::wstring picture_;
  std::string format_;
  std::string extension_;
  FailureActivity activity_ = FailureActivity::None;
  bool endsRun_ = false;
};

// The Failure that an exception of another kind, caught, stands for, at
// the address of the code that caught it: "Out of memory" (EOutOfMemory)
// for std::bad_alloc, its own text ("Exception") for any other
// std::exception, and "Unknown failure" for one of no known kind.
[[noreturn]] void ThrowOutOfMemory();
[[noreturn]] void ThrowForeignFailure(const char* text);

// Runs body; an exception of another kind that leaves it goes on as the
// Failure it stands for, so that every failure above is a Failure.
template <class F>
decltype(auto) FailuresOnly(F&& body) {
  try {
    return body();
  } catch (const Failure&) {
    throw;  // already one of the program's own
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory();
  } catch (const std::exception& other) {
    ThrowForeignFailure(other.what());
  } catch (...) {
    ThrowForeignFailure("Unknown failure");
  }
}

// Runs body: the failure that left it, as a value; none when it returned.
template <class F>
std::optional<Failure> FailureOf(F&& body) {
  try {
    FailuresOnly(body);
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

// Runs body; a failure that leaves it ends the run, whatever catches it
// above.
template <class F>
decltype(auto) EndingTheRun(F&& body) {
  try {
    return FailuresOnly(body);
  } catch (Failure& failure) {
    failure.MarkEndsRun();
    throw;
  }
}

// Runs body; a Failure that leaves it names activity as what the program
// was doing (unless an inner call named its own), and goes on.
template <class F>
decltype(auto) WhileDoing(FailureActivity activity, F&& body) {
  try {
    return body();
  } catch (Failure& failure) {
    failure.MarkActivity(activity);
    throw;
  }
}

// The message of a failed file operation, by its system error code (a
// DWORD, as GetLastError gives it).
std::string FileErrorMessage(unsigned long code);

// Runs body; a picture's own Failure that leaves it names the picture by
// the name the list shows, for its report, and goes on.
template <class F>
decltype(auto) NamingPicture(const std::wstring& name, F&& body) {
  try {
    return body();
  } catch (Failure& failure) {
    if (failure.OfPicture()) failure.NamePicture(name);
    throw;
  }
}

// Each throws with the address of its caller as the failure's address.
[[noreturn]] void ThrowFileError(unsigned long code);
[[noreturn]] void ThrowLastFileError();  // GetLastError() of the failed call
[[noreturn]] void ThrowFailure(FailureKind kind, std::string message);
// A failure of a picture, with why it cannot be shown.
[[noreturn]] void ThrowPictureFailure(FailureKind kind, std::string message, PictureProblem problem);
// The same for a picture of a format the system shows (Failure::Format).
[[noreturn]] void ThrowSystemFormatFailure(FailureKind kind, std::string message, PictureProblem problem,
                                           std::string format, std::string extension);
// A failed read of a picture's own file, by GetLastError(): reported as
// any file error, and marked as the picture's (it cannot be opened).
[[noreturn]] void ThrowPictureFileError();
// A file that opens but holds no picture the program can show: the
// message of a file error ERROR_INVALID_DATA ("I/O error 13"), with why.
[[noreturn]] void ThrowNoPicture(PictureProblem problem);

// "Exception %s in module %s at %p.\n%s%s", with the full-stop rule, as it
// is shown: the report's own words are the program's text, the module's
// file name and the message are the system's, each converted by its own
// code page.
std::wstring FormatFailureReport(FailureKind kind, const std::string& module,
                                 const void* address, const std::string& message);

// The report's text for a failure: its kind, message and address, under
// the line of its activity.
std::wstring FailureText(const Failure& failure);

// The report's first line for what the program was doing, in the
// program's text: "Не удалось сохранить список картинок (MV.ini)." and so
// on; empty for None.
std::string ActivityLine(FailureActivity activity);

// Why a picture cannot be shown, in the program's text, one sentence for
// each reason: of a format the system shows (Failure::Format) and not
// supported, the format, and the extension that brings its decoder where
// there is one. The one table of the reasons' words.
std::string PictureReason(const Failure& failure);

// The message naming a picture that cannot be shown, in the program's
// text with the picture's name as it is shown: the picture, why
// (PictureReason), and with ask the question whether to take it off the
// list.
std::wstring PictureFailureText(const std::wstring& name, const Failure& failure, bool ask);

// What a run hands in to report a failure of installing the picture at
// path, shown by name, before the next picture is tried: a picture's own
// failure names the picture and asks whether to take it off the list, any
// other is reported as it is. True when the user answered that the picture
// goes.
using PictureFailureReport =
    std::function<bool(const std::string& path, const std::wstring& name, const Failure& failure)>;
