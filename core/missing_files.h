// The sweep for pictures whose files are gone.
#pragma once

// Lists every entry that names no usable file in one question; on Yes
// removes those entries from Names and from the list box.
void CheckMissingFiles();
