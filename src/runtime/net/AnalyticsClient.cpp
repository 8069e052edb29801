/*
 * Packs an event into four form fields and hands them to the HTTP client without callbacks,
 * counting posts that were started, whatever their outcome.
 */
#include "runtime/net/AnalyticsClient.h"

namespace runtime::net {

bool AnalyticsClient::trackEvent(const std::string& category, const std::string& action, const std::string& label) {
  if (collectorUrl_.empty() || !http_) return false;
  FormFields fields = {{"property", propertyId_}, {"category", category}, {"action", action}, {"label", label}};
  if (http_->postForm(collectorUrl_, fields, nullptr, nullptr) == 0) return false;
  ++sent_;
  return true;
}

}  // namespace runtime::net
