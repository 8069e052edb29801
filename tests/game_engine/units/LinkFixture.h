#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/UrlLogOpener.h"

namespace game_engine::testing {

// Opens nothing: remembers the addresses and answers as told. A headless opener, so the
// opening is not watched in real time.
class RecordingOpener : public runtime::net::UrlLogOpener {
 public:
  bool open(const std::string& url, std::string& reason) override;
  using runtime::net::UrlLogOpener::open;
  bool succeed = true;
  std::vector<std::string> opened;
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
