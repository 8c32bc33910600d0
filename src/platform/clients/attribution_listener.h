#pragma once
// A component that hears back from the attribution client. The client calls these by
// name on the scene object it was given, so both the names and the object's name are part
// of the contract with it.
#include <string>

#include "platform/core/component.h"

namespace engine {

class AttributionListener : public Component {
 public:
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

}  // namespace engine
