#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/UrlOpener.h"

namespace game_engine::testing {

// Opens nothing: remembers the addresses and answers as told. Every accepted address is a
// numbered opening that may still fail until the test says so (failLastLate) or settles it.
class RecordingOpener : public runtime::net::UrlOpener {
 public:
  runtime::Result<void> open(const std::string& url) override;
  bool watching(uint64_t opening) const override { return opening > settled_up_to && opening <= lastOpening(); }
  // The last accepted opening fails now, as a browser that gives up after starting.
  void failLastLate(const std::string& reason = "the browser gave up");
  bool succeed = true;
  std::vector<std::string> opened;
  uint64_t settled_up_to = 0;
};

// Starts no request: remembers the posted forms.
class RecordingHttp : public runtime::net::HttpClient {
 public:
  RequestId postForm(const std::string& url, const runtime::net::FormFields& fields, TextHandler onComplete,
                     TextHandler onError) override;
  void poll() override {}
  std::size_t pending() const override { return 0; }
  std::vector<runtime::net::FormFields> posts;
};

// A game hosted on the web, with its information and a click logger registered, and the
// platform's address opener and HTTP client replaced by recording ones.
class LinkFixture : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The value of a field of a logged click.
  static std::string field(const runtime::net::FormFields& fields, const std::string& name);

  std::shared_ptr<RecordingOpener> opener;
  std::shared_ptr<RecordingHttp> http;
};

}  // namespace game_engine::testing
