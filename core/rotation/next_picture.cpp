#include "core/rotation/next_picture.h"

namespace {

bool Tried(const std::vector<bool>& tried, size_t position) {
  return position < tried.size() && tried[position];
}

bool Open(const Rotation& rotation, const std::vector<bool>& tried, size_t position) {
  return !rotation.pictures[position].shown && !Tried(tried, position);
}

bool SomeOpen(const Rotation& rotation, const std::vector<bool>& tried) {
  for (size_t k = 0; k < rotation.pictures.size(); ++k)
    if (Open(rotation, tried, k)) return true;
  return false;
}

// A position open to the choice, at random; one must exist.
size_t DrawOpen(const Rotation& rotation, const std::vector<bool>& tried, const Draw1024Source& draw) {
  const size_t count = rotation.pictures.size();
  if (count == 1) return 0;
  size_t position;
  do {
    position = static_cast<size_t>(draw()) % count;
  } while (!Open(rotation, tried, position));
  return position;
}

}  // namespace

Rotation NewCycleOf(Rotation rotation) {
  for (size_t k = 1; k < rotation.pictures.size(); ++k) rotation.pictures[k].shown = false;
  return rotation;
}

std::optional<NextPicture> ChooseNextPicture(const Rotation& rotation, const std::vector<bool>& tried,
                                             const Draw1024Source& draw) {
  const size_t count = rotation.pictures.size();
  size_t untried = 0;
  for (size_t k = 0; k < count; ++k)
    if (!Tried(tried, k)) ++untried;
  if (untried == 0) return std::nullopt;
  if (SomeOpen(rotation, tried)) return NextPicture{DrawOpen(rotation, tried, draw), false};
  if (!Tried(tried, 0)) return NextPicture{0, true};
  return NextPicture{DrawOpen(NewCycleOf(rotation), tried, draw), true};
}

std::optional<NextPicture> TakeNextPicture(Rotation& rotation, std::vector<bool>& tried, bool keepUnmarked,
                                           const Draw1024Source& draw) {
  const std::optional<NextPicture> next = ChooseNextPicture(rotation, tried, draw);
  if (!next) return next;
  if (next->newCycle) rotation = NewCycleOf(std::move(rotation));
  if (!keepUnmarked) rotation.pictures[next->position].shown = true;
  if (tried.size() <= next->position) tried.resize(next->position + 1, false);
  tried[next->position] = true;
  return next;
}
