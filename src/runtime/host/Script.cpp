/*
 * Turns the text of a driving script into a list of commands, one for each line that is not blank
 * or a comment. Each line is cut at '#', trimmed, and split into a verb and arguments whose form
 * the verb decides. The first bad line ends the parse with a message giving file, line number and
 * text, so a caller gets a whole script or none.
 */
#include "runtime/host/Script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "runtime/host/KeyNames.h"

namespace runtime {

namespace {

// Removing '\r' as well lets scripts with Windows line endings parse.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The whole token must be a finite number: "12px", "nan" and "inf" are refused. `out` may be
// written even when the answer is false.
bool readNumber(std::istringstream& in, double& out) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  out = std::strtod(token.c_str(), &end);
  return end != token.c_str() && *end == '\0' && std::isfinite(out);
}

// A whole number from 0 to `most` (checked before it becomes an integer).
bool readWhole(std::istringstream& in, double most, long& out) {
  double n = 0;
  // "1e3" passes as 1000; "2.5" and "-1" do not.
  if (!readNumber(in, n) || n < 0 || n > most || n != std::floor(n)) return false;
  out = static_cast<long>(n);
  return true;
}

// Longest wait of one line: about a year of frames.
constexpr double kMostFrames = 1e9;

bool nothingLeft(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace

Result<Script> Script::parse(const std::string& source, const std::string& file_name) {
  Script script;
  std::istringstream lines(source);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    std::string line = raw;
    // The cut comes before the verb is known, so '#' ends the arguments too: "type a#b" types "a".
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Quit;
    c.line = number;
    bool ok = true;
    if (verb == "wait") {
      ok = readWhole(in, kMostFrames, c.count) && nothingLeft(in);
      c.kind = ScriptCommand::Kind::Wait;
    } else if (verb == "move") {
      c.kind = ScriptCommand::Kind::Move;
      ok = readNumber(in, c.x) && readNumber(in, c.y) && nothingLeft(in);
    } else if (verb == "down" || verb == "up" || verb == "leave" || verb == "quit") {
      c.kind = verb == "down"    ? ScriptCommand::Kind::Down
               : verb == "up"    ? ScriptCommand::Kind::Up
               : verb == "leave" ? ScriptCommand::Kind::Leave
                                 : ScriptCommand::Kind::Quit;
      ok = nothingLeft(in);
    } else if (verb == "click") {
      // The line is trimmed, so the verb fills its first five characters. "click 10 20" is a
      // position; whatever is not exactly two numbers is taken as a name, so "click 10" looks for
      // a name "10". A name may not contain a space.
      std::string rest = trim(line.substr(5));
      std::istringstream args(rest);
      if (readNumber(args, c.x) && readNumber(args, c.y) && nothingLeft(args)) {
        c.kind = ScriptCommand::Kind::ClickAt;
      } else {
        c.kind = ScriptCommand::Kind::ClickName;
        c.text = rest;
        ok = !rest.empty() && rest.find(' ') == std::string::npos;
      }
    } else if (verb == "key") {
      c.kind = ScriptCommand::Kind::Key;
      std::string name;
      auto key = (in >> name) && nothingLeft(in) ? KeyNames::find(name) : std::nullopt;
      if (!key) {
        return Failure{file_name + ":" + std::to_string(number) + ": malformed script line '" + trim(raw) +
                       "': key wants one key: " + KeyNames::known()};
      }
      // `count` carries the key code here, not a number of frames.
      c.count = key->keyCode;
      c.charCode = key->charCode;
    } else if (verb == "type") {
      c.kind = ScriptCommand::Kind::Type;
      // Just one separator is dropped, so further leading spaces are typed: "type", two spaces and
      // "a" give " a". Trailing spaces went with the trim.
      c.text = line.size() > 5 ? line.substr(5) : "";
      ok = !c.text.empty();
    } else if (verb == "shot" || verb == "dump") {
      c.kind = verb == "shot" ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::Dump;
      // The rest of the line is the file name, so it may contain spaces.
      c.text = trim(line.substr(4));
      ok = !c.text.empty();
    } else {
      return Failure{file_name + ":" + std::to_string(number) + ": unknown script line '" + trim(raw) + "'"};
    }
    if (!ok) return Failure{file_name + ":" + std::to_string(number) + ": malformed script line '" + trim(raw) + "'"};
    script.commands_.push_back(c);
  }
  return script;
}

Result<Script> Script::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Failure{"cannot read script '" + path + "'"};
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The path doubles as the name shown in parse messages.
  return parse(buffer.str(), path);
}

}  // namespace runtime
