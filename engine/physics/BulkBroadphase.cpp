#include "engine/physics/BulkBroadphase.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace dash {

namespace {
// The stage lists as Bullet keeps them: a new proxy goes first in its stage's list.
void putFirst(btDbvtProxy* proxy, btDbvtProxy*& list) {
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
}

void takeOut(btDbvtProxy* proxy, btDbvtProxy*& list) {
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        list = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

// A box and the volume its leaf has (or will have) in the tree.
struct Leaf {
    btDbvtProxy* proxy;
    btDbvtVolume volume;
};

// Spreads the bits of a 10-bit number two apart, for a Morton code.
std::uint32_t spread(std::uint32_t bits) {
    bits &= 0x3FFu;
    bits = (bits | (bits << 16)) & 0x30000FFu;
    bits = (bits | (bits << 8)) & 0x300F00Fu;
    bits = (bits | (bits << 4)) & 0x30C30C3u;
    bits = (bits | (bits << 2)) & 0x9249249u;
    return bits;
}

btVector3 centre(const btDbvtVolume& volume) {
    return (volume.Mins() + volume.Maxs()) * btScalar(0.5);
}

// The boxes sorted along a curve through space that keeps neighbours together (ties in the order they
// came): the same boxes in the same order always give the same order.
void sortAlongCurve(std::vector<Leaf>& leaves) {
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const Leaf& leaf : leaves) {
        low.setMin(centre(leaf.volume));
        high.setMax(centre(leaf.volume));
    }
    const btVector3 extent = high - low;
    struct Keyed {
        std::uint32_t code;
        std::size_t came;
    };
    std::vector<Keyed> keyed(leaves.size());
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const btVector3 at = centre(leaves[i].volume);
        std::uint32_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar span = extent[axis] > btScalar(0) ? extent[axis] : btScalar(1);
            const btScalar unit = (at[axis] - low[axis]) / span;
            const auto cell = static_cast<std::uint32_t>(std::clamp(unit, btScalar(0), btScalar(1)) * 1023.f);
            code |= spread(cell) << axis;
        }
        keyed[i] = {code, i};
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.code != b.code ? a.code < b.code : a.came < b.came;
    });
    std::vector<Leaf> sorted;
    sorted.reserve(leaves.size());
    for (const Keyed& each : keyed)
        sorted.push_back(leaves[each.came]);
    leaves.swap(sorted);
}

// A node made as the tree makes its own, so that the tree frees and reuses it as one of them.
btDbvtNode* newNode(btDbvtNode* parent) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    return node;
}

// A balanced tree over leaves sorted along the curve, each half of the run under one child, built top
// down in the time of the leaves' number (adding them one by one costs their number times the depth, and
// far more when they come in the order they lie).
btDbvtNode* buildTree(const Leaf* leaves, std::size_t count, btDbvtNode* parent) {
    btDbvtNode* node = newNode(parent);
    if (count == 1) {
        node->volume = leaves->volume;
        node->data = leaves->proxy;
        node->childs[1] = nullptr;
        leaves->proxy->leaf = node;
        return node;
    }
    const std::size_t half = count / 2;
    node->childs[0] = buildTree(leaves, half, node);
    node->childs[1] = buildTree(leaves + half, count - half, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

// The leaves joined to what the tree holds, as a tree of their own under a new root beside the old one.
// Returns the root of their own tree.
btDbvtNode* graft(btDbvt& tree, std::vector<Leaf>& leaves) {
    if (leaves.empty()) return nullptr;
    sortAlongCurve(leaves);
    btDbvtNode* grown = buildTree(leaves.data(), leaves.size(), nullptr);
    tree.m_leaves += static_cast<int>(leaves.size());
    btDbvtNode* old = tree.m_root;
    if (!old) {
        tree.m_root = grown;
        return grown;
    }
    btDbvtNode* root = newNode(nullptr);
    root->childs[0] = old;
    root->childs[1] = grown;
    old->parent = root;
    grown->parent = root;
    Merge(old->volume, grown->volume, root->volume);
    tree.m_root = root;
    return grown;
}

// Every leaf of a tree that still holds a box, with its volume.
void keptLeaves(const btDbvtNode* node, std::vector<Leaf>& kept) {
    if (!node) return;
    if (node->isleaf()) {
        if (node->data) kept.push_back({static_cast<btDbvtProxy*>(node->data), node->volume});
        return;
    }
    keptLeaves(node->childs[0], kept);
    keptLeaves(node->childs[1], kept);
}

// The overlapping leaves of two trees, or of a tree with itself, as (earlier box, later box).
struct Overlaps : btDbvt::ICollide {
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* first = static_cast<btDbvtProxy*>(a->data);
        auto* second = static_cast<btDbvtProxy*>(b->data);
        if (first->m_uniqueId > second->m_uniqueId) std::swap(first, second);
        pairs.emplace_back(first, second);
    }
    std::vector<std::pair<btDbvtProxy*, btDbvtProxy*>> pairs;
};
}  // namespace

BulkBroadphase::BulkBroadphase(btScalar firstUpdateGrowth) : firstUpdateGrowth_(firstUpdateGrowth) {}

