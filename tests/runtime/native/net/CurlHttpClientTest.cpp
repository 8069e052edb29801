/*
 * Drives the HTTP client against a small server on this machine that runs in its own thread. A
 * test posts a form, polls as a frame loop would until nothing is pending, and then looks at what
 * the handlers heard and what the server received. Handlers run from poll and not from the post
 * itself, so without polling no outcome arrives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "runtime/native/net/CurlHttpClient.h"
#include "runtime/native/net/TestHttpServer.h"
#include "runtime/net/FormEncoder.h"

using runtime::native::net::CurlHttpClient;
using runtime::net::FormEncoder;
using runtime::net::FormFields;
using runtime::net::HttpTimeouts;
using test_support::TestHttpServer;

namespace {

// The shared call count shows whether a request ended exactly once, which the two optional texts
// alone could not tell.
struct Outcome {
  std::optional<std::string> text;
  std::optional<std::string> error;
  int calls = 0;
};

// Posts and keeps what the handlers hear.
CurlHttpClient::RequestId post(CurlHttpClient& http, const std::string& url, const FormFields& fields, Outcome& o) {
  // Both handlers hold a reference to the outcome, so it must stay alive until the request has
  // ended.
  return http.postForm(
      url, fields,
      [&o](const std::string& t) {
        o.text = t;
        ++o.calls;
      },
      [&o](const std::string& e) {
        o.error = e;
        ++o.calls;
      });
}

// Polls as a frame loop would (a frame every 5 ms) until nothing is pending, for at most 5 s.
void pollUntilDone(CurlHttpClient& http) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
    http.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(http.pending(), 0u) << "requests still pending";
}

}  // namespace

TEST(CurlHttpClientTest, PostsTheFieldsFormEncodedAndHandsBackTheAnswer) {
  TestHttpServer server(200, "logged");
  CurlHttpClient http;
  Outcome o;
  FormFields fields = {{"button_name", "more_games_button"},
                       {"domain_url", "http://host.example/a b?c=d"},
                       {"game_name", "Baby & Mum"},
                       {"game_zone", "titlescreen"}};
  // An id of 0 would mean that the request was refused and no handler will be called.
  ASSERT_NE(post(http, server.url("/logging/log_script.php"), fields, o), 0u);
  EXPECT_EQ(o.calls, 0) << "nothing is delivered inside postForm";
  pollUntilDone(http);
  ASSERT_EQ(o.calls, 1);
  ASSERT_TRUE(o.text.has_value()) << o.error.value_or("");
  EXPECT_EQ(*o.text, "logged");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("POST /logging/log_script.php HTTP/1.1\r\n", 0), 0u) << requests[0];
  EXPECT_NE(requests[0].find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
  // The raw body is compared first, then decoded: the "&" in "Baby & Mum" must not split the
  // field, so exactly four come back.
  EXPECT_EQ(TestHttpServer::bodyOf(requests[0]), FormEncoder::encode(fields));
  FormFields received = FormEncoder::decode(TestHttpServer::bodyOf(requests[0]));
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[2].value, "Baby & Mum");
}

TEST(CurlHttpClientTest, AnErrorStatusGoesToTheErrorHandler) {
  TestHttpServer server(500, "broken");
  CurlHttpClient http;
  Outcome o;
  post(http, server.url(), {{"a", "1"}}, o);
  pollUntilDone(http);
  EXPECT_EQ(o.calls, 1);
  // The error names the status; the answer's body, "broken", is not what the handler hears.
  EXPECT_EQ(o.error.value_or(""), "HTTP status 500");
}

TEST(CurlHttpClientTest, ADeadPortGivesAnError) {
  CurlHttpClient http;
  Outcome o;
  post(http, "http://127.0.0.1:" + std::to_string(TestHttpServer::deadPort()) + "/", {{"a", "1"}}, o);
  pollUntilDone(http);
  EXPECT_EQ(o.calls, 1);
  ASSERT_TRUE(o.error.has_value());
  EXPECT_FALSE(o.error->empty());
}

TEST(CurlHttpClientTest, ASlowServerTimesOutWhilePollsKeepReturning) {
  TestHttpServer server(200, "never", /*hold=*/true);
  // Short limits make the time-out arrive well within the 5 s that pollUntilDone allows.
  CurlHttpClient http(HttpTimeouts{1000, 300});
  Outcome o;
  post(http, server.url(), {{"a", "1"}}, o);
  // The server holds the request: each poll returns with nothing to deliver yet.
  for (int i = 0; i < 10 && server.requests().empty(); ++i) {
    http.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The loop ends as soon as the server has read the request, so the client is now waiting for an
  // answer that will not come.
  EXPECT_EQ(o.calls, 0);
  EXPECT_EQ(http.pending(), 1u);
  pollUntilDone(http);
  EXPECT_EQ(o.calls, 1);
  EXPECT_NE(o.error.value_or("").find("timed out"), std::string::npos) << o.error.value_or("");
}

TEST(CurlHttpClientTest, RefusesAddressesThatAreNotHttpAndHandlersMayPostAgain) {
  CurlHttpClient http;
  Outcome ignored;
  // Other schemes are turned down at once with id 0, and nothing is left pending.
  EXPECT_EQ(post(http, "file:///etc/passwd", {}, ignored), 0u);
  EXPECT_EQ(post(http, "gopher://x.example/", {}, ignored), 0u);
  EXPECT_EQ(http.pending(), 0u);

  TestHttpServer server;
  Outcome second;
  Outcome first;
  // The second post is made while poll is delivering the first answer. It must count as pending by
  // the time poll returns, or pollUntilDone would stop before the second answer came. No error
  // handler is given for the first.
  http.postForm(
      server.url("/one"), {{"n", "1"}},
      [&](const std::string& t) {
        first.text = t;
        post(http, server.url("/two"), {{"n", "2"}}, second);
      },
      nullptr);
  pollUntilDone(http);
  EXPECT_EQ(first.text.value_or(""), "ok");
  EXPECT_EQ(second.text.value_or(""), "ok");
  EXPECT_EQ(server.requests().size(), 2u);
}
