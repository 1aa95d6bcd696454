// The test programs' stand-ins for the platform calls of core/system_seam.h,
// and their switches. Each switch is off in a new test process.
#pragma once

#include <cstdint>
#include <optional>

// A full disk: after this many more bytes, every write of the program
// fails as the system's full disk does (code 112), having written what
// still fitted. Nothing means no limit.
void SetDiskSpaceForTests(std::optional<uint64_t> bytes);

// A user without administrator rights: opening the machine's key for
// writing fails with ERROR_ACCESS_DENIED; reading it still works.
void DenyMachineRunKeyWritesForTests(bool deny);
