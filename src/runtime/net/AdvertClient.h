#pragma once

#include <functional>
#include <string>
#include <vector>

namespace runtime::net {

enum class AdvertEvent { BannerStarted, BannerClosed, RunningLocally, ServiceNotLoaded };

struct AdvertOptions {
  std::string gameId;
  std::string accountId;
};

// The game's side of the web-portal advert service. The service's code runs only inside the
// portal's web page, so this native client never shows a banner: when started it reports
// "running locally" for a game loaded from a local file (file:) and "service code not
// loaded" otherwise. Banner starts and ends can be raised by hand (tests, a simulation
// option). Events are queued and delivered by poll(), which the frame loop calls every tick.
class AdvertClient {
 public:
  using Listener = std::function<void(AdvertEvent)>;

  explicit AdvertClient(std::string hostUrl) : hostUrl_(std::move(hostUrl)) {}

  // Created once per run: a second start is ignored and answers false.
  bool start(const AdvertOptions& options);
  bool started() const { return started_; }
  const AdvertOptions& options() const { return options_; }
  const std::string& hostUrl() const { return hostUrl_; }

  void setListener(Listener listener) { listener_ = std::move(listener); }
  // Queues an event as if the service had sent it.
  void raise(AdvertEvent event) { queued_.push_back(event); }
  void poll();

  static const char* nameOf(AdvertEvent event);

 private:
  std::string hostUrl_;
  AdvertOptions options_;
  bool started_ = false;
  Listener listener_;
  std::vector<AdvertEvent> queued_;
};

}  // namespace runtime::net
