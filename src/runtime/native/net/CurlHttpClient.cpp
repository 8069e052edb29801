/*
 * Runs form posts side by side on one libcurl multi handle without blocking the caller. postForm()
 * ties an easy handle to a heap-allocated Request and queues it; the transfer advances only when
 * poll() is called. poll() matches each finished handle back to its Request, frees the handle and
 * calls the handler for success or failure. A post refused at the start returns 0 and calls
 * neither.
 */
#include "runtime/native/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>
#include <vector>

#include "runtime/net/FormEncoder.h"

namespace runtime::native::net {

using runtime::net::FormEncoder;

// libcurl holds raw pointers to body, error and the Request itself, so it must stay at one address
// until its easy handle is cleaned up. The map therefore stores it by unique_ptr.
struct CurlHttpClient::Request {
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
  TextHandler onComplete;
  TextHandler onError;
};

namespace {

// Called by libcurl for each piece of the body; returning another count than was given would abort
// the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHttpAddress(const std::string& url) {
  auto lower = [&](std::size_t n) {
    std::string s = url.substr(0, n);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  return lower(7) == "http://" || lower(8) == "https://";
}

}  // namespace

CurlHttpClient::CurlHttpClient(runtime::net::HttpTimeouts timeouts) : timeouts_(timeouts) {
  initialiseCurlOnce();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
  // Handlers of unfinished requests are not called.
  for (auto& [id, request] : requests_) {
    curl_multi_remove_handle(multi_, request->easy);
    curl_easy_cleanup(request->easy);
  }
  curl_multi_cleanup(multi_);
}

CurlHttpClient::RequestId CurlHttpClient::postForm(const std::string& url, const runtime::net::FormFields& fields,
                                               TextHandler onComplete, TextHandler onError) {
  if (!multi_ || !isHttpAddress(url)) return 0;
  auto request = std::make_unique<Request>();
  CURL* easy = curl_easy_init();
  if (!easy) return 0;
  request->id = nextId_++;
  request->easy = easy;
  request->onComplete = std::move(onComplete);
  request->onError = std::move(onError);
  std::string form = FormEncoder::encode(fields);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // The size must be set before COPYPOSTFIELDS, which otherwise measures the text with strlen.
  // libcurl takes its own copy there, because form ends with this method.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
  curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts_.totalMs);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: other threads run too
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "dressup");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    return 0;
  }
  RequestId id = request->id;
  requests_[id] = std::move(request);
  return id;
}

void CurlHttpClient::poll() {
  if (requests_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  struct Outcome {
    std::unique_ptr<Request> request;
    bool ok;
    std::string message;
  };
  std::vector<Outcome> outcomes;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Request* raw = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    // The result is read before the handle is removed, since removal invalidates msg.
    CURLcode code = msg->data.result;
    long status = 0;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, msg->easy_handle);
    curl_easy_cleanup(msg->easy_handle);
    auto it = requests_.find(raw->id);
    Outcome outcome{std::move(it->second), false, {}};
    requests_.erase(it);
    // libcurl's detailed text is preferred when it wrote one. A completed transfer still counts as
    // failed from status 400 up: 404 gives "HTTP status 404".
    if (code != CURLE_OK) {
      outcome.message = outcome.request->error[0] ? outcome.request->error : curl_easy_strerror(code);
    } else if (status >= 400) {
      outcome.message = "HTTP status " + std::to_string(status);
    } else {
      outcome.ok = true;
    }
    outcomes.push_back(std::move(outcome));
  }
  // Handlers run after the walk: they may post again.
  for (auto& o : outcomes) {
    if (o.ok && o.request->onComplete) o.request->onComplete(o.request->body);
    else if (!o.ok && o.request->onError) o.request->onError(o.message);
  }
}

}  // namespace runtime::native::net
