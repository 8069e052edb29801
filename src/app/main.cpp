#include <cstdio>

int main(int argc, char** argv) {
  std::puts("dressup: the display runtime is not built yet");
  return 0;
}
