#include "core/rotation/random_source.h"

#include "core/platform/system_seam.h"

int RandomSource::Draw1024() { return NextDraw1024(engine_); }
