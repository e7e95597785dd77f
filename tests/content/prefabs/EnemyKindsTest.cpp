#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content/prefabs/EnemyKinds.h"
#include "content/sound/ClipBank.h"

using game::ClipBank;
using game::EnemyData;
using game::EnemyKinds;

// GameManager looks a kill's record up by its id, so each record sits at its own id; every kind has its
// hit and death sounds, and only the shouter, whose yell repeats, keeps to a single yell.
TEST(EnemyKinds, EachRecordSitsAtItsIdWithItsVoice) {
  const auto& kinds = EnemyKinds::All();
  ASSERT_EQ(kinds.size(), static_cast<size_t>(EnemyData::kKindCount));
  const ClipBank& bank = ClipBank::Shared();
  ASSERT_GT(bank.EnemyYells().size(), 1u);
  for (int id = 0; id < EnemyData::kKindCount; ++id) {
    SCOPED_TRACE(id);
    const EnemyData& kind = *kinds[static_cast<size_t>(id)];
    EXPECT_EQ(kind.EnemyID, id);
    EXPECT_EQ(EnemyKinds::Get(id).get(), &kind);
    EXPECT_GT(kind.Point, 0);
    EXPECT_FALSE(kind.HitSFX.empty());
    EXPECT_FALSE(kind.DeadSFX.empty());
    EXPECT_EQ(kind.YellingSFX.size(), id == EnemyData::kShouter ? 1u : bank.EnemyYells().size());
  }
}

TEST(EnemyKinds, AnIdOutsideTheKindsIsNamed) {
  for (int id : {-1, EnemyData::kKindCount}) {
    try {
      EnemyKinds::Get(id);
      ADD_FAILURE() << "no error for kind " << id;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("no enemy kind " + std::to_string(id)), std::string::npos)
          << e.what();
    }
  }
}
