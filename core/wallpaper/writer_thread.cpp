#include "core/wallpaper/writer_thread.h"

#include <process.h>

#include <algorithm>
#include <cstring>
#include <utility>

WriterThreadRows::WriterThreadRows(const PictureForm& form, RowSink& receiver, size_t batchBytes)
    : receiver_(receiver),
      bottomUp_(receiver.TakesRowsBottomUp()),
      rowBytes_(static_cast<size_t>((static_cast<uint64_t>(form.width) * form.bitsPerPixel + 7) / 8)),
      rowsPerBatch_(static_cast<int>(std::clamp<size_t>(batchBytes / std::max<size_t>(rowBytes_, 1), 1,
                                                        static_cast<size_t>(std::max(form.height, 1))))) {
  ring_.resize(Batches);
  for (Batch& batch : ring_) {
    batch.bytes.resize(rowBytes_ * static_cast<size_t>(rowsPerBatch_));
    batch.rows.reserve(static_cast<size_t>(rowsPerBatch_));
  }
  free_ = CreateSemaphoreA(nullptr, Batches, Batches, nullptr);
  filled_ = CreateSemaphoreA(nullptr, 0, Batches, nullptr);
  // The C runtime's own start, so that the thread's runtime data is kept
  // and freed with it.
  if (free_ && filled_)
    thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadEntry, this, 0, nullptr));
  if (!thread_) {
    // No thread to be had (the system is out of them): the rows go on
    // here, as they come.
    if (free_) CloseHandle(free_);
    if (filled_) CloseHandle(filled_);
    free_ = filled_ = nullptr;
    ring_.clear();
  }
}

WriterThreadRows::~WriterThreadRows() {
  if (!thread_) return;
  // The decode failed, or the receiver's failure is on its way up: what is
  // queued is of no use.
  dropping_ = true;
  End();
}

unsigned __stdcall WriterThreadRows::ThreadEntry(void* self) {
  static_cast<WriterThreadRows*>(self)->Work();
  return 0;
}

void WriterThreadRows::Work() noexcept {
  for (;;) {
    WaitForSingleObject(filled_, INFINITE);
    Batch& batch = ring_[static_cast<size_t>(taking_)];
    taking_ = (taking_ + 1) % Batches;
    // Read before the batch is given back: the decoder's side may refill
    // it at once.
    const bool last = batch.last;
    if (!failed_ && !dropping_) HandOn(batch);
    ReleaseSemaphore(free_, 1, nullptr);
    if (last) return;
  }
}

void WriterThreadRows::HandOn(Batch& batch) {
  try {
    for (size_t i = 0; i < batch.rows.size(); ++i) {
      const int y = batch.rows[i];
      std::memcpy(receiver_.Place(y), batch.bytes.data() + i * rowBytes_, rowBytes_);
      receiver_.Filled(y);
    }
  } catch (...) {
    // Kept as it was thrown, for the decoder's side to throw on: an
    // exception must not leave the thread's entry.
    failure_ = std::current_exception();
    failed_ = true;
  }
}

void WriterThreadRows::TakeFreeBatch() {
  WaitForSingleObject(free_, INFINITE);
  filling_ = nextFree_;
  nextFree_ = (nextFree_ + 1) % Batches;
  ring_[static_cast<size_t>(filling_)].rows.clear();
  ring_[static_cast<size_t>(filling_)].last = false;
}

void WriterThreadRows::Send(bool last) {
  if (filling_ < 0) TakeFreeBatch();
  ring_[static_cast<size_t>(filling_)].last = last;
  filling_ = -1;
  ReleaseSemaphore(filled_, 1, nullptr);
  if (last) sentLast_ = true;
}

void WriterThreadRows::End() {
  if (!sentLast_) Send(true);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(free_);
  CloseHandle(filled_);
  thread_ = free_ = filled_ = nullptr;
}

void WriterThreadRows::ThrowReceiversFailure() {
  // Thrown once: the decoder's side then drops what it still hands in.
  dropping_ = true;
  std::rethrow_exception(std::exchange(failure_, nullptr));
}

uint8_t* WriterThreadRows::Place(int y) {
  if (!thread_) return receiver_.Place(y);
  if (failed_ && failure_) ThrowReceiversFailure();
  if (filling_ < 0) TakeFreeBatch();
  Batch& batch = ring_[static_cast<size_t>(filling_)];
  return batch.bytes.data() + batch.rows.size() * rowBytes_;
}

void WriterThreadRows::Filled(int y) {
  if (!thread_) {
    receiver_.Filled(y);
    return;
  }
  Batch& batch = ring_[static_cast<size_t>(filling_)];
  batch.rows.push_back(y);
  if (static_cast<int>(batch.rows.size()) == rowsPerBatch_) Send(false);
  if (failed_ && failure_) ThrowReceiversFailure();
}

void WriterThreadRows::Finish() {
  if (!thread_) return;
  End();
  if (failure_) ThrowReceiversFailure();
}
