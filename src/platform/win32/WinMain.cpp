// Program entry of RiloTab.exe: composition root (filled in with the main window).
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
