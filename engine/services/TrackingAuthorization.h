#pragma once

namespace engine {

// The answers of the phone's tracking-authorization prompt, and NotApplicable where no prompt exists.
enum class TrackingAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized, NotApplicable };

const char* ToString(TrackingAuthorizationStatus status);

// The tracking-authorization prompt exists on phones only; on the desktop it is never asked.
class TrackingAuthorization {
 public:
  // Whether this platform has the prompt (false on the desktop).
  static bool Applicable();
  // The answer; NotApplicable on the desktop, where nothing is asked.
  static TrackingAuthorizationStatus Status();
};

}  // namespace engine
