#pragma once

#include <functional>
#include <vector>

namespace engine::ui {

// A list of listeners added at run time (a button's click, a slider's value change).
template <class... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }
  // Listeners added or removed by a listener take effect from the next call.
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& listener : copy) listener(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace engine::ui