// As large as the world's first update will make the box's leaf: Bullet's update leaves a leaf alone when
// the new bounds fit in it, and otherwise puts the leaf in again with the bounds grown by its margin. A
// leaf that holds the grown bounds from the start costs the first step nothing, where every box of a large
// load used to leave the tree and enter it again, one by one, in the step after the load.
btDbvtVolume BulkBroadphase::batchVolume(const btDbvtProxy& proxy) const {
    if (firstUpdateGrowth_ == btScalar(0) || m_prediction != btScalar(0))
        return btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
    const btVector3 growth(firstUpdateGrowth_, firstUpdateGrowth_, firstUpdateGrowth_);
    btDbvtVolume volume = btDbvtVolume::FromMM(proxy.m_aabbMin - growth, proxy.m_aabbMax + growth);
    volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    return volume;
}

btBroadphaseProxy* BulkBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int shapeType, void* userPtr, int collisionFilterGroup,
                                               int collisionFilterMask, btDispatcher* dispatcher) {
    settleLeaving();
    if (waiting_.empty() && inARow_ < kOneByOne) {
        ++inARow_;
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }
    // Everything Bullet's own addition does, but the tree and the overlaps.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;
    putFirst(proxy, m_stageRoots[m_stageCurrent]);
    waiting_.push_back(proxy);
    return proxy;
}

BulkBroadphase::~BulkBroadphase() {
    settle();
}

void BulkBroadphase::settleLeaving() {
    if (leaving_.empty()) return;
    if (leaving_.size() > static_cast<std::size_t>(kOneByOne) &&
        2 * leaving_.size() >= static_cast<std::size_t>(m_sets[0].m_leaves)) {
        // Most of the tree went: the boxes that stay make a new one, in the time of their number.
        std::vector<Leaf> kept;
        keptLeaves(m_sets[0].m_root, kept);
        m_sets[0].clear();
        m_sets[0].m_leaves = 0;  // clear() frees the nodes but keeps the count
        graft(m_sets[0], kept);
    } else {
        for (btDbvtProxy* proxy : leaving_)
            m_sets[0].remove(proxy->leaf);
    }
    for (btDbvtProxy* proxy : leaving_)
        btAlignedFree(proxy);
    leaving_.clear();
}

void BulkBroadphase::settle() {
    inARow_ = 0;
    settleLeaving();
    if (waiting_.empty()) return;
    std::vector<Leaf> leaves;
    leaves.reserve(waiting_.size());
    for (btDbvtProxy* proxy : waiting_)
        leaves.push_back({proxy, batchVolume(*proxy)});
    waiting_.clear();
    btDbvtNode* const before = m_sets[0].m_root;
    btDbvtNode* const batch = graft(m_sets[0], leaves);
    if (m_deferedcollide) return;
    // The pairs Bullet's one-by-one additions and first update make: the batch against itself and against
    // the boxes already in either tree, found tree against tree, then offered to the pair cache box by box
    // in the order the boxes came.
    Overlaps overlaps;
    m_sets[0].collideTT(batch, batch, overlaps);
    m_sets[0].collideTT(batch, before, overlaps);
    m_sets[1].collideTT(batch, m_sets[1].m_root, overlaps);
    std::sort(overlaps.pairs.begin(), overlaps.pairs.end(), [](const auto& a, const auto& b) {
        return a.second->m_uniqueId != b.second->m_uniqueId ? a.second->m_uniqueId < b.second->m_uniqueId
                                                            : a.first->m_uniqueId < b.first->m_uniqueId;
    });
    for (const auto& [earlier, later] : overlaps.pairs) {
        m_paircache->addOverlappingPair(earlier, later);
        ++m_newpairs;
    }
}

void BulkBroadphase::destroyProxy(btBroadphaseProxy* gone, btDispatcher* dispatcher) {
    if (!waiting_.empty()) settle();
    auto* proxy = static_cast<btDbvtProxy*>(gone);
    if (proxy->stage == STAGECOUNT) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    // All Bullet's removal does but the tree's part, which waits for the rest of the boxes leaving.
    proxy->leaf->data = nullptr;
    takeOut(proxy, m_stageRoots[proxy->stage]);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    m_needcleanup = true;
    leaving_.push_back(proxy);
}

void BulkBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
    settle();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

bool BulkBroadphase::keepBounds(btBroadphaseProxy* kept) {
    settle();
    auto* proxy = static_cast<btDbvtProxy*>(kept);
    if (proxy->stage == STAGECOUNT) return false;
    if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax))) return false;
    // Bullet's setAabb for bounds its leaf holds: counted as an update, the tree left as it is, the box
    // first in the current stage's list.
    ++m_updates_call;
    takeOut(proxy, m_stageRoots[proxy->stage]);
    proxy->stage = m_stageCurrent;
    putFirst(proxy, m_stageRoots[m_stageCurrent]);
    return true;
}

void BulkBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
    settle();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void BulkBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    settle();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void BulkBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    settle();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void BulkBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // Bullet's interface asks this of a const broadphase; the bounds must hold the waiting boxes too.
    const_cast<BulkBroadphase*>(this)->settle();
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
}

void BulkBroadphase::resetPool(btDispatcher* dispatcher) {
    settle();
    btDbvtBroadphase::resetPool(dispatcher);
}

void BulkBroadphase::printStats() {
    settle();
    btDbvtBroadphase::printStats();
}

}  // namespace dash
