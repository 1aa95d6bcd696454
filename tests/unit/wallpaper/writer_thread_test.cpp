#include "core/wallpaper/writer_thread.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/program_files.h"
#include "core/wallpaper/wallpaper_file.h"
#include "support/fixtures.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

uint8_t PixelByte(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 13 + 1); }

// A receiver that keeps every row handed to it, with the thread that
// handed it, checks that each Place is followed by the Filled of the same
// row, and can be made to throw at a row or to wait before its first row.
class RecordingRows : public RowSink {
 public:
  RecordingRows(const PictureForm& form, bool bottomUp)
      : rowBytes_(static_cast<size_t>((form.width * form.bitsPerPixel + 7) / 8)), bottomUp_(bottomUp) {}

  uint8_t* Place(int y) override {
    if (release_) WaitForSingleObject(release_, INFINITE);
    release_ = nullptr;
    if (placed_) problem += "row " + std::to_string(y) + " placed before the last was filled; ";
    placed_ = true;
    if (y == throwAt && throwing) throwing();
    room_.assign(rowBytes_, 0);
    return room_.data();
  }
  void Filled(int y) override {
    if (!placed_) problem += "row " + std::to_string(y) + " filled unplaced; ";
    placed_ = false;
    rows.push_back(y);
    bytes.push_back(room_);
    threads.push_back(GetCurrentThreadId());
    ++count;
  }
  bool TakesRowsBottomUp() const override { return bottomUp_; }

  std::vector<int> rows;
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<DWORD> threads;
  std::atomic<int> count{0};
  std::string problem;
  int throwAt = -1;
  std::function<void()> throwing;
  // Until this event is set, the first row waits.
  HANDLE release_ = nullptr;

 private:
  size_t rowBytes_;
  bool bottomUp_;
  bool placed_ = false;
  std::vector<uint8_t> room_;
};

// The rows of a picture of form handed in as a decoder hands them: top row
// first, or bottom row first.
void Feed(RowSink& sink, const PictureForm& form, bool bottomUp, int upTo = -1) {
  const int rowBytes = (form.width * form.bitsPerPixel + 7) / 8;
  const int count = upTo < 0 ? form.height : upTo;
  for (int i = 0; i < count; ++i) {
    const int y = bottomUp ? form.height - 1 - i : i;
    uint8_t* place = sink.Place(y);
    for (int x = 0; x < rowBytes; ++x) place[x] = PixelByte(x, y);
    sink.Filled(y);
  }
}

// The caller's side on a thread of its own, which may wait.
struct Feeder {
  WriterThreadRows* rows;
  const PictureForm* form;
  std::atomic<int> filled{0};
};

DWORD WINAPI FeedFromAnotherThread(void* p) {
  auto* f = static_cast<Feeder*>(p);
  for (int y = 0; y < f->form->height; ++y) {
    uint8_t* place = f->rows->Place(y);
    for (int x = 0; x < 30; ++x) place[x] = PixelByte(x, y);
    f->rows->Filled(y);
    ++f->filled;
  }
  return 0;
}

}  // namespace

// Batches of several rows with the last one short, a row longer than a
// batch, 8-bit rows, a picture within one batch; top row first and bottom
// row first. The receiver gets every row, in the order given, with its
// bytes, on one thread that is not the caller's.
TEST(WriterThreadRows, HandsOnEveryRowInOrderOnAThreadOfItsOwn) {
  const struct {
    int width, height, bits;
    size_t batchBytes;
  } cases[] = {
      {10, 37, 24, 100},  // 3 rows a batch: the batches go round the queue many times
      {1000, 5, 24, 100},  // a row longer than a batch: one row a batch
      {7, 64, 8, 70},      // 10 rows a batch, the last one 4
      {300, 200, 24, WriterThreadRows::BatchBytes},
  };
  for (const auto& c : cases)
    for (const bool bottomUp : {false, true}) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits) +
                   " in batches of " + std::to_string(c.batchBytes) + (bottomUp ? ", bottom row first" : ""));
      const PictureForm form{c.width, c.height, c.bits, {}};
      RecordingRows receiver(form, bottomUp);
      WriterThreadRows behind(form, receiver, c.batchBytes);
      EXPECT_EQ(behind.TakesRowsBottomUp(), bottomUp);
      Feed(behind, form, bottomUp);
      behind.Finish();
      EXPECT_EQ(receiver.problem, "");
      ASSERT_EQ(receiver.rows.size(), static_cast<size_t>(c.height));
      const int rowBytes = (c.width * c.bits + 7) / 8;
      for (int i = 0; i < c.height; ++i) {
        const int y = bottomUp ? c.height - 1 - i : i;
        ASSERT_EQ(receiver.rows[static_cast<size_t>(i)], y);
        for (int x = 0; x < rowBytes; ++x)
          ASSERT_EQ(receiver.bytes[static_cast<size_t>(i)][static_cast<size_t>(x)], PixelByte(x, y))
              << "row " << y << ", byte " << x;
        EXPECT_EQ(receiver.threads[static_cast<size_t>(i)], receiver.threads[0]);
      }
      EXPECT_NE(receiver.threads[0], GetCurrentThreadId());
    }
}

