// The test process's memory at its peak, for the cases that bound what a
// decode or a conversion may hold.
#pragma once

#include <cstddef>

// The most memory the process has had in use at once: its working set's
// peak, every page touched (a test runs in a process of its own). A failed
// query fails the case.
size_t PeakWorkingSetBytes();
