#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace dash {

/// Bullet's dynamic AABB tree broadphase, with many boxes added at once (a scene's load) put in as a
/// batch. Bullet adds each box to the tree on its own, next to the boxes nearest it: boxes that come in
/// the order they lie (a track, a row) make the tree a chain, and each new box walks all of it. Here
/// the first boxes of a run of additions with nothing else in between go in one by one, exactly as
/// Bullet does; past `kOneByOne` the rest wait and, before the broadphase is next used for anything,
/// become a balanced tree of their own beside the old one (built in the time of their number), and their
/// overlaps are found tree against tree and offered box by box in the order they came, the pairs Bullet's
/// own additions and first update make. Boxes leaving (a scene's unload) leave their pairs at once and the
/// tree later, one by one as Bullet does, unless more than `kOneByOne` left in a row and they are most of
/// the tree: then the rest make a new tree.
class BulkBroadphase : public btDbvtBroadphase {
public:
    /// `firstUpdateGrowth`: what the world adds round a box's bounds in every update after the one that
    /// added it (Bullet's collision world adds its contact threshold); boxes of a batch enter the tree that
    /// large, so that the first step finds them in place. 0 for a broadphase used on its own.
    explicit BulkBroadphase(btScalar firstUpdateGrowth = 0);
    ~BulkBroadphase() override;
    BulkBroadphase(const BulkBroadphase&) = delete;
    BulkBroadphase& operator=(const BulkBroadphase&) = delete;

    /// Additions in a row that go in as Bullet puts them (every scene the game ships stays below it).
    static constexpr int kOneByOne = 256;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override;

    /// What setAabb does with the bounds a box already holds (they are the box's bounds still), without
    /// the box's bounds given again: true when done; false, with nothing done, when the box is not in
    /// the tree of moving boxes or its leaf does not hold its bounds (then setAabb must be called).
    bool keepBounds(btBroadphaseProxy* proxy);

    /// Boxes waiting to enter the tree.
    std::size_t waiting() const { return waiting_.size(); }
    /// Boxes gone from the world whose place in the tree is still to be freed.
    std::size_t leaving() const { return leaving_.size(); }
    /// Puts the waiting boxes in and takes the leaving ones out (any other use of the broadphase does
    /// too), and starts a new run of additions.
    void settle();

private:
    void settleLeaving();
    btDbvtVolume batchVolume(const btDbvtProxy& proxy) const;

    btScalar firstUpdateGrowth_;

    std::vector<btDbvtProxy*> waiting_;
    std::vector<btDbvtProxy*> leaving_;
    int inARow_ = 0;
};

}  // namespace dash
