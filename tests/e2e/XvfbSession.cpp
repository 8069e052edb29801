/*
 * Runs a private X server and the programs shown on it, and reads its screen back as pixels. The
 * constructor starts the server and learns its display number, which every later call puts into
 * the environment of what it runs; ready() has to be asked first, as nothing works without a
 * server. Window waits poll xdotool until a deadline stretched by waitFactor. Started programs are
 * remembered, and the destructor stops them before the server.
 */
#include "e2e/XvfbSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

int spawnWith(const std::vector<std::string>& argv, const std::string& display, const std::string& log_file) {
  std::vector<std::string> env_storage;
  for (char** e = environ; *e; ++e) {
    // The inherited DISPLAY is left out, so that the one added below is the sole entry.
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_storage.emplace_back(*e);
  }
  env_storage.push_back("DISPLAY=" + display);
  env_storage.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp, args;
  // The pointers are taken after the last string is added: a growing vector moves its strings and
  // would leave earlier pointers stale.
  for (auto& s : env_storage) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (auto& s : argv_copy) args.push_back(s.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error is made a copy of standard output, so this must follow the action that opens
  // the log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of a pid; callers see -1 for any failure.
  return rc == 0 ? pid : -1;
}

uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

}  // namespace

// GCC defines a macro for the address sanitizer while Clang answers through __has_feature. That
// test is nested, since a compiler without __has_feature could not read it in the same condition.
double waitFactor() {
#if defined(__SANITIZE_ADDRESS__)
  return 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 4;
#else
  return 1;
#endif
#else
  return 1;
#endif
}

// Xvfb picks a free display itself and writes its number to a pipe (-displayfd): choosing one
// from the lock files races with every other test and program starting a server at the same time.
XvfbSession::XvfbSession(int width, int height) {
  int fds[2];
  // On failure pid_ keeps its -1, so ready() answers false.
  if (::pipe(fds) != 0) return;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = spawnWith({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, "",
                   "/dev/null");
  ::close(fds[1]);
  // The parent has closed its own write end by now. If the server dies, read therefore meets the
  // end of the pipe and the loop stops instead of blocking.
  std::string number;
  char c;
  while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    // The process has been reaped, and its id may be given to another; -1 keeps the destructor
    // from signalling it.
    pid_ = -1;
    return;
  }
  display_ = ":" + number;
}

XvfbSession::~XvfbSession() {
  for (int child : children_) {
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

int XvfbSession::spawn(const std::vector<std::string>& argv, const std::string& log_file) {
  int pid = spawnWith(argv, display_, log_file);
  // A failed start must not be kept: kill with -1 would signal every process the user may signal.
  if (pid > 0) children_.push_back(pid);
  return pid;
}

bool XvfbSession::startWindowManager(double seconds) {
  // The server's built-in font: a bare Xvfb has no other, and evilwm stops without one.
  if (spawn({"evilwm", "-fn", "fixed"}, "/dev/null") <= 0) return false;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * waitFactor());
  // While the window manager is not up, xdotool's answer is empty or no number, which atoi turns
  // into 0, and the loop tries again.
  while (std::chrono::steady_clock::now() < until) {
    // It announces its desktops on the root window once it runs.
    if (std::atoi(xdotool("get_num_desktops").c_str()) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string XvfbSession::xdotool(const std::string& args) const {
  // Error text is dropped, so a failed command shows as an empty answer.
  std::string cmd = "DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

std::string XvfbSession::waitForWindow(const std::string& name, double seconds) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * waitFactor());
  while (std::chrono::steady_clock::now() < until) {
    std::string id = xdotool("search --onlyvisible --name '" + name + "'");
    // Several windows may match, one id to a line; the first is taken.
    if (!id.empty()) return id.substr(0, id.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

bool XvfbSession::grab(ScreenImage& image, std::string& error) const {
  std::string path = "/tmp/e2e_grab_" + std::to_string(::getpid()) + ".xwd";
  std::string cmd = "DISPLAY=" + display_ + " xwd -root -silent -out " + path;
  if (std::system(cmd.c_str()) != 0) {
    error = "xwd failed";
    return false;
  }
  // The dump is deleted whether or not it could be read.
  bool ok = readXwd(path, image, error);
  std::remove(path.c_str());
  return ok;
}

bool XvfbSession::readXwd(const std::string& path, ScreenImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
  // The fixed xwd header is 25 fields of four bytes, so the fields read below lie inside the data.
  if (data.size() < 100) {
    error = "xwd file too short";
    return false;
  }
  const unsigned char* h = data.data();
  // Header fields are big-endian whatever the byte order of the pixels, which has a field of its
  // own.
  uint32_t header_size = be32(h), format = be32(h + 8), width = be32(h + 16), height = be32(h + 20);
  uint32_t byte_order = be32(h + 28), bits_per_pixel = be32(h + 44), bytes_per_line = be32(h + 48);
  uint32_t ncolors = be32(h + 76);
  if (format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24)) {
    error = "unsupported xwd layout (format " + std::to_string(format) + ", " + std::to_string(bits_per_pixel) + " bits)";
    return false;
  }
  // The header size includes the window name after the fixed fields; then come the colour entries
  // of 12 bytes each, then the pixels.
  std::size_t offset = header_size + std::size_t(ncolors) * 12;
  if (data.size() < offset + std::size_t(bytes_per_line) * height) {
    error = "xwd pixel data cut short";
    return false;
  }
  image.width = int(width);
  image.height = int(height);
  image.pixels.resize(std::size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    // Rows are stepped by bytes_per_line, not by width, as they may be padded: ten pixels of 24
    // bits fill 30 bytes but can take 32.
    const unsigned char* row = data.data() + offset + std::size_t(y) * bytes_per_line;
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * (bits_per_pixel / 8);
      uint32_t v = 0;
      // Byte order 0 puts the lowest byte first: 56 34 12 becomes 0x123456.
      if (bits_per_pixel == 24) v = byte_order == 0 ? (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) : (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      else v = byte_order == 0 ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) : be32(p);
      // The top byte of a 32-bit pixel carries no colour and would spoil comparisons.
      image.pixels[std::size_t(y) * width + x] = v & 0xFFFFFF;
    }
  }
  return true;
}

}  // namespace e2e
