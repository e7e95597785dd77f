/*
 * Checks two choices made from settings: how many samples a window gets on a software GL renderer,
 * and how large the shadow map is for a given view. The window cases combine a setting with an
 * environment variable and open a real offscreen window, while the shadow map cases call a static
 * function with plain numbers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

struct SamplesCase {
  const char* name;
  const char* environment;  // KNOTSHOT_MSAA, or null for unset
  bool msaaOnSoftwareGl;
  int softwareSamples;  // what a software GL renderer gives
};

class WindowSamplesTest : public testing::TestWithParam<SamplesCase> {
 protected:
  // The driver has to be chosen before Window::Open, so that no display is needed.
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void TearDown() override { unsetenv("KNOTSHOT_MSAA"); }
};

// Multisampling costs a software rasterizer about a third of every frame: it is left out there unless a
// setting or the environment asks for it.
TEST_P(WindowSamplesTest, MultisamplingOnSoftwareGlOnlyWhenAskedFor) {
  const SamplesCase& c = GetParam();
  // A null case removes the variable, so a value inherited from the shell cannot change the
  // result.
  if (c.environment)
    setenv("KNOTSHOT_MSAA", c.environment, 1);
  else
    unsetenv("KNOTSHOT_MSAA");
  WindowSettings settings;
  settings.msaaOnSoftwareGl = c.msaaOnSoftwareGl;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(settings, error);
  ASSERT_TRUE(window) << error;
  // The table holds sample counts for software renderers only, so other machines skip the
  // comparison.
  if (!window->SoftwareRenderer()) GTEST_SKIP() << "the GL renderer here is " << window->Renderer();
  EXPECT_EQ(window->Samples(), c.softwareSamples) << window->Renderer();
}

// The last two cases show that the variable wins over the setting in both directions.
INSTANTIATE_TEST_SUITE_P(Settings, WindowSamplesTest,
                         testing::Values(SamplesCase{"Default", nullptr, false, 0},
                                         SamplesCase{"SettingAsks", nullptr, true, 4},
                                         SamplesCase{"EnvironmentAsks", "4", false, 4},
                                         SamplesCase{"EnvironmentRefuses", "0", true, 0}),
                         [](const testing::TestParamInfo<SamplesCase>& paramInfo) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits or underscores.
                           return paramInfo.param.name;
                         });

// For example, 1280 gives 1024 and 2400 gives 2048, while 400 is raised to the lower bound of 512
// and 3200 is held at 2048.
TEST(ShadowMapSize, FollowsTheViewsLongerSideInPowersOfTwoWithinBounds) {
  struct Case {
    int width, height, size;
  } cases[] = {{720, 1280, 1024}, {1280, 720, 1024}, {1080, 2400, 2048}, {1440, 3200, 2048},
               {300, 400, 512},   {0, 0, 512},       {2048, 10, 2048}};
  for (const Case& c : cases)
    EXPECT_EQ(RenderModule::ShadowMapSize(c.width, c.height), c.size) << c.width << "x" << c.height;
}

}  // namespace
