#include "core/picture_removal.h"

#include "core/rotation_state.h"

void RemovePictureAt(int position) {
  if (position < 1 || position > State.Count || position > MaxPictures) return;
  const int last = State.Count < MaxPictures ? State.Count : MaxPictures;
  for (int j = position; j < last; ++j) {
    State.Names[j] = State.Names[j + 1];
    State.Were[j] = State.Were[j + 1];
  }
  State.Names[last].clear();
  State.Were[last] = false;
  --State.Count;
  State.Modified = true;
}
