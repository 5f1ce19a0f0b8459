#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/BulkBroadphase.h"

namespace dash {
namespace {

// Boxes as a track lays them: in a row, each overlapping the next, with a wide one under many of them
// and every seventh in another group, so that the pair cache's filter turns some pairs away.
struct Box {
    btVector3 low;
    btVector3 high;
    int group;
    int mask;
};

std::vector<Box> track(int count) {
    std::vector<Box> boxes;
    boxes.push_back({{-1.f, -1.f, -1.f}, {1.f, 0.f, static_cast<float>(count) / 2.f}, 1, -1});
    for (int i = 1; i < count; ++i) {
        const float z = static_cast<float>(i) * 0.8f;
        const float x = static_cast<float>(i % 5) - 2.f;
        boxes.push_back(
            {{x - 0.5f, -0.5f, z - 0.5f}, {x + 0.5f, 0.5f, z + 0.5f}, i % 7 ? 1 : 2, i % 7 ? -1 : 2});
    }
    return boxes;
}

using Pairs = std::vector<std::pair<int, int>>;

struct Broadphase {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    std::unique_ptr<btDbvtBroadphase> tree;
    std::vector<btBroadphaseProxy*> proxies;

    explicit Broadphase(std::unique_ptr<btDbvtBroadphase> made) : tree(std::move(made)) {}
    ~Broadphase() {
        for (btBroadphaseProxy* proxy : proxies)
            if (proxy) tree->destroyProxy(proxy, &dispatcher);
    }
    void add(const std::vector<Box>& boxes) {
        for (const Box& box : boxes)
            proxies.push_back(tree->createProxy(box.low, box.high, BOX_SHAPE_PROXYTYPE, nullptr, box.group,
                                                box.mask, &dispatcher));
    }
    // The cache's pairs in its order, by the proxies' ids.
    Pairs pairs() {
        btBroadphasePairArray& all = tree->getOverlappingPairCache()->getOverlappingPairArray();
        Pairs found;
        for (int i = 0; i < all.size(); ++i)
            found.emplace_back(all[i].m_pProxy0->getUid(), all[i].m_pProxy1->getUid());
        return found;
    }
};

Broadphase bullets() {
    return Broadphase(std::make_unique<btDbvtBroadphase>());
}

Broadphase ours() {
    return Broadphase(std::make_unique<BulkBroadphase>());
}

// The ids of every box a query over the whole track meets.
std::vector<int> touching(btBroadphaseInterface& tree) {
    struct Seen : btBroadphaseAabbCallback {
        std::vector<int> ids;
        bool process(const btBroadphaseProxy* proxy) override {
            ids.push_back(proxy->getUid());
            return true;
        }
    } seen;
    tree.aabbTest(btVector3(-1e4f, -1e4f, -1e4f), btVector3(1e4f, 1e4f, 1e4f), seen);
    std::sort(seen.ids.begin(), seen.ids.end());
    return seen.ids;
}

Pairs sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(BulkBroadphase, AFewAdditionsInARowMakeBulletsPairsInBulletsOrder) {
    for (const int count : {2, 40, BulkBroadphase::kOneByOne}) {
        Broadphase bullet = bullets();
        Broadphase bulk = ours();
        bullet.add(track(count));
        bulk.add(track(count));
        EXPECT_EQ(static_cast<BulkBroadphase&>(*bulk.tree).waiting(), 0u) << count;
        EXPECT_EQ(bulk.pairs(), bullet.pairs()) << count;
        EXPECT_FALSE(bullet.pairs().empty()) << count;
    }
}

TEST(BulkBroadphase, AManyBoxLoadMakesTheSamePairsAndAnswersEveryQuery) {
    for (const int count : {BulkBroadphase::kOneByOne + 1, 3000}) {
        Broadphase bullet = bullets();
        Broadphase bulk = ours();
        const std::vector<Box> boxes = track(count);
        bullet.add(boxes);
        bulk.add(boxes);
        auto& tree = static_cast<BulkBroadphase&>(*bulk.tree);
        EXPECT_GT(tree.waiting(), 0u) << count;

        // Any use puts the waiting boxes in: here a query of the bounds of everything.
        btVector3 low, high, bulletLow, bulletHigh;
        tree.getBroadphaseAabb(low, high);
        bullet.tree->getBroadphaseAabb(bulletLow, bulletHigh);
        EXPECT_EQ(tree.waiting(), 0u) << count;
        EXPECT_EQ(low, bulletLow) << count;
        EXPECT_EQ(high, bulletHigh) << count;
        EXPECT_EQ(sorted(bulk.pairs()), sorted(bullet.pairs())) << count;

        // Both step alike from there: boxes leave, one moves, the pairs follow.
        for (std::size_t i = 3; i < bulk.proxies.size(); i += 11) {
            bulk.tree->destroyProxy(bulk.proxies[i], &bulk.dispatcher);
            bullet.tree->destroyProxy(bullet.proxies[i], &bullet.dispatcher);
            bulk.proxies[i] = bullet.proxies[i] = nullptr;
        }
        const btVector3 far(50.f, 0.f, 0.f);
        bulk.tree->setAabb(bulk.proxies[1], boxes[1].low + far, boxes[1].high + far, &bulk.dispatcher);
        bullet.tree->setAabb(bullet.proxies[1], boxes[1].low + far, boxes[1].high + far, &bullet.dispatcher);
        bulk.tree->calculateOverlappingPairs(&bulk.dispatcher);
        bullet.tree->calculateOverlappingPairs(&bullet.dispatcher);
        EXPECT_EQ(sorted(bulk.pairs()), sorted(bullet.pairs())) << count;

        // An unload: all but a few go, and the tree that is left holds exactly those.
        for (std::size_t i = 20; i < bulk.proxies.size(); ++i) {
            if (!bulk.proxies[i]) continue;
            bulk.tree->destroyProxy(bulk.proxies[i], &bulk.dispatcher);
            bullet.tree->destroyProxy(bullet.proxies[i], &bullet.dispatcher);
            bulk.proxies[i] = bullet.proxies[i] = nullptr;
        }
        EXPECT_GT(tree.leaving(), 0u) << count;
        EXPECT_EQ(touching(*bulk.tree), touching(*bullet.tree)) << count;
        EXPECT_EQ(tree.leaving(), 0u) << count;
        bulk.tree->calculateOverlappingPairs(&bulk.dispatcher);
        bullet.tree->calculateOverlappingPairs(&bullet.dispatcher);
        EXPECT_EQ(sorted(bulk.pairs()), sorted(bullet.pairs())) << count;
    }
}

// The boxes in a collision world over the broadphase, as the physics world holds its colliders.
struct CollisionScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    std::unique_ptr<btDbvtBroadphase> tree;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCollisionWorld world;

