// Object pools: queue pools with bounds, stack pools with prewarming and parking, and the manager's cache of named
// effects, including a delayed collect that FreeAll voids.
#include "base/object_pool.h"

#include "base/base_fixture.h"
#include "base/object_pool_manager.h"

namespace base {
namespace {

using ::testing::ElementsAre;

using ObjectPoolTest = testing::BaseTest;

TEST_F(ObjectPoolTest, QueuePoolsHandOutTheLongestFreedAndRespectTheirBound) {
  // Members are numbered in the order they are made, so a returned number tells a new member from
  // a reused one. 0 is the default int and means that nothing was handed out.
  int made = 0;
  ObjectPool<int> pool([&] { return ++made; });
  // With false the pool does not create a member when none is free, and it records nothing as in
  // use.
  EXPECT_EQ(ObjectPoolExtension::GetObject(pool, false), 0);
  EXPECT_TRUE(pool.UsingSet().empty());
  pool.SetCapacity(2);
  EXPECT_EQ(ObjectPoolExtension::GetObject(pool, true), 1);
  EXPECT_EQ(ObjectPoolExtension::GetObject(pool, true), 2);
  EXPECT_EQ(ObjectPoolExtension::GetObject(pool, true), 0);  // full
  ObjectPoolExtension::FreeObject(pool, 1);
  // At the bound of 2 the freed 1 is handed out again. The factory is not called, so the next new
  // member is still 3.
  EXPECT_EQ(ObjectPoolExtension::GetObject(pool, true), 1);
  // Zero and negative capacities both lift the bound, so the two rounds make members 3 and 4.
  for (int unbounded : {0, -1}) {
    pool.SetCapacity(unbounded);
    EXPECT_NE(ObjectPoolExtension::GetObject(pool, true), 0);
  }
  std::vector<int> freed;
  ObjectPoolExtension::FreeAllObject<int>(pool, [&](int& m) { freed.push_back(m); });
  // The order follows the start of use. Member 1 was freed and taken again after 2, so it now
  // comes second, and the free queue keeps this order.
  EXPECT_THAT(freed, ElementsAre(2, 1, 3, 4));
  EXPECT_TRUE(pool.UsingSet().empty());
  EXPECT_THAT(pool.FreeQueue(), ElementsAre(2, 1, 3, 4));
}

struct Counter : IFactory<int> {
  int next = 0;
  int Create() override { return ++next; }
};
struct IntPool : PoolSO<int> {
  using PoolSO::PoolSO;
  Counter counter;
  // The accessor is const but Create advances the counter, hence the cast. The factory is a
  // member, so the pointer is valid as long as the pool.
  IFactory<int>* Factory() const override { return const_cast<Counter*>(&counter); }
  void SetFactory(IFactory<int>*) override {}
};

TEST_F(ObjectPoolTest, StackPoolsPrewarmOnceAndHandOutTheLastReturned) {
  IntPool pool("numbers");
  pool.Prewarm(3);
  // A second prewarm is refused with a message and adds nothing: the count stays at 3 and does not
  // grow to 8.
  pool.Prewarm(5);
  EXPECT_EQ(pool.AvailableCount(), 3u);
  EXPECT_TRUE(Logged("Pool numbers has already been prewarmed."));
  EXPECT_EQ(pool.Request(), 3);
  // The list is pushed in order, so 8 ends on top. It goes out before 7 and before the prewarmed 1
  // and 2.
  pool.Return(std::vector<int>{7, 8});
  EXPECT_EQ(pool.Request(), 8);
  pool.ClearPool();
  EXPECT_EQ(pool.AvailableCount(), 0u);
  // Neither call adds a member: zero asks for none, and the four are refused as a repeat.
  pool.Prewarm(0);
  pool.Prewarm(4);
  EXPECT_EQ(pool.AvailableCount(), 0u);

  ObjectPoolSO::ObjectPool<std::string> plain;
  plain.Prewarm(1);
  plain.Prewarm(1);
  EXPECT_TRUE(Logged("has already been prewarmed."));
}

struct Piece : engine::Component {};
struct PieceFactory : IFactory<Piece*> {
  // The component lives on the node created here, so it goes when that node is destroyed.
  Piece* Create() override { return &engine::Node::Create("piece").Add<Piece>(); }
};
struct PiecePool : ComponentPoolSO<Piece> {
  using ComponentPoolSO::ComponentPoolSO;
  PieceFactory factory;
  IFactory<Piece*>* Factory() const override { return const_cast<PieceFactory*>(&factory); }
  void SetFactory(IFactory<Piece*>*) override {}
};

TEST_F(ObjectPoolTest, ComponentPoolsParkMembersUnderTheirRoot) {
  PiecePool pool("pieces");
  // The pool was not prewarmed, so the request makes the member. It arrives active and under a
  // root node named after the pool.
  Piece* p = pool.Request();
  EXPECT_TRUE(p->GetNode().ActiveSelf());
  ASSERT_NE(p->GetNode().Parent(), nullptr);
  EXPECT_EQ(p->GetNode().Parent()->Name(), "pieces");
  engine::Node& elsewhere = engine::Node::Create("board");
  // Simulates a user who moves the piece to a parent of its own. Return has to deactivate it and
  // also bring it back under the root.
  p->GetNode().SetParent(&elsewhere);
  pool.Return(p);
  EXPECT_FALSE(p->GetNode().ActiveSelf());
  EXPECT_EQ(p->GetNode().Parent()->Name(), "pieces");
  EXPECT_EQ(pool.Request(), p);
  pool.Return(p);
  // A Ref turns false once its target is destroyed, so it can be tested after the clear, when the
  // raw pointer may no longer be followed.
  engine::Ref<Piece> parked(p);
  pool.ClearPool();
  EXPECT_FALSE(parked);  // gone with the root
  // The old root went with the clear, so this request must create a new root as well as a new
  // member.
  Piece* fresh = pool.Request();
  EXPECT_NE(fresh, p);
  EXPECT_TRUE(fresh->GetNode().Parent()->IsAlive());
}

class PoolManagerTest : public testing::BaseTest {
 protected:
  void SetUp() override {
    // The path needs a registered template before an object can be made from it. An empty builder
    // is enough, since the tests look at the node alone.
    engine::Assets::Instance().RegisterTemplate("ParticleEffect/Magic", [](engine::Node&) {});
    manager = &engine::Node::Create("pools").Add<ObjectPoolManager>();
    Frames(1);
  }
  // Uses one name and one path throughout, so all objects made here share a single cache entry.
  engine::Node* Make(engine::Vec2 at = {}) { return manager->newCreateObject("Magic", "ParticleEffect/Magic", at, 0); }
  ObjectPoolManager* manager = nullptr;
};

TEST_F(PoolManagerTest, NamedObjectsAreMadeCollectedAndReused) {
  EXPECT_EQ(ObjectPoolManager::Instance(), manager);
  engine::Node* a = Make();
  engine::Node* b = Make();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "Magic");
  EXPECT_EQ(manager->InUse("Magic").size(), 2u);
  manager->CollectObject(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), &manager->GetNode());
  manager->CollectObject(a);  // inactive: nothing
  // A second entry for the same node would let the cache hand it to two holders at once.
  EXPECT_EQ(manager->Idle("Magic").size(), 1u);
  engine::Node* again = Make({3, 4});
  EXPECT_EQ(again, a);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->RootPosition(), (engine::Vec2{3, 4}));
  // A path without a template gives null and a log line, so callers must be ready for null.
  EXPECT_EQ(manager->newCreateObject("Gone", "ParticleEffect/Gone", {}, 0), nullptr);
  EXPECT_TRUE(Logged("此路径对象加载失败！Res +ParticleEffect/Gone"));
}

