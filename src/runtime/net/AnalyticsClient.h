#pragma once

#include <memory>
#include <string>

#include "runtime/net/HttpClient.h"

namespace runtime::net {

// Sends analytics events as form posts to a collector address. With no collector address
// set, nothing is ever sent. Delivery is not reported back; a failed post is dropped.
class AnalyticsClient {
 public:
  AnalyticsClient(std::shared_ptr<HttpClient> http, std::string collectorUrl)
      : http_(std::move(http)), collectorUrl_(std::move(collectorUrl)) {}

  // The property identifier at the analytics service; set once the game knows it.
  void setPropertyId(std::string id) { propertyId_ = std::move(id); }
  const std::string& propertyId() const { return propertyId_; }
  const std::string& collectorUrl() const { return collectorUrl_; }

  // Posts "property", "category", "action" and "label". False when nothing was sent
  // (no collector address, or the post could not be started).
  bool trackEvent(const std::string& category, const std::string& action, const std::string& label);
  std::size_t eventsSent() const { return sent_; }

 private:
  std::shared_ptr<HttpClient> http_;
  std::string collectorUrl_;
  std::string propertyId_;
  std::size_t sent_ = 0;
};

}  // namespace runtime::net
