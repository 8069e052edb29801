/*
 * Holds advert events in a queue between raise() and poll(). start() stores the options and queues
 * one status event, chosen by the scheme of the host address, so a listener set after start() but
 * before the next poll() still gets it.
 */
#include "runtime/net/AdvertClient.h"

#include <cctype>

namespace runtime::net {

namespace {

bool isLocalFile(const std::string& url) {
  const std::string scheme = "file:";
  if (url.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

}  // namespace

bool AdvertClient::start(const AdvertOptions& options) {
  if (started_) return false;
  started_ = true;
  options_ = options;
  raise(isLocalFile(hostUrl_) ? AdvertEvent::RunningLocally : AdvertEvent::ServiceNotLoaded);
  return true;
}

void AdvertClient::poll() {
  // The queue is emptied before delivery, so an event raised from inside the listener waits for
  // the next poll(). With no listener set, events are dropped.
  std::vector<AdvertEvent> events = std::move(queued_);
  queued_.clear();
  for (AdvertEvent e : events)
    if (listener_) listener_(e);
}

const char* AdvertClient::nameOf(AdvertEvent event) {
  switch (event) {
    case AdvertEvent::BannerStarted: return "banner started";
    case AdvertEvent::BannerClosed: return "banner closed";
    case AdvertEvent::RunningLocally: return "running locally";
    case AdvertEvent::ServiceNotLoaded: return "service code not loaded";
  }
  return "";
}

}  // namespace runtime::net
