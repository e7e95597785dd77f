/*
 * Walks the player along routes of waypoints and checks speed, stops, turning, step sounds and the
 * win. SetEnemyTargets starts play, and the walk begins 0.3 s later. A floor that holds enemies
 * stops the player at its waypoint until it is released, while a route without such floors runs
 * through to the win at the second-last waypoint. Tests work out from the speed of 16 units per
 * second where the player must be, then look at positions, flags and volume between frames.
 */
#include "engine/physics/BoxCollider.h"
#include "tests/game/player/PlayerFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class PlayerMovementTest : public testsupport::PlayerFixture {
 protected:
  static Vec3 Position() { return Player().GetTransform().Position(); }
  static Vec3 Waypoint(int k) {
    return Walker().waypoints.at(static_cast<size_t>(k))->GetTransform().Position();
  }

  // Starts play and runs frames until the win or `seconds` pass; returns the frames walked per waypoint
  // stop: the longest run of frames in which the player did not move while on its way.
  struct Walk {
    // Stays -1 when time runs out without a win, so tests check that it is above 0 before using
    // it.
    double winTime = -1;
    int longestHalt = 0;
  };
  Walk PlayUntilWin(double seconds) {
    Walker().SetEnemyTargets();
    Walk walk;
    const double begin = engine.GetClock().realTime;
    int halt = 0;
    bool setOff = false;
    while (engine.GetClock().realTime - begin < seconds) {
      const Vec3 before = Position();
      Frames(1);
      if (Ui().FinishGame) {
        walk.winTime = engine.GetClock().realTime - begin;
        break;
      }
      // The small threshold keeps rounding noise from counting as a step. A frame is 1/60 s, so a
      // walking frame covers about 0.27 units.
      const bool moved = Vec3::Distance(before, Position()) > 1e-4f;
      setOff = setOff || moved;
      // Frames before the first step, such as the 0.3 s wait, count as no halt. After that, still
      // frames add up: moved, still, still, moved gives 0, 1, 2, 0 and a longest halt of 2.
      halt = moved || !setOff ? 0 : halt + 1;
      walk.longestHalt = std::max(walk.longestHalt, halt);
    }
    return walk;
  }
};

}  // namespace

TEST_F(PlayerMovementTest, StandsBeforePlayThenSetsOffAtSixteenUnitsPerSecond) {
  Open();
  EXPECT_EQ(Walker().len, 4);
  EXPECT_EQ(Walker().MoveSpeed, 16.0f);
  EXPECT_EQ(Game().MoveOnNext, std::vector<bool>(4, true));
  EXPECT_EQ(Game().playerMovement.Get(), &Walker());
  Seconds(1);
  EXPECT_EQ(Position(), start) << "no walking before play";

  Walker().SetEnemyTargets();
  EXPECT_EQ(Game().TotalEnemy, 0);
  Seconds(0.25);
  EXPECT_EQ(Position(), start) << "the player sets off 0.3 s after play starts";
  // Together with the 0.25 s above this makes 0.35 s, just past the wait.
  Seconds(0.1);
  ASSERT_GT(Position().z, start.z);
  const float z = Position().z;
  Frames(15);
  EXPECT_NEAR(Position().z - z, 4.0f, 1e-3f) << "a quarter of a second at 16 units per second";
  EXPECT_EQ(Position().x, 0.0f);
}

TEST_F(PlayerMovementTest, RouteWithoutEnemyFloorsIsWalkedWithoutAStopToTheWin) {
  Open();
  Walk walk = PlayUntilWin(5);
  ASSERT_GT(walk.winTime, 0) << "the level was not won";
  // 40 units from the start to waypoint 2 (len - 2) after the 0.3 s wait; one frame's pause per waypoint.
  EXPECT_NEAR(walk.winTime, 0.3 + 40.0 / 16, 0.1);
  EXPECT_LE(walk.longestHalt, 1);
  // `i` goes up on arrival: at waypoint 2 it reads 3.
  EXPECT_EQ(Walker().i, 3);
  EXPECT_LT(Vec3::Distance(Position(), Waypoint(2)), 0.3f);
  Seconds(1);
  EXPECT_LT(Vec3::Distance(Position(), Waypoint(2)), 0.3f) << "the last waypoint is only looked at";
}

TEST_F(PlayerMovementTest, TwoWaypointRouteIsWonOnReachingTheFirst) {
  route = {{0, 0, 0}, {0, 0, 10}};
  Open();
  Walk walk = PlayUntilWin(3);
  ASSERT_GT(walk.winTime, 0);
  // With two waypoints the second-last is waypoint 0, which lies 8 units from the start at z -8.
  EXPECT_NEAR(walk.winTime, 0.3 + 8.0 / 16, 0.1);
  EXPECT_LT(Vec3::Distance(Position(), Waypoint(0)), 0.3f);
}

TEST_F(PlayerMovementTest, FloorHoldingEnemiesStopsThePlayerUntilItIsReleased) {
  Open();
  Game().InitDic(1);
  Walker().SetEnemyTargets();
  // Waypoint 1 is 24 units away and reached after 0.3 + 1.5 = 1.8 s, so by now the player has long
  // been standing there.
  Seconds(4);
  EXPECT_LT(Vec3::Distance(Position(), Waypoint(1)), 0.3f);
  EXPECT_FALSE(Walker().move);
  EXPECT_EQ(Walker().i, 2);
  EXPECT_FALSE(Ui().FinishGame);

  Walker().CheckAutoRun(0);
  Frames(10);
  EXPECT_FALSE(Walker().move) << "only the floor the player stands at releases it";
  Game().MoveOnNext[1] = true;
  Walker().CheckAutoRun(1);
  // The 16 units to waypoint 2 take 1 s.
  Seconds(1.2);
  EXPECT_TRUE(Ui().FinishGame);
}

