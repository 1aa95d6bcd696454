// The settings dialog's interval: any typed text; a number of 0 to
// 999999999 days for blanks around plain digits, nothing for every other
// text, and the blanks around it change nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/rotation/typed_days.h"
#include "fuzz/must_hold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string typed(reinterpret_cast<const char*>(data), size);
  const std::optional<int> days = TypedDays(typed);
  const size_t first = typed.find_first_not_of(" \t");
  const std::string inner = first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  MustHold(days.has_value() == (inner.find_first_not_of("0123456789") == std::string::npos),
           "plain digits and nothing else are days");
  if (!days) return 0;
  MustHold(*days >= 0 && *days <= 999999999, "the days fit nine digits");
  int64_t number = 0;
  for (size_t i = 0; i < inner.size() && i < 9; ++i) number = number * 10 + (inner[i] - '0');
  MustHold(*days == number, "the first nine digits are the days");
  MustHold(TypedDays(" \t" + typed + "\t ") == days, "blanks around the digits change nothing");
  return 0;
}
