/*
 * Picks a control id by feature number, by a formula or from a counter, and checks it against the
 * list of ids already given out. Both public calls end in Record, which is what makes later calls
 * avoid the id. Ids are not released again during the allocator's life.
 */
#include "uicomponent/controls/UIControlIdAllocator.h"

#include <algorithm>

namespace {

const int kCounterOffset = 50000;
const int kCounterStep = 10;
const int kFirstCountedFeature = 2331;
const int kNoFeature = 1;
// The computed ids repeat after at most this many values of a (texts every
// 5000): a search that long finds nothing and takes the counter instead.
const int kMostComputedTries = 5000;

enum MoleculeType { kText = 16, kHyperlinkText = 17, kImage = 18, kButton = 19 };

}  // namespace

UIControlIdAllocator::UIControlIdAllocator(int base) : m_counter(base + kCounterOffset) {}

UIControlIdAllocator::~UIControlIdAllocator() = default;

// For example, a text with a = 5012 gives 30012, and a button with a = 3, b = 27 gives 150 + 4 +
// 40000 = 40154. A b of -1 takes 2 off: a = 3 gives 40148, the same as a = 2, b = 24, so callers
// must check for a clash.
int UIControlIdAllocator::ComputeId(int moleculeType, int a, int b) {
    if (a <= 0) return -1;
    switch (moleculeType) {
        case kText:
        case kHyperlinkText:
            return a % 5000 + 30000;
        case kImage:
            return a % 2000 + 35000;
        case kButton:
            return a * 50 + (b % 25) * 2 + 40000;
        default:
            return -1;
    }
}

bool UIControlIdAllocator::IsTaken(int id) const {
    return std::find(m_allocated.begin(), m_allocated.end(), id) != m_allocated.end();
}

int UIControlIdAllocator::Record(int id) {
    m_allocated.push_back(id);
    return id;
}

int UIControlIdAllocator::NextCounterId() {
    do {
        // Stepped before use, so base 0 hands out 50010 first.
        m_counter += kCounterStep;
    } while (IsTaken(m_counter));
    return Record(m_counter);
}

int UIControlIdAllocator::allocateId(int feature, int moleculeType, int a, int b) {
    int candidate;
    if (feature == kNoFeature) {
        candidate = ComputeId(moleculeType, a, b);
    } else if (feature < kFirstCountedFeature) {
        candidate = feature * 10;
    } else {
        return NextCounterId();
    }
    // Feature 120 gives 1200. If an id is taken, the formula is tried with rising a: a text with a
    // = 12 recomputes 30012, then tries 30013. A type without a formula gives -1 and falls to the
    // counter.
    for (int tries = 0; candidate != -1 && IsTaken(candidate); ++tries, ++a) {
        candidate = tries < kMostComputedTries ? ComputeId(moleculeType, a, b) : -1;
        if (candidate != -1 && !IsTaken(candidate)) break;
    }
    return candidate != -1 ? Record(candidate) : NextCounterId();
}

int UIControlIdAllocator::allocateIdFrom(int start) {
    // If 60000 is taken, 60010 is tried next, and so on.
    int id = start;
    while (IsTaken(id)) id += kCounterStep;
    return Record(id);
}
