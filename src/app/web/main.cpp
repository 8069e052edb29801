#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/host/Options.h"
#include "runtime/host/Program.h"
#include "runtime/web/browser/PageCalls.h"
#include "runtime/web/browser/WebBackend.h"

// The browser's program: the content was packed at /content (the art and sounds still arriving
// come there as the page fetches them). Under node the arguments come
// from the command line (headless runs); the page gives none and plays. What the program
// reports (faulty content, a failed start) goes to the console and, in a page, over the game.
// The page's run is the process's own player (runtime::Player::current()): the frame loop goes on after
// main() returns and the run lasts as long as the page. Under node the process ends with the run.
int main(int argc, char** argv) {
  auto options = runtime::Options::parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "dressup: %s\n%s\n", options.reason().c_str(), runtime::Options::usage().c_str());
    return 2;
  }
  if (options->content_dir.empty()) options->content_dir = "/content";
  // In a page the game lives at the page's address (its links and click logs say where it is
  // hosted); under node it keeps the address of its library file, as the desktop does.
  if (options->host_url.empty() && dressup_page_present()) {
    char* address = dressup_page_address();
    options->host_url = address ? address : "";
    std::free(address);
  }
  char* reported = nullptr;
  size_t length = 0;
  FILE* report = open_memstream(&reported, &length);
  int status = 0;
  {
    runtime::Program program(std::move(*options), stdout, report ? report : stderr);
    program.setBackend(std::make_shared<runtime::web::WebBackend>());
    status = program.run();
  }
  if (report) {
    std::fclose(report);
    std::fputs(reported, stderr);
    if (status != 0 && dressup_page_present()) dressup_page_show_fatal(reported);
    std::free(reported);
  }
  return status;
}
