// Where a decoder reads a picture's bytes from: its file (OpenPictureFile,
// core/pictures/picture_file.h) or bytes already held in memory. The
// decoders read through this alone, so that they know nothing of the
// system's files.
#pragma once

#include <cstddef>
#include <cstdint>

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // Up to count bytes from where the last read ended into into: the count
  // read, 0 at the end, -1 when the read fails. Throws nothing: the
  // libraries call it from their own frames.
  virtual long Read(void* into, size_t count) noexcept = 0;
  // The failure of the read that has just failed, as the picture's own
  // (it cannot be read).
  [[noreturn]] virtual void ThrowReadFailure() const = 0;
  // Moves on count bytes without reading them (past the end: to the end);
  // false when that fails. Throws nothing, as Read.
  virtual bool Skip(uint64_t count) noexcept = 0;
  // Back to the first byte; the picture's own failure when that fails.
  virtual void Rewind() = 0;
  // How many bytes there are in all.
  virtual uint64_t Size() const = 0;
};

// Bytes held by the caller, who keeps them for as long as this is read.
class HeldPictureSource : public PictureSource {
 public:
  HeldPictureSource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  long Read(void* into, size_t count) noexcept override;
  [[noreturn]] void ThrowReadFailure() const override;
  bool Skip(uint64_t count) noexcept override;
  void Rewind() override { at_ = 0; }
  uint64_t Size() const override { return size_; }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
};
