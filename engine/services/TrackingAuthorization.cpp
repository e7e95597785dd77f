/*
 * Answers for a platform without the tracking prompt: both queries return constants and hold no
 * state, so callers get the same result on each call.
 */
#include "engine/services/TrackingAuthorization.h"

namespace engine {

const char* ToString(TrackingAuthorizationStatus status) {
  switch (status) {
    case TrackingAuthorizationStatus::NotDetermined:
      return "NotDetermined";
    case TrackingAuthorizationStatus::Restricted:
      return "Restricted";
    case TrackingAuthorizationStatus::Denied:
      return "Denied";
    case TrackingAuthorizationStatus::Authorized:
      return "Authorized";
    case TrackingAuthorizationStatus::NotApplicable:
      return "NotApplicable";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

bool TrackingAuthorization::Applicable() {
  return false;
}

TrackingAuthorizationStatus TrackingAuthorization::Status() {
  return TrackingAuthorizationStatus::NotApplicable;
}

}  // namespace engine
