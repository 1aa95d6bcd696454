#include "core/rotation_state.h"

RotationState State;

void ResetRotationState() { State = RotationState(); }

Rotation HeldRotation() {
  Rotation rotation;
  rotation.intervalDays = State.Frequence;
  rotation.lastChangeDay = State.LastChange;
  rotation.placement = State.Placement;
  const int count = State.Count < MaxPictures ? State.Count : MaxPictures;
  for (int k = 1; k <= count; ++k) rotation.pictures.push_back({State.Names[k], State.Were[k]});
  return rotation;
}

void HoldShownFlags(const Rotation& rotation) {
  for (size_t k = 0; k < rotation.pictures.size() && k < MaxPictures; ++k) State.Were[k + 1] = rotation.pictures[k].shown;
}
