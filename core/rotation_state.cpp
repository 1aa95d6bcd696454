#include "core/rotation_state.h"

RotationState State;

void ResetRotationState() { State = RotationState(); }
