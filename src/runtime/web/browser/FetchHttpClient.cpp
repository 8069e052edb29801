/*
 * Posts forms through the page and pairs each answer with its handlers by request id. finished()
 * only queues an outcome; poll() runs the handler, so no handler runs inside the page's call.
 */
#include "runtime/web/browser/FetchHttpClient.h"

#include <emscripten/emscripten.h>

#include "runtime/net/FormEncoder.h"
#include "runtime/web/browser/PageCalls.h"
#include "runtime/core/Player.h"

namespace runtime::web {

namespace {
// The run's client, to which the page reports.
struct ReportingClient {
  FetchHttpClient* client = nullptr;
};
FetchHttpClient*& reporting() { return Player::current().attached<ReportingClient>().client; }
}  // namespace

FetchHttpClient::FetchHttpClient() { reporting() = this; }
FetchHttpClient::~FetchHttpClient() {
  if (reporting() == this) reporting() = nullptr;
}

net::HttpClient::RequestId FetchHttpClient::postForm(const std::string& url, const net::FormFields& fields,
                                                     TextHandler onComplete, TextHandler onError) {
  RequestId id = next_++;
  // Stored before the post, since finished() drops answers to ids it does not know.
  waiting_[id] = {std::move(onComplete), std::move(onError)};
  dressup_page_post_form(static_cast<double>(id), url.c_str(), net::FormEncoder::encode(fields).c_str());
  return id;
}

void FetchHttpClient::finished(RequestId id, bool ok, std::string text) {
  if (waiting_.count(id)) outcomes_.push_back({id, ok, std::move(text)});
}

void FetchHttpClient::poll() {
  std::vector<Outcome> ready;
  // Outcomes that arrive while handlers run go to the emptied list and wait for the next poll.
  ready.swap(outcomes_);
  for (Outcome& o : ready) {
    auto it = waiting_.find(o.id);
    if (it == waiting_.end()) continue;
    // The handlers are taken out and the entry erased first, so a handler can post again and
    // pending() no longer counts this request.
    Waiting w = std::move(it->second);
    waiting_.erase(it);
    TextHandler& handler = o.ok ? w.onComplete : w.onError;
    if (handler) handler(o.text);
  }
}

}  // namespace runtime::web

extern "C" EMSCRIPTEN_KEEPALIVE void dressup_on_http(double request, int ok, const char* text) {
  if (auto* client = runtime::web::reporting())
    client->finished(static_cast<runtime::net::HttpClient::RequestId>(request), ok != 0, text ? text : "");
}
