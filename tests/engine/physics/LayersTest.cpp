/*
 * Checks the layer name table, the masks built from names, and the matrix of ignored pairs,
 * including the input they refuse. The tables are static and shared by the whole process, so the
 * fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/Layers.h"

using engine::Layers;

namespace {

class LayersTest : public ::testing::Test {
 protected:
  void TearDown() override { Layers::Reset(); }
};

TEST_F(LayersTest, NamesMasksAndTheMatrix) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Water"), 4);
  EXPECT_EQ(Layers::NameToLayer("Ground"), -1);
  Layers::SetLayerName(8, "Ground");
  EXPECT_EQ(Layers::NameToLayer("Ground"), 8);
  EXPECT_EQ(Layers::LayerToName(8), "Ground");
  // An unknown name adds no bit: 256 for layer 8 plus 16 for layer 4.
  EXPECT_EQ(Layers::GetMask({"Ground", "Water", "Nope"}), (1 << 8) | (1 << 4));
  EXPECT_FALSE(Layers::InMask(2, Layers::kDefaultRaycastLayers));

  EXPECT_TRUE(Layers::Collide(8, 4));
  Layers::IgnoreLayerCollision(8, 4);
  // Asked with the layers swapped, because the matrix must be symmetric.
  EXPECT_FALSE(Layers::Collide(4, 8));
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(8, 4));
  Layers::IgnoreLayerCollision(4, 8, false);
  EXPECT_TRUE(Layers::Collide(8, 4));
}

TEST_F(LayersTest, BadNamesAndIndicesAreRefused) {
  EXPECT_THROW(Layers::SetLayerName(32, "X"), std::invalid_argument);
  // Layer 4 is in range but already has a built-in name, which can't be replaced.
  EXPECT_THROW(Layers::SetLayerName(4, "X"), std::invalid_argument);
  Layers::SetLayerName(9, "Enemy");
  try {
    Layers::SetLayerName(10, "Enemy");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "SetLayerName: \"Enemy\" already names layer 9");
  }
  EXPECT_THROW(Layers::IgnoreLayerCollision(-1, 0), std::invalid_argument);
}

}  // namespace
