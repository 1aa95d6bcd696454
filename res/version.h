// The program's version, written here alone. The resource script makes the
// version information and the About box's title of it; the build reads it
// for the manifest, the setup program and the release's file names.
#pragma once

#define MURIVO_VERSION_MAJOR 2
#define MURIVO_VERSION_MINOR 5

// "2.5", as a string of the resource script.
#define MURIVO_VERSION_TEXT_(number) #number
#define MURIVO_VERSION_TEXT_OF(number) MURIVO_VERSION_TEXT_(number)
#define MURIVO_VERSION_TEXT MURIVO_VERSION_TEXT_OF(MURIVO_VERSION_MAJOR) "." MURIVO_VERSION_TEXT_OF(MURIVO_VERSION_MINOR)
