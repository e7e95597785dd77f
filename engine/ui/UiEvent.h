#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {

// A list of listeners added at run time (a button's click, a slider's value change).
template <class... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> listener) {
    auto next = listeners_ ? std::make_shared<Listeners>(*listeners_) : std::make_shared<Listeners>();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
  }
  void RemoveAllListeners() { listeners_.reset(); }
  int ListenerCount() const { return listeners_ ? static_cast<int>(listeners_->size()) : 0; }
  // Listeners added or removed by a listener take effect from the next call: a change makes a new list,
  // and a call goes on with the list it started with (without copying it, so that a click in play takes
  // no heap memory).
  void Invoke(Args... args) const {
    const std::shared_ptr<const Listeners> current = listeners_;
    if (current)
      for (auto& listener : *current) listener(args...);
  }

 private:
  using Listeners = std::vector<std::function<void(Args...)>>;
  std::shared_ptr<const Listeners> listeners_;
};

}  // namespace engine::ui
