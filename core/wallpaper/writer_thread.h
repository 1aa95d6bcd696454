// A picture's rows handed on to their receiver (the wallpaper file, placed
// or not) on a thread of its own, so that the file's writing overlaps the
// decode: the decoder fills batches of rows, a small bounded queue of them,
// and the writer thread hands each row on as it comes.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "core/pictures/rows.h"

// Takes the rows of a picture of form, as a decoder hands them, and hands
// each on to receiver, in the same order, on the writer thread: receiver
// sees the same Place and Filled calls, one row at a time, as the decoder
// would have made them. At most Batches batches of batchBytes (at least one
// row each) are held beside the receiver's own memory. Where no thread can
// be made, the rows go on to receiver on the caller's thread instead.
//
// A failure of the receiver (a full disk) ends the writing: the writer
// thread takes no more rows, and the failure, as it was thrown, goes on to
// the caller once, from the next Place or Filled after it, or from Finish.
// No exception leaves the writer thread. The thread ends and is waited for
// on every path: by Finish, or by the destructor when the decode failed
// (the rows still queued are then dropped unwritten).
class WriterThreadRows : public RowSink {
 public:
  static constexpr size_t BatchBytes = 1u << 20;
  static constexpr int Batches = 3;

  WriterThreadRows(const PictureForm& form, RowSink& receiver, size_t batchBytes = BatchBytes);
  ~WriterThreadRows() override;
  WriterThreadRows(const WriterThreadRows&) = delete;
  WriterThreadRows& operator=(const WriterThreadRows&) = delete;

  uint8_t* Place(int y) override;
  void Filled(int y) override;
  bool TakesRowsBottomUp() const override { return bottomUp_; }
  // After the last row: every row queued is handed on and the writer
  // thread has ended; the receiver is the caller's again (its own Finish
  // comes next). The receiver's failure goes on from here.
  void Finish();

 private:
  struct Batch {
    std::vector<uint8_t> bytes;
    std::vector<int> rows;  // the y of each row held, in order
    bool last = false;      // the thread ends once it has taken this one
  };

  static unsigned __stdcall ThreadEntry(void* self);
  void Work() noexcept;
  void HandOn(Batch& batch);
  void Send(bool last);
  void TakeFreeBatch();
  void End();
  void ThrowReceiversFailure();

  RowSink& receiver_;
  const bool bottomUp_;
  const size_t rowBytes_;
  const int rowsPerBatch_;
  std::vector<Batch> ring_;
  // The decoder's batch being filled (-1: none taken), the next one it
  // takes, and the writer's next one; the batches go round in turn, and
  // each side moves only its own.
  int filling_ = -1;
  int nextFree_ = 0;
  int taking_ = 0;
  bool sentLast_ = false;
  // Batches free to fill and batches filled, counted by the system.
  HANDLE free_ = nullptr;
  HANDLE filled_ = nullptr;
  HANDLE thread_ = nullptr;
  // Set by the decoder's side when the rows will not be used (its decode
  // failed): the writer drops what it takes.
  std::atomic<bool> dropping_{false};
  // Set by the writer once the receiver failed; failure_ is written before
  // it and read only after it is seen set.
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;
};