TEST_F(PoolManagerTest, FreeAllMakesEveryObjectIdleWhereItIs) {
  engine::Node& tile = engine::Node::Create("tile");
  engine::Node* a = Make();
  // Moves the object away from the manager first. FreeAll marks it idle without touching its
  // parent, unlike CollectObject, so the next holder finds it still under the tile.
  a->SetParent(&tile);
  manager->FreeAll();
  EXPECT_TRUE(manager->InUse("Magic").empty());
  engine::Node* again = Make({1, 1});
  EXPECT_EQ(again, a);
  EXPECT_EQ(a->Parent(), &tile);
}

// A collect delayed past a FreeAll would park the object again while its next holder uses it.
TEST_F(PoolManagerTest, FreeAllVoidsDelayedCollects) {
  engine::Node* a = Make();
  manager->CollectObject(a, 1.1f);
  manager->FreeAll();
  engine::Node* taken = Make();
  EXPECT_EQ(taken, a);
  // Two seconds are well past the 1.1 second delay. The object stays active, so the old collect
  // did not hit its new holder.
  RunFor(2.f);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_TRUE(manager->Idle("Magic").empty());
  EXPECT_NE(Make(), a);
}

TEST_F(PoolManagerTest, ASecondManagerRemovesItself) {
  auto& second = engine::Node::Create("other").Add<ObjectPoolManager>();
  // No frame has passed since Add, so the duplicate is removed during its own creation and the
  // first manager remains the instance.
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(ObjectPoolManager::Instance(), manager);
}

}  // namespace
}  // namespace base
