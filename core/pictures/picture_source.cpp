#include "core/pictures/picture_source.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/platform/failure.h"

long HeldPictureSource::Read(void* into, size_t count) noexcept {
  const size_t n = std::min({count, size_ - at_, static_cast<size_t>(LONG_MAX)});
  if (n > 0) std::memcpy(into, bytes_ + at_, n);
  at_ += n;
  return static_cast<long>(n);
}

bool HeldPictureSource::Skip(uint64_t count) noexcept {
  at_ += static_cast<size_t>(std::min<uint64_t>(count, size_ - at_));
  return true;
}

// A read of held bytes never fails.
void HeldPictureSource::ThrowReadFailure() const {
  ThrowPictureFailure(FailureKind::FileError, "I/O error", PictureProblem::CannotOpen);
}
