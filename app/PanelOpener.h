#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace app {

// One step towards a panel: tried at the end of every frame until it reports that it is done.
using OpeningStep = std::function<bool()>;

// A menu panel that --open PANEL reaches by itself, for screenshots and tests.
struct OpenablePanel {
  std::string_view name;  // what follows --open
  std::string_view what;  // for --help
  std::vector<OpeningStep> steps;
};

// Every panel --open knows, in the order --help lists them.
const std::vector<OpenablePanel>& OpenablePanels();
const OpenablePanel* FindOpenablePanel(std::string_view name);
// "shop, ropes, upgrade, ..." for messages and --help.
std::string OpenablePanelNames();

// Opens one panel once the start screen is up: takes its steps in turn, one a frame at most, each as
// soon as it can be taken (a button is pressed when it shows and takes input), as a player would.
class PanelOpener : public engine::EngineModule {
 public:
  explicit PanelOpener(const OpenablePanel& panel) : panel_(panel) {}

  void EndFrame() override;
  bool Done() const { return next_ >= panel_.steps.size(); }

 private:
  const OpenablePanel& panel_;
  size_t next_ = 0;
};

}  // namespace app