    explicit CollisionScene(std::unique_ptr<btDbvtBroadphase> made)
        : tree(std::move(made)), world(&dispatcher, tree.get(), &configuration) {}
    ~CollisionScene() {
        for (const auto& object : objects)
            world.removeCollisionObject(object.get());
    }
    void add(const std::vector<Box>& boxes) {
        for (const Box& box : boxes) {
            shapes.push_back(std::make_unique<btBoxShape>((box.high - box.low) * 0.5f));
            objects.push_back(std::make_unique<btCollisionObject>());
            objects.back()->setCollisionShape(shapes.back().get());
            objects.back()->getWorldTransform().setOrigin((box.low + box.high) * 0.5f);
            world.addCollisionObject(objects.back().get(), box.group, box.mask);
        }
    }
    Pairs pairs() {
        btBroadphasePairArray& all = tree->getOverlappingPairCache()->getOverlappingPairArray();
        Pairs found;
        for (int i = 0; i < all.size(); ++i)
            found.emplace_back(all[i].m_pProxy0->getUid(), all[i].m_pProxy1->getUid());
        std::sort(found.begin(), found.end());
        return found;
    }
};

// The world grows every box by its contact threshold in the first step after the load: a many-box load
// enters the tree that large, so that the step moves none of its leaves, and the pairs after it are
// Bullet's.
TEST(BulkBroadphase, AManyBoxLoadIsInPlaceForTheWorldsFirstStep) {
    CollisionScene bullet(std::make_unique<btDbvtBroadphase>());
    CollisionScene bulk(std::make_unique<BulkBroadphase>(gContactBreakingThreshold));
    const std::vector<Box> boxes = track(3000);
    bullet.add(boxes);
    bulk.add(boxes);
    for (int step = 0; step < 2; ++step) {
        bullet.world.performDiscreteCollisionDetection();
        bulk.world.performDiscreteCollisionDetection();
        EXPECT_EQ(bulk.pairs(), bullet.pairs()) << step;
        // Only the first boxes, which went in one by one as Bullet's own, moved in the tree.
        if (step == 0) {
            EXPECT_LT(bulk.tree->m_updates_done * 10, bullet.tree->m_updates_done);
        }
    }
    EXPECT_FALSE(bullet.pairs().empty());
}

TEST(BulkBroadphase, AWaitingBoxCanLeaveBeforeItIsPutIn) {
    Broadphase bulk = ours();
    bulk.add(track(BulkBroadphase::kOneByOne + 10));
    btBroadphaseProxy*& last = bulk.proxies.back();
    bulk.tree->destroyProxy(last, &bulk.dispatcher);
    last = nullptr;
    for (const auto& [first, second] : bulk.pairs()) {
        EXPECT_NE(first, BulkBroadphase::kOneByOne + 10);
        EXPECT_NE(second, BulkBroadphase::kOneByOne + 10);
    }
    EXPECT_EQ(static_cast<BulkBroadphase&>(*bulk.tree).waiting(), 0u);
}

}  // namespace
}  // namespace dash
