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

// Every leaf of a tree that still holds a box.
void keptLeaves(const btDbvtNode* node, std::vector<btDbvtProxy*>& kept) {
    if (!node) return;
    if (node->isleaf()) {
        if (node->data) kept.push_back(static_cast<btDbvtProxy*>(node->data));
        return;
    }
    keptLeaves(node->childs[0], kept);
    keptLeaves(node->childs[1], kept);
}

// A waiting box meets the boxes already in the tree and those that came before it, never the ones
// after it (they meet it in their own turn): the pairs are those Bullet's one-by-one additions make.
struct EarlierOverlaps : btDbvt::ICollide {
    EarlierOverlaps(btDbvtBroadphase& into, btDbvtProxy& of) : broadphase(into), proxy(of) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == &proxy || other->m_uniqueId > proxy.m_uniqueId) return;
        broadphase.m_paircache->addOverlappingPair(other, &proxy);
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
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

// An order to add boxes in that makes a balanced tree, where Bullet's additions follow the nearest box:
// the boxes sorted along a curve through space that keeps neighbours together, then the middle one,
// then the middles of each half, and so on, so that each addition splits a region the tree already
// spans. The same boxes in the same order always give the same order.
std::vector<btDbvtProxy*> balancedOrder(const std::vector<btDbvtProxy*>& boxes) {
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const btDbvtProxy* box : boxes) {
        const btVector3 centre = (box->m_aabbMin + box->m_aabbMax) * btScalar(0.5);
        low.setMin(centre);
        high.setMax(centre);
    }
    const btVector3 extent = high - low;
    struct Keyed {
        std::uint32_t code;
        std::size_t came;
    };
    std::vector<Keyed> keyed(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const btVector3 centre = (boxes[i]->m_aabbMin + boxes[i]->m_aabbMax) * btScalar(0.5);
        std::uint32_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar span = extent[axis] > btScalar(0) ? extent[axis] : btScalar(1);
            const btScalar unit = (centre[axis] - low[axis]) / span;
            const auto cell = static_cast<std::uint32_t>(std::clamp(unit, btScalar(0), btScalar(1)) * 1023.f);
            code |= spread(cell) << axis;
        }
        keyed[i] = {code, i};
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.code != b.code ? a.code < b.code : a.came < b.came;
    });
    std::vector<btDbvtProxy*> order;
    order.reserve(boxes.size());
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, keyed.size()}};
    for (std::size_t next = 0; next < ranges.size(); ++next) {
        const auto [first, end] = ranges[next];
        if (first >= end) continue;
        const std::size_t middle = first + (end - first) / 2;
        order.push_back(boxes[keyed[middle].came]);
        ranges.emplace_back(first, middle);
        ranges.emplace_back(middle + 1, end);
    }
    return order;
}
}  // namespace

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
        std::vector<btDbvtProxy*> kept;
        keptLeaves(m_sets[0].m_root, kept);
        m_sets[0].clear();
        for (btDbvtProxy* proxy : balancedOrder(kept))
            proxy->leaf = m_sets[0].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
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
    for (btDbvtProxy* proxy : balancedOrder(waiting_))
        proxy->leaf = m_sets[0].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
    if (!m_deferedcollide) {
        for (btDbvtProxy* proxy : waiting_) {
            EarlierOverlaps overlaps(*this, *proxy);
            const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
            m_sets[0].collideTV(m_sets[0].m_root, volume, overlaps);
            m_sets[1].collideTV(m_sets[1].m_root, volume, overlaps);
        }
    }
    waiting_.clear();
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
