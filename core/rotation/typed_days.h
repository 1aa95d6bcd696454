// The interval as a user types it in days, read into its number.
#pragma once

#include <optional>
#include <string>

// The typed text when it is a number of days: blanks around it trimmed,
// then digits only (the empty text is 0), of which the first nine count,
// so that the number fits an int. The whole text is checked: a tenth
// character or a blank that pushed the digits along must not be passed
// over. The number conversion checks nothing and would make any other
// text some number the user never meant. Nothing for any other text.
std::optional<int> TypedDays(const std::string& text);
