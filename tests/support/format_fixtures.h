// The pictures of other formats that make_fixtures.sh writes under
// "formats", with ImageMagick's decodings of them laid over one desktop
// colour, and the failure a decoder throws.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/platform/failure.h"
#include "support/screen.h"

// The desktop colour that the references are laid over.
inline constexpr COLORREF kFixtureDesktop = RGB(58, 110, 165);

// The path of a picture under the fixtures' "formats" folder.
std::string FormatFixture(const std::string& name);

// The reference decoding of the fixture `name` ("<name>.ref.bmp"); a
// reference that cannot be read fails the test.
Pixels FormatReference(const std::string& name);

// Runs body; the Failure it threw, or one whose KindOf is "none".
Failure FailureThrownBy(const std::function<void()>& body);

// The failure's kind as the report names it; "none" for FailureThrownBy's
// failure of a body that threw none.
std::string KindOf(const Failure& failure);
