#pragma once

#include <string>

namespace runtime::output {

// What became of one save (or of a printout kept as a file).
struct SaveResult {
  enum class Status {
    Saved,    // written completely under `path`
    Pending,  // waiting for the player (a desktop chooser); the end is reported later
    Cancelled,
    Failed,   // nothing was written; `reason` says why
  };
  Status status = Status::Failed;
  std::string path;
  std::string reason;

  static SaveResult saved(std::string path) { return {Status::Saved, std::move(path), {}}; }
  static SaveResult failed(std::string reason) { return {Status::Failed, {}, std::move(reason)}; }
  static SaveResult pending() { return {Status::Pending, {}, {}}; }
  static SaveResult cancelled() { return {Status::Cancelled, {}, {}}; }
  bool ok() const { return status == Status::Saved; }
};

}  // namespace runtime::output
