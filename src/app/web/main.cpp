#include <cstdio>
#include <string>

#include "runtime/host/Options.h"
#include "runtime/host/Program.h"
#include "runtime/web/browser/WebBackend.h"

// The browser's program: the content was packed at /content. Under node the arguments come
// from the command line (headless runs); the page gives none and plays.
int main(int argc, char** argv) {
  std::string error;
  auto options = runtime::Options::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "dressup: %s\n%s\n", error.c_str(), runtime::Options::usage().c_str());
    return 2;
  }
  if (options->content_dir.empty()) options->content_dir = "/content";
  runtime::Program program(std::move(*options));
  program.setBackend(std::make_shared<runtime::web::WebBackend>());
  return program.run();
}
