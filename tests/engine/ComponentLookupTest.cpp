#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentKind.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A small family of components: two leaves under one base, and an interface that is no component, worn
// first by one class (so that its part sits before the Component part) and second by another.
class Shape : public Component {};
class Round final : public Shape {};
class Square : public Shape {};
class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual std::string Mark() const = 0;
};
class Marked final : public Tagged, public Component {
 public:
  std::string Mark() const override { return "marked"; }
  double padding[3] = {};
};
class MarkedSquare final : public Square, public Tagged {
 public:
  std::string Mark() const override { return "marked square"; }
};
class Unused : public Component {};

// What a dynamic_cast over the object's components finds, in order.
template <class T>
std::vector<T*> CastEach(const GameObject& o) {
  std::vector<T*> out;
  for (const auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

class ComponentLookup : public testsupport::EngineFixture {
 protected:
  template <class T>
  void ExpectLookupsCast(const GameObject& o) {
    const std::vector<T*> expected = CastEach<T>(o);
    EXPECT_EQ(o.GetComponents<T>(), expected);
    EXPECT_EQ(o.GetComponent<T>(), expected.empty() ? nullptr : expected.front());
  }
  void ExpectAllLookupsCast(const GameObject& o) {
    ExpectLookupsCast<Component>(o);
    ExpectLookupsCast<Shape>(o);
    ExpectLookupsCast<Round>(o);
    ExpectLookupsCast<Square>(o);
    ExpectLookupsCast<Tagged>(o);
    ExpectLookupsCast<const Tagged>(o);
    ExpectLookupsCast<Marked>(o);
    ExpectLookupsCast<MarkedSquare>(o);
    ExpectLookupsCast<Unused>(o);
  }
};

}  // namespace

TEST_F(ComponentLookup, FindsWhatACastOverEachComponentFinds) {
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  LoadScene([&](Scene&) {
    first = GameObject::Create("First");
    first->AddComponent<Round>();
    first->AddComponent<Marked>();
    first->AddComponent<Square>();
    first->AddComponent<MarkedSquare>();
    second = GameObject::Create("Second");
    second->AddComponent<MarkedSquare>();
    second->AddComponent<Square>();
    second->AddComponent<Marked>();
  });
  // Twice each: the first lookups learn the answers, the later ones read them, for other objects too.
  for (int pass = 0; pass < 2; ++pass) {
    ExpectAllLookupsCast(*first);
    ExpectAllLookupsCast(*second);
  }
  // The base finds the first component deriving from it, the interface each wearer's own part.
  EXPECT_EQ(first->GetComponent<Shape>(), first->Components()[0].get());
  std::vector<std::string> marks;
  for (const GameObject* o : {first, second})
    for (const Tagged* t : o->GetComponents<Tagged>()) marks.push_back(t->Mark());
  EXPECT_EQ(marks, (std::vector<std::string>{"marked", "marked square", "marked square", "marked"}));
}

TEST_F(ComponentLookup, ParentsAndChildrenAreSearchedThroughTheSameCast) {
  GameObject* root = nullptr;
  Marked* deep = nullptr;
  LoadScene([&](Scene&) {
    root = GameObject::Create("Root");
    root->AddComponent<Round>();
    GameObject* child = GameObject::Create("Child", &root->GetTransform());
    child->AddComponent<Square>();
    GameObject* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
    deep = grandchild->AddComponent<Marked>();
  });
  EXPECT_EQ(root->GetComponentInChildren<Tagged>(), static_cast<Tagged*>(deep));
  EXPECT_EQ(deep->GetGameObject().GetComponentInParent<Square>(),
            root->GetTransform().GetChild(0)->GetGameObject().Components()[0].get());
  EXPECT_EQ(root->GetComponentsInChildren<Shape>().size(), 2u);
}

TEST(ComponentKindTest, NumbersEachTypeOnceAndCastsUnnumberedOnesAsBefore) {
  EXPECT_EQ(ComponentKind::Of(typeid(Round)), ComponentKind::Of(typeid(Round)));
  EXPECT_NE(ComponentKind::Of(typeid(Round)), ComponentKind::Of(typeid(Square)));
  MarkedSquare component;
  EXPECT_EQ(ComponentKind::Cast<Tagged>(&component, ComponentKind::kUnnumbered),
            static_cast<Tagged*>(&component));
  EXPECT_EQ(ComponentKind::Cast<Round>(&component, ComponentKind::kUnnumbered), nullptr);
}
