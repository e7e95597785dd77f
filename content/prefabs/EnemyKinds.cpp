#include "content/prefabs/EnemyKinds.h"

#include <stdexcept>
#include <string>

#include "content/sound/ClipBank.h"

namespace game {

namespace {

struct Points {
  const char* name;
  int point, head, body, hands, foot;
};

// A kill of an ordinary enemy fills a fifth of the power meter (20 points); the heavy takes two hits on
// each region, the boss a volley. The shouter has one yell clip, which it repeats.
constexpr Points kPoints[EnemyData::kKindCount] = {
    {"Thug", 4, 1, 2, 1, 2},    {"Heavy", 6, 2, 4, 2, 3}, {"Skeleton", 5, 1, 2, 1, 1},
    {"Shouter", 4, 1, 3, 1, 2}, {"Boss", 10, 3, 6, 2, 3},
};

std::vector<std::shared_ptr<const EnemyData>> Build() {
  const ClipBank& bank = ClipBank::Shared();
  std::vector<std::shared_ptr<const EnemyData>> kinds;
  for (int id = 0; id < EnemyData::kKindCount; ++id) {
    const Points& p = kPoints[id];
    auto data = std::make_shared<EnemyData>();
    data->Name = p.name;
    data->EnemyID = id;
    data->Point = p.point;
    data->HeadHP = p.head;
    data->BodyHP = p.body;
    data->HandsHP = p.hands;
    data->FootHP = p.foot;
    data->HitSFX = bank.EnemyHits();
    // The root hit is a yelp: the hit sounds again, raised in pitch by the enemy.
    data->HitChizSFX = bank.EnemyHits();
    data->DeadSFX = bank.EnemyDeaths();
    const auto& yells = bank.EnemyYells();
    if (id == EnemyData::kShouter && !yells.empty())
      data->YellingSFX = {yells.front()};
    else
      data->YellingSFX = yells;
    data->FallingSFX = bank.FallingScreams();
    kinds.push_back(std::move(data));
  }
  return kinds;
}

}  // namespace

const std::vector<std::shared_ptr<const EnemyData>>& EnemyKinds::All() {
  static const std::vector<std::shared_ptr<const EnemyData>> kinds = Build();
  return kinds;
}

std::shared_ptr<const EnemyData> EnemyKinds::Get(int id) {
  if (id < 0 || id >= EnemyData::kKindCount)
    throw std::out_of_range("EnemyKinds::Get: no enemy kind " + std::to_string(id) + " (kinds are 0..4)");
  return All()[static_cast<size_t>(id)];
}

}  // namespace game
