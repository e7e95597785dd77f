/*
 * Checks level props from the JSON of a level file to their behaviour in play. Level wraps a props
 * array in a small valid level, LevelFile::Parse turns that into data or throws a LevelFileError,
 * and LevelProps::BuildAll creates the objects, which the tests then find by name or by their
 * place under Props. In play the props are shot with a rope projectile or left to run, and judged
 * by their positions, their state and the effects in use. Objects that a blast destroys are
 * followed through handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/prefabs/LevelProps.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/player/AutoPhysics.h"
#include "game/player/Invisible.h"
#include "game/player/Pandoll.h"
#include "game/player/RotateThis.h"
#include "game/player/Rotator.h"
#include "game/player/StaticRotate.h"
#include "tests/game/player/RopeFixture.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
using game::LevelFile;
using game::LevelProp;

namespace {

// The text must be a complete JSON array; it is put in as it stands, so an error in its first
// entry is reported under props[0].
std::string Level(const std::string& props) {
  return R"({"format": 1, "level": 2, "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
             "environment": {"platforms": [{"position": [0, -0.5, 0], "size": [20, 1, 40]}]},
             "route": [[0, 0, 0], [0, 0, 10]], "props": )" +
         props + "}";
}

TEST(LevelPropsFileTest, ReadsEveryKindOfPropWithItsDefaults) {
  const game::LevelData level = LevelFile::Parse(Level(R"([
      {"kind": "barrel", "position": [1, 0, 5]},
      {"kind": "proBarrel", "position": [2, 0, 5], "rotation": [0, 90, 0]},
      {"kind": "box", "position": [0, 0, 3], "size": [1, 2, 1]},
      {"kind": "weight", "position": [0, 4, 8]}, {"kind": "ball", "position": [0, 1, 9]},
      {"kind": "pole", "position": [3, 0, 6]}, {"kind": "spinner", "position": [0, 1, 2], "speed": 90},
      {"kind": "soundZone", "position": [0, 1, 4], "size": [4, 2, 1]},
      {"kind": "spinner", "position": [0, 5, 2], "speed": -40}, {"kind": "swayer", "position": [0, 5, 6]}])"),
                                                 "level_02.json");
  ASSERT_EQ(level.props.size(), 10u);
  EXPECT_EQ(level.props[0].kind, LevelProp::Kind::Barrel);
  EXPECT_EQ(level.props[1].kind, LevelProp::Kind::ProBarrel);
  EXPECT_EQ(level.props[1].rotation, Vec3(0, 90, 0));
  // The first barrel gives no size and gets one unit a side; the swayer at index 9 likewise gives
  // no speed and gets 30.
  EXPECT_EQ(level.props[0].size, Vec3::One());
  EXPECT_EQ(level.props[2].size, Vec3(1, 2, 1));
  EXPECT_EQ(level.props[6].kind, LevelProp::Kind::Spinner);
  EXPECT_FLOAT_EQ(level.props[6].speed, 90);
  EXPECT_EQ(level.props[7].kind, LevelProp::Kind::SoundZone);
  EXPECT_FLOAT_EQ(level.props[8].speed, -40) << "a spinner may turn the other way round";
  EXPECT_EQ(level.props[9].kind, LevelProp::Kind::Swayer);
  EXPECT_FLOAT_EQ(level.props[9].speed, 30);
  EXPECT_TRUE(LevelFile::Parse(Level("[]"), "level_02.json").props.empty());
}

TEST(LevelPropsFileTest, ABadPropIsRefusedNamingTheFieldAndTheReason) {
  struct Case {
    const char* props;
    const char* message;
  };
  // Each entry has a single fault. The speed limits depend on the kind: a spinner may go down to
  // -255, so -300 is refused, while a swayer starts from 0, so -5 is already too low.
  for (const Case c : {
           Case{R"([{"kind": "crate", "position": [0, 0, 0]}])", "props[0].kind: expected one of barrel"},
           Case{R"([{"kind": "box"}])", "props[0].position: missing"},
           Case{R"([{"kind": "ball", "position": [0, 0, 0], "speed": 3}])",
                "props[0].speed: only a spinner or a swayer"},
           Case{R"([{"kind": "spinner", "position": [0, 0, 0], "speed": -300}])",
                "props[0].speed: must be from -255"},
           Case{R"([{"kind": "swayer", "position": [0, 0, 0], "speed": -5}])",
                "props[0].speed: must be from 0"},
           Case{R"([{"kind": "box", "position": [0, 0, 0], "colour": "#ffffff"}])",
                "props[0].colour: unknown field"},
       }) {
    SCOPED_TRACE(c.props);
    try {
      LevelFile::Parse(Level(c.props), "level_02.json");
      // Reached when Parse returned, which means a faulty prop got through; an exception of
      // another type is not caught here and fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const game::LevelFileError& e) {
      // Looks for a part of the text: the file name, the field and the first words of the reason
      // must stand together, and what follows them is free to vary.
      EXPECT_NE(std::string(e.what()).find(std::string("level_02.json: ") + c.message), std::string::npos)
          << e.what();
    }
  }
}

class LevelPropsTest : public ropetest::RopeFixture {};

TEST_F(LevelPropsTest, AShotBarrelSetsOffItsNeighbourAndBreaksThePoleBesideIt) {
  Floor();
  const game::LevelData level = LevelFile::Parse(Level(R"([
      {"kind": "barrel", "position": [0, 0.55, 5]}, {"kind": "proBarrel", "position": [6, 0.55, 5]},
      {"kind": "pole", "position": [-3, 0, 5]}, {"kind": "spinner", "position": [20, 1, 0], "speed": 45}])"),
                                                 "level_02.json");
  game::LevelProps::BuildAll(level);
  // Both barrels are gone a frame after the shot, so handles taken now can tell it. They stand 6
  // units apart, and the pole 3 units from the first.
  Handle<GameObject> barrel = GameObject::Find("Barrel"), pro = GameObject::Find("ProBarrel");
  auto* pole = GameObject::Find("Pole")->GetComponent<game::AutoPhysics>();
  EXPECT_EQ(GameObject::Find("Spinner")->GetComponent<game::StaticRotate>()->speed, 45);
  Frames(1);
  ASSERT_EQ(pole->rigidbodies.size(), 4u);
  EXPECT_TRUE(pole->rigidbodies[0]->IsKinematic());
  GameObject* projectile = Fire({0, 0.55f, 3}, Vec3::Forward());
  ASSERT_TRUE(UntilContact(*projectile));
  Frames(1);
  EXPECT_FALSE(barrel);
  EXPECT_FALSE(pro) << "within 25 units";
  // One effect of either kind shows that the neighbour went off with its own stronger blast and
  // that neither barrel fired twice.
  EXPECT_EQ(InUse(game::ObjectPooler::kBarrelExplosion), 1);
  EXPECT_EQ(InUse(game::ObjectPooler::kStrongBarrelExplosion), 1);
  for (const char* debris : {"BarrelDebris", "ProBarrelDebris"}) {
    const GameObject* blast = GameObject::Find(debris);
    ASSERT_NE(blast, nullptr) << debris;
    const auto* sound =
        blast->GetTransform().Find("Blast")->GetGameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsPlaying()) << debris << " sounds its blast";
  }
  EXPECT_FALSE(pole->rigidbodies[0]->IsKinematic()) << "the blast shattered the pole";
}

TEST_F(LevelPropsTest, AShotKeyReleasesItsWeight) {
  game::LevelProps::BuildAll(
      LevelFile::Parse(Level(R"([{"kind": "weight", "position": [0, 4, 5]}])"), "level_02.json"));
  auto* pandoll = GameObject::Find("Pandoll")->GetComponent<game::Pandoll>();
  Frames(1);
  GameObject* projectile = Fire({0, 4, 3}, Vec3::Forward());
  ASSERT_TRUE(UntilContact(*projectile));
  // Read straight after contact, without another frame: the touch itself clears isActive, frees
  // the body and puts the projectile away.
  EXPECT_FALSE(pandoll->isActive);
  EXPECT_FALSE(pandoll->rb->IsKinematic());
  EXPECT_FALSE(projectile->ActiveSelf());
}

}  // namespace

namespace {

class ShippedPropsTest : public ropetest::RopeFixture {
 protected:
  // Replaces the fixture's own set-up, so that one is called by hand, and first; the floor is then
  // added to the scene it leaves.
  void SetUp() override {
    RopeFixture::SetUp();
    Floor({0, 0, 0}, {40, 1, 40});
  }
  void Build(const std::string& props) {
    game::LevelProps::BuildAll(LevelFile::Parse(Level(props), "level_02.json"));
  }
  static Vec3 At(const char* name) { return GameObject::Find(name)->GetTransform().Position(); }
};

TEST_F(ShippedPropsTest, EveryPropSitsUnderTheLevelsPropsObject) {
  Build(R"([{"kind": "barrel", "position": [0, 0.55, 5]}, {"kind": "box", "position": [2, 0.5, 5]},
            {"kind": "ball", "position": [-2, 0.6, 5]}, {"kind": "weight", "position": [4, 4, 5]}])");
  const GameObject* root = GameObject::Find("Props");
  ASSERT_NE(root, nullptr);
  // One prop can make several objects: a barrel also brings its debris, and a weight is built
  // under the name Pandoll.
  for (const char* name : {"Barrel", "BarrelDebris", "Box", "Ball", "Pandoll"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(root->GetTransform().Find(name), nullptr);
  }
  EXPECT_NE(GameObject::Find("Barrel")->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(GameObject::Find("Ball")->Tag(), "Box");
}

TEST_F(ShippedPropsTest, ASpecialPowerBlastSetsOffABarrel) {
  Build(R"([{"kind": "barrel", "position": [3, 0.55, 6]}])");
  Handle<GameObject> barrel = GameObject::Find("Barrel");
  Frames(30);
  game->SpecialPower = true;
  // Aimed 45 degrees down at x 0 while the barrel stands at x 3, so the shot meets the floor and
  // the barrel has to be set off by the blast.
  GameObject* projectile = Fire({0, 1, 3}, Vec3(0, -1, 1).Normalized());
  ASSERT_TRUE(UntilContact(*projectile));
  Frames(1);
  EXPECT_FALSE(barrel) << "the blast reached the barrel 3 units away";
  EXPECT_EQ(InUse(game::ObjectPooler::kBarrelExplosion), 1);
}

TEST_F(ShippedPropsTest, ABarrelBlastThrowsTheBoxAndTheBallBesideIt) {
  Build(R"([{"kind": "barrel", "position": [0, 0.55, 6]}, {"kind": "box", "position": [2.5, 0.5, 6]},
            {"kind": "ball", "position": [-2.5, 0.6, 6]}])");
  Frames(30);
  // Measured after half a second of settling, so the distances below count what the blast did and
  // not a drop onto the floor.
  const Vec3 box = At("Box"), ball = At("Ball");
  GameObject* projectile = Fire({0, 0.55f, 3}, Vec3::Forward());
  ASSERT_TRUE(UntilContact(*projectile));
  Frames(30);
  EXPECT_GT(Vec3::Distance(At("Box"), box), 1.0f);
  EXPECT_GT(Vec3::Distance(At("Ball"), ball), 1.0f);
}

TEST_F(ShippedPropsTest, ARopePushesTheBallAndTheBallKillsTheEnemyItRollsInto) {
  Build(R"([{"kind": "ball", "position": [0, 0.6, 3]}])");
  game::Enemy* enemy = SpawnEnemy({0, 0, 6});
  Frames(30);
  const Vec3 ball = At("Ball");
  GameObject* projectile = Fire({0, 0.6f, 1}, Vec3::Forward());
  ASSERT_TRUE(UntilContact(*projectile));
  bool killed = false;
  Run(4, [&] { killed |= enemy->dead; });
  EXPECT_GT(At("Ball").z, ball.z + 0.5f) << "pushed along the shot";
  EXPECT_TRUE(killed);
}

TEST_F(ShippedPropsTest, TheDebrisShrinksAwayBeforeTheBlastClearsIt) {
  Build(R"([{"kind": "barrel", "position": [0, 0.55, 6]}])");
  Frames(30);
  GameObject* projectile = Fire({0, 0.55f, 3}, Vec3::Forward());
  ASSERT_TRUE(UntilContact(*projectile));
  Frames(1);
  Handle<GameObject> debris = GameObject::Find("BarrelDebris");
  ASSERT_TRUE(debris && debris->ActiveSelf());
  // Belongs to the debris, so it must not be read once the debris is gone; after the last wait
  // just the handle is checked.
  const engine::Transform& piece = *debris->GetTransform().GetChild(0);
  Run(game::Invisible::kDelay - 0.1f);
  EXPECT_EQ(piece.LocalScale(), Vec3::One()) << "thrown whole";
  Run(game::Invisible::kShrinkTime + 0.2f);
  EXPECT_EQ(piece.LocalScale(), Vec3::Zero()) << "shrunk away";
  ASSERT_TRUE(debris) << "the blast clears it only later";
  // The three waits add up to 5.6 s (-0.1, +0.2 and 5.5, with the delay and the shrink time
  // cancelling out), just past the 5.5 s at which the debris is destroyed.
  Run(5.5f - game::Invisible::kDelay - game::Invisible::kShrinkTime);
  EXPECT_FALSE(debris);
}

TEST_F(ShippedPropsTest, SpinnersTurnEitherWayAndASwayerSwingsAsFarEitherSideOfItsPlace) {
  Build(R"([{"kind": "spinner", "position": [-6, 5, 5], "speed": 45},
            {"kind": "spinner", "position": [0, 5, 5], "speed": -45},
            {"kind": "swayer", "position": [6, 5, 5], "rotation": [0, 30, 0], "speed": 40}])");
  const GameObject* props = GameObject::Find("Props");
  const engine::Transform& forwards = *props->GetTransform().GetChild(0);
  const engine::Transform& backwards = *props->GetTransform().GetChild(1);
  const engine::Transform& swayer = *props->GetTransform().GetChild(2);
  // A spinner with a negative speed is run by RotateThis, whereas the one with a positive speed in
  // the test above has a StaticRotate.
  ASSERT_NE(backwards.GetGameObject().GetComponent<game::RotateThis>(), nullptr);
  ASSERT_NE(swayer.GetGameObject().GetComponent<game::Rotator>(), nullptr);
  Frames(60);
  EXPECT_NEAR(engine::Quat::Angle(forwards.Rotation(), engine::Quat::Euler(0, 45, 0)), 0, 1);
  EXPECT_NEAR(engine::Quat::Angle(backwards.Rotation(), engine::Quat::Euler(0, -45, 0)), 0, 1);
  // Turning at 40°/s at its place and slowing to a stop at either end of a 4 s swing: 40 × 4 / 2π either
  // side.
  const float reach = 40 * game::LevelProps::kSwayPeriod / (2 * engine::kPi);
  // With a period of 4 s the reach is about 25.5 degrees, so the swayer's heading runs between 4.5
  // and 55.5 around its own 30.
  float most = 0, least = 0;
  // The second already run plus these seven make two whole swings of 4 s, which pass both ends and
  // bring the swayer back to its place for the last check.
  Run(2 * game::LevelProps::kSwayPeriod - 1, [&] {
    // A signed difference from the placed heading of 30, so 55 counts as 25 and 5 as -25.
    const float turn = engine::Mathf::DeltaAngle(30, swayer.EulerAngles().y);
    most = std::max(most, turn);
    least = std::min(least, turn);
  });
  EXPECT_NEAR(most, reach, 1);
  EXPECT_NEAR(least, -reach, 1);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(30, swayer.EulerAngles().y), 0, 1) << "back at its place";
}

TEST_F(ShippedPropsTest, AShotWeightSwingsFromItsKeyAndItsMarkerStopsRunning) {
  Build(R"([{"kind": "weight", "position": [0, 4, 5]}])");
  auto* pandoll = GameObject::Find("Pandoll")->GetComponent<game::Pandoll>();
  const GameObject* line = pandoll->lineQuad.Get();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(pandoll->material, nullptr);
  EXPECT_NE(pandoll->material->MainTexture(), nullptr);
  Frames(1);
  const engine::Vec2 before = pandoll->material->MainTextureOffset();
  Frames(10);
  EXPECT_NE(pandoll->material->MainTextureOffset(), before) << "the stripes run";
  const Vec3 key = At("Key");
  GameObject* projectile = Fire({0, 4, 3}, Vec3::Forward());
  ASSERT_TRUE(UntilContact(*projectile));
  // Switched off and not destroyed, so the plain pointer taken before the shot can still be read.
  EXPECT_FALSE(line->ActiveSelf());
  float farthest = 0, lowest = 10;
  Run(1.5, [&] {
    const Vec3 weight = pandoll->rb->Position();
    farthest = std::max(farthest, std::abs(weight.z - key.z));
    lowest = std::min(lowest, weight.y);
    // Checked at each step: a steady distance from the key means the weight swings on its tether,
    // where a loose body would fall away.
    EXPECT_NEAR(Vec3::Distance(weight, key), game::LevelProps::kWeightDrop, 0.1f) << "held by its key";
  });
  EXPECT_GT(farthest, 0.7f) << "it swings";
  EXPECT_GT(lowest, key.y - game::LevelProps::kWeightDrop - 0.1f) << "it does not drop";
}

}  // namespace
