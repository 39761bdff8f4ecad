// Prints the code page the system gave this program, which carries the program's manifest.
#include <windows.h>

#include <cstdio>

int main() {
  std::printf("%u\n", ::GetACP());
  return 0;
}
