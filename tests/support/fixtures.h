// The test pictures that tests/fixtures/make_fixtures.sh makes before the
// tests run, and their reference decodings.
#pragma once

#include <string>

// The Windows path of a file in the fixture folder (Wine maps Z: to /).
std::string FixturePath(const std::string& name);

// A Unix path of this build as Wine sees it: Z: and backslashes.
std::string WindowsPathOf(const std::string& unixPath);

// The SHA-256 digest of bytes, in lower-case hexadecimal as sha256sum
// prints it; empty when the system's cryptographic provider fails.
std::string Sha256Hex(const std::string& bytes);