TEST_F(PlayerMovementTest, FloorClearedBeforeTheArrivalIsPassed) {
  Open();
  Game().InitDic(1);
  // Released before play starts, so the arrival finds nothing to wait for and costs at most the
  // one frame of a normal waypoint.
  Game().AutoRunThis(1);
  Walk walk = PlayUntilWin(5);
  ASSERT_GT(walk.winTime, 0);
  EXPECT_LE(walk.longestHalt, 1);
}

TEST_F(PlayerMovementTest, WalkingFacesTheWaypointAheadLevel) {
  route = {{0, 0, 0}, {12, 3, 12}, {12, 3, 30}, {12, 3, 40}};
  start = {0, 0, -24};
  Open();
  Walker().SetEnemyTargets();
  Seconds(1.6);
  ASSERT_TRUE(Walker().move);
  // After the wait, 1.3 s of walking cover about 20.8 of the 24 units to waypoint 0. The player is
  // still heading there while it already turns towards waypoint 1.
  ASSERT_EQ(Walker().i, 0);
  const Vec3 forward = Player().GetTransform().Forward();
  EXPECT_NEAR(forward.y, 0, 1e-4f) << "a level turn while walking";
  Vec3 wanted = Waypoint(1) - Position();
  // Waypoint 1 lies 3 units higher; the height is dropped because only the turn about the up axis
  // is compared.
  wanted.y = 0;
  EXPECT_LT(Vec3::Angle(forward, wanted), 6.0f) << "from 45 degrees off at the start";
}

TEST_F(PlayerMovementTest, LostGameStopsTheWalk) {
  Open();
  Walker().SetEnemyTargets();
  Seconds(0.6);
  Game().loseGame = true;
  const Vec3 at = Position();
  Seconds(1);
  EXPECT_EQ(Position(), at);
}

TEST_F(PlayerMovementTest, WalkingSoundIsHeardOnlyWhileWalkingOnGround) {
  // The ray starts at the player's feet: waypoints stand a little above the floor, not in its surface.
  route = {{0, 0.05f, 0}, {0, 0.05f, 70}, {0, 0.05f, 100}, {0, 0.05f, 110}};
  start = {0, 0.05f, -8};
  Open();
  engine::AudioSource& sound = *Player().GetComponent<engine::AudioSource>();
  EXPECT_TRUE(sound.Loop());
  Seconds(1.3);
  EXPECT_EQ(sound.Volume(), 0.0f) << "standing on ground";
  Walker().SetEnemyTargets();
  Seconds(1.5);
  ASSERT_TRUE(Walker().move);
  ASSERT_LT(Position().z, 40);
  EXPECT_EQ(sound.Volume(), 1.0f) << "walking on the floor";
  // The walk now totals 3.7 s, which brings the player to about z 51. The floor ends at 46 and the
  // next waypoint is at 70, so the silence comes from the missing ground and not from standing
  // still.
  Seconds(2.5);
  ASSERT_GT(Position().z, 50) << "past the floor's end";
  EXPECT_EQ(sound.Volume(), 0.0f);
}

TEST_F(PlayerMovementTest, ALossInTheMiddleOfAWalkSilencesTheSteps) {
  route = {{0, 0.05f, 0}, {0, 0.05f, 70}, {0, 0.05f, 100}, {0, 0.05f, 110}};
  start = {0, 0.05f, -8};
  Open();
  engine::AudioSource& sound = *Player().GetComponent<engine::AudioSource>();
  Seconds(1.3);
  Walker().SetEnemyTargets();
  Seconds(1.5);
  ASSERT_EQ(sound.Volume(), 1.0f) << "walking on the floor";
  // The player is at about z 11 with ground below, so only the loss can silence the steps.
  Game().LoseGame();
  Seconds(1);
  EXPECT_FALSE(Walker().move);
  EXPECT_EQ(sound.Volume(), 0.0f);
}

TEST_F(PlayerMovementTest, BoxTriggersOnTheWayAreRemoved) {
  GameObject* box = nullptr;
  GameObject* other = nullptr;
  extra = [&] {
    for (auto [name, tag, z] : {std::tuple{"Pickup", "Box", 6.0f}, std::tuple{"Marker", "Untagged", 10.0f}}) {
      GameObject* o = GameObject::Create(name);
      o->SetTag(tag);
      o->GetTransform().SetPosition({0, 1, z});
      // A trigger reports the contact without blocking the walk.
      o->AddComponent<engine::BoxCollider>()->SetTrigger(true);
      (o->Tag() == "Box" ? box : other) = o;
    }
  };
  Open();
  // Removal would leave the raw pointers dangling, while a handle tests false once its object is
  // gone. The handles are made after Open because `extra` fills the pointers during the scene
  // build.
  engine::Handle<GameObject> boxRef(box), otherRef(other);
  Walker().SetEnemyTargets();
  Seconds(2);
  ASSERT_GT(Position().z, 12);
  EXPECT_FALSE(boxRef);
  EXPECT_TRUE(otherRef);
}
