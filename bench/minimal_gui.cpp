// The least a Windows GUI program can be: started and ended the same way as
// Murivo.exe, it is what process start-up alone costs under this system.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
