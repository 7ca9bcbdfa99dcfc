#include "registration/script/Attachable.h"

bool Attachment::Run(Attachable* target, int event) {
    if (m_discarded) return true;
    if ((EventMask() & event) == 0) return false;
    return Execute(target, event);
}

Attachable::~Attachable() { DetachAll(); }

Attachable::Pair* Attachable::PairAt(int index) const {
    Pair* pair = nullptr;
    m_pairs.GetAt(index, &pair);
    return pair;
}

void Attachable::Attach(Attachment* attachment, int mask) {
    if (attachment == nullptr) return;
    Pair* pair = new Pair{mask, attachment};
    try {
        m_pairs.Add(&pair);
    } catch (...) {
        delete pair;
        throw;
    }
    if (mask & kEventAttached) attachment->Run(this, kEventAttached);
}

bool Attachable::PerformEvent(int event) {
    for (int i = 0; i < m_pairs.GetCount(); ++i) {
        Pair* pair = PairAt(i);
        if (pair == nullptr || pair->attachment == nullptr || (event & pair->mask) == 0) continue;
        if (!pair->attachment->Run(this, event)) return false;
    }
    return true;
}

void Attachable::DetachAll() {
    while (m_pairs.GetCount() > 0) {
        const int last = m_pairs.GetCount() - 1;
        Pair* pair = PairAt(last);
        m_pairs.RemoveAt(last, 1);
        if (pair != nullptr && pair->attachment != nullptr && (pair->mask & kEventDetached))
            pair->attachment->Run(this, kEventDetached);
        delete pair;
    }
}
