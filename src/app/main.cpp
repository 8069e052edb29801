#include <cstdio>
#include <string>

#include "runtime/host/Options.h"
#include "runtime/host/Program.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = runtime::Options::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "dressup: %s\n%s\n", error.c_str(), runtime::Options::usage().c_str());
    return 2;
  }
  return runtime::Program(std::move(*options)).run();
}