// While the receiver takes nothing, the caller fills the queue's batches
// and then waits: no more rows are held than the batches take.
TEST(WriterThreadRows, HoldsNoMoreRowsThanItsBatches) {
  const PictureForm form{10, 100, 24, {}};  // rows of 30 bytes, 3 in a batch of 100
  const int held = WriterThreadRows::Batches * 3;
  RecordingRows receiver(form, false);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(release);
  receiver.release_ = release;
  WriterThreadRows behind(form, receiver, 100);
  Feeder feeder{&behind, &form};
  HANDLE thread = CreateThread(nullptr, 0, FeedFromAnotherThread, &feeder, 0, nullptr);
  ASSERT_TRUE(thread);
  for (int i = 0; i < 500 && feeder.filled < held; ++i) Sleep(10);
  EXPECT_EQ(feeder.filled, held);
  // Given time, a queue without a bound would take the rest.
  Sleep(100);
  EXPECT_EQ(feeder.filled, held);
  EXPECT_EQ(receiver.count, 0);
  SetEvent(release);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
  behind.Finish();
  CloseHandle(release);
  EXPECT_EQ(receiver.rows.size(), 100u);
  EXPECT_EQ(receiver.problem, "");
}

// A receiver that fails (a full disk, no memory) at its first row, at one
// in the middle, or at the last, which only Finish hands on: the failure
// reaches the caller once, as it was thrown, from the call that meets it
// or from Finish; no row reaches the receiver after it, and nothing is
// thrown again.
TEST(WriterThreadRows, TheReceiversFailureReachesTheCallerOnceAsThrown) {
  const PictureForm form{10, 40, 24, {}};  // 3 rows a batch of 100
  const struct {
    const char* what;
    std::function<void()> throwing;
    std::function<void(std::exception_ptr)> check;
  } failures[] = {
      {"a full disk", [] { throw Failure(FailureKind::FileError, "I/O error 112", nullptr); },
       [](std::exception_ptr caught) {
         try {
           std::rethrow_exception(caught);
         } catch (const Failure& failure) {
           EXPECT_EQ(failure.Kind(), FailureKind::FileError);
           EXPECT_EQ(failure.Message(), "I/O error 112");
         } catch (...) {
           ADD_FAILURE() << "another exception";
         }
       }},
      {"no memory", [] { throw std::bad_alloc(); },
       [](std::exception_ptr caught) {
         try {
           std::rethrow_exception(caught);
         } catch (const std::bad_alloc&) {
         } catch (...) {
           ADD_FAILURE() << "another exception";
         }
       }},
  };
  for (const auto& failure : failures)
    for (const int at : {0, 17, 39}) {
      SCOPED_TRACE(std::string(failure.what) + " at row " + std::to_string(at));
      RecordingRows receiver(form, false);
      receiver.throwAt = at;
      receiver.throwing = failure.throwing;
      int thrown = 0;
      std::exception_ptr caught;
      {
        WriterThreadRows behind(form, receiver, 100);
        try {
          Feed(behind, form, false);
        } catch (...) {
          ++thrown;
          caught = std::current_exception();
        }
        try {
          behind.Finish();
        } catch (...) {
          ++thrown;
          if (!caught) caught = std::current_exception();
        }
      }
      EXPECT_EQ(thrown, 1);
      ASSERT_TRUE(caught);
      failure.check(caught);
      EXPECT_EQ(receiver.rows.size(), static_cast<size_t>(at));
    }
}

// A decode that fails halfway leaves without Finish: the writer thread
// ends with the object, and nothing reaches the receiver after that.
TEST(WriterThreadRows, EndsItsThreadWhenTheDecodeStopsHalfway) {
  const PictureForm form{10, 60, 24, {}};
  RecordingRows receiver(form, false);
  {
    WriterThreadRows behind(form, receiver, 100);
    Feed(behind, form, false, 31);
  }
  const int handed = receiver.count;
  EXPECT_LE(handed, 31);
  Sleep(50);
  EXPECT_EQ(receiver.count, handed);
  EXPECT_EQ(receiver.problem, "");
}

// A full disk while a placed wallpaper file is written, where its rows go
// through the writer thread: at its first block, at a later one the writer
// thread writes, at the last, written after it: the failure is the full
// disk's, the staged file goes and the old file stays; with room enough,
// the file is the same as one written with no limit.
TEST(WriterThreadRows, AFullDiskWhilePlacingFailsAsTheDisksAndLeavesTheOldFile) {
  TempFolder folder;
  SetProgramDirForTests(folder.Path());
  const WallpaperLayout fill{true, Placement::Fill, {1024, 768}, RGB(10, 20, 30)};
  ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), 24, 0, fill);
  const std::string placed = ReadBytes(WallpaperFilePath());
  ASSERT_EQ(placed.size(), 54u + 1024u * 768u * 3u);
  const std::string old = "an earlier wallpaper file";
  for (const uint64_t space : {uint64_t{0}, uint64_t{300000}, uint64_t{1500000}, uint64_t{placed.size() - 1},
                               uint64_t{placed.size()}}) {
    SCOPED_TRACE(std::to_string(space) + " bytes free");
    WriteBytes(WallpaperFilePath(), old);
    SetDiskSpaceForTests(space);
    std::optional<Failure> failure = FailureOf([&] {
      ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), 24, 0, fill);
    });
    SetDiskSpaceForTests(std::nullopt);
    EXPECT_FALSE(PathExists(WallpaperFilePath() + ".tmp"));
    if (space < placed.size()) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->Kind(), FailureKind::FileError);
      EXPECT_EQ(failure->Message(), "I/O error 112");
      EXPECT_EQ(failure->Activity(), FailureActivity::WritingWallpaper);
      EXPECT_EQ(ReadBytes(WallpaperFilePath()), old);
    } else {
      EXPECT_FALSE(failure);
      EXPECT_EQ(ReadBytes(WallpaperFilePath()), placed);
    }
  }
  SetProgramDirForTests("");
}
