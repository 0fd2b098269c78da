// After the step: which trigger pairs overlap and which solid pairs touch, diffed against
// the step before, and the messages that go out for them.
#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystemImpl.h"

namespace platform {

namespace {
// The components a message goes to, held while handlers run (a handler may add, remove or
// destroy components). One list for every message: a handler that sends messages of its own
// stacks its targets above ours, and each takes its own off again.
std::vector<Ref<Component>>& MessageTargets() {
    static std::vector<Ref<Component>> targets;
    return targets;
}

template <class Fn>
void SendToObject(SceneObject& o, Fn&& fn, bool stay = false) {
    std::vector<Ref<Component>>& targets = MessageTargets();
    const std::size_t first = targets.size();
    for (const auto& c : o.Components())
        if (!stay || c->TakesTriggerStay()) targets.emplace_back(c.get());
    const std::size_t end = targets.size();
    for (std::size_t i = first; i < end; ++i) {
        Component* c = targets[i].Get();  // by index: a nested message may move the list
        if (c && c->IsActiveAndEnabled() && !c->IsDestroyed()) fn(*c);
    }
    targets.resize(first);
}

bool Alive(const Ref<Collider>& c) { return c && !c->IsDestroyed(); }
}  // namespace

struct PhysicsSystem::Impl::PairTest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* first = nullptr;
    // A handful of entries at most (one per part of a compound body): a flat list beats a map.
    std::vector<Nearest>* nearest = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool straight = w0->getCollisionObject() == first;
        Collider* a = ColliderAt(straight ? w0->getCollisionObject() : w1->getCollisionObject(), straight ? index0 : index1);
        Collider* b = ColliderAt(straight ? w1->getCollisionObject() : w0->getCollisionObject(), straight ? index1 : index0);
        if (!a || !b) return 0;
        for (Nearest& n : *nearest)
            if (n.a == a && n.b == b) {
                n.distance = std::min(n.distance, cp.getDistance());
                return 0;
            }
        nearest->push_back({a, b, cp.getDistance()});
        return 0;
    }
};

const PhysicsSystem::Impl::PairMeasure* PhysicsSystem::Impl::FindMeasure(std::uint64_t s0, std::uint64_t s1) const {
    auto it = std::lower_bound(measures.begin(), measures.end(), std::make_pair(s0, s1), [](const PairMeasure& m, const auto& k) {
        return std::make_pair(m.serial0, m.serial1) < k;
    });
    return (it != measures.end() && it->serial0 == s0 && it->serial1 == s1) ? &*it : nullptr;
}

/// Fills `nowTriggers`, sorted by key: every trigger pair the broad phase holds, tested
/// exactly (or taken from the last step when neither object moved).
void PhysicsSystem::Impl::FindTriggerPairs() {
    auto& found = nowTriggers;
    found.clear();
    nextMeasures.clear();
    nextMeasured.clear();
    for (const auto& [proxy0, proxy1] : triggerPairs.Pairs()) {
        auto* o0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
        const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1) continue;
        if ((i0->collider && i0->collider->parked) || (i1->collider && i1->collider->parked)) continue;
        nearestScratch.clear();
        const PairMeasure* before = FindMeasure(i0->serial, i1->serial);
        if (before && before->pose0 == o0->getWorldTransform() && before->pose1 == o1->getWorldTransform()) {
            nearestScratch.assign(measured.begin() + static_cast<std::ptrdiff_t>(before->first),
                                  measured.begin() + static_cast<std::ptrdiff_t>(before->first + before->count));
        } else {
            PairTest test;
            test.first = o0;
            test.nearest = &nearestScratch;
            test.m_closestDistanceThreshold = kTouchDistance;
            overlapTest.Test(*o0, *o1, world.getDispatchInfo(), test);
        }
        nextMeasures.push_back({i0->serial, i1->serial, o0->getWorldTransform(), o1->getWorldTransform(),
                                nextMeasured.size(), nearestScratch.size()});
        nextMeasured.insert(nextMeasured.end(), nearestScratch.begin(), nearestScratch.end());
        for (const Nearest& n : nearestScratch) {
            Collider* trig = i0->trigger ? n.a : n.b;
            Collider* other = i0->trigger ? n.b : n.a;
            const Key key = MakeKey(trig->Id(), other->Id());
            if (!ignored.empty() && ignored.count(key)) continue;
            const bool wasIn = HasTrigger(key);
            if (n.distance <= (wasIn ? kTouchDistance : 0.0f)) found.push_back({key, TriggerPair{trig, other}});
        }
    }
    // One collider pair comes from one object pair only, so the keys are unique already.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::sort(nextMeasures.begin(), nextMeasures.end(), [](const PairMeasure& x, const PairMeasure& y) {
        return std::make_pair(x.serial0, x.serial1) < std::make_pair(y.serial0, y.serial1);
    });
    std::swap(measures, nextMeasures);
    std::swap(measured, nextMeasured);
}

/// Fills `nowContacts`, sorted by key; for a pair touching at several points, the first
/// point the dispatcher lists stands for the pair. A manifold whose two objects slept
/// through the last step and still sleep was not touched by the step (the narrow phase
/// skips such pairs): what it gave last time is copied instead of read again. Its stamp
/// (in the manifold's companion ids, which the discrete pipeline leaves alone) says where.
void PhysicsSystem::Impl::FindContacts() {
    contactFresh.clear();
    contactMoved.assign(contactsSeen.size(), kNoEntry);
    const int before = contactStamp;
    contactStamp = contactStamp == std::numeric_limits<int>::max() ? 1 : contactStamp + 1;
    // Last step's list is read in place while each manifold gives what it gave there (most
    // steps nothing begins or stops touching); from the first one that does not, the list is
    // built anew in the other buffer, the part read so far copied over.
    bool inPlace = true;
    std::size_t at = 0;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const bool still = !m->getBody0()->isActive() && !m->getBody1()->isActive();
        const auto from = static_cast<std::size_t>(m->m_companionIdB & 0xFFFFFF);
        const auto count = static_cast<std::size_t>(m->m_companionIdB >> 24);
        const bool kept = still && m->m_companionIdA == before;
        bool read = false;
        if (inPlace) {
            if (kept && from == at) {
                for (std::size_t k = at; k < at + count; ++k) contactMoved[k] = static_cast<std::uint32_t>(k);
                at += count;
                m->m_companionIdA = contactStamp;
                continue;
            }
            if (!kept) {
                contactScratch.clear();
                ReadManifold(*m, contactScratch);
                read = true;
                const std::size_t size = contactScratch.size();
                bool same = at + size <= contactsSeen.size() && at < (1u << 24) && size < 128;
                for (std::size_t k = 0; same && k < size; ++k) same = contactScratch[k].first == contactsSeen[at + k].first;
                if (same) {
                    for (std::size_t k = 0; k < size; ++k) {
                        contactsSeen[at + k] = contactScratch[k];
                        contactFresh.emplace_back(contactScratch[k].first, static_cast<std::uint32_t>(at + k));
                    }
                    m->m_companionIdA = still ? contactStamp : 0;
                    m->m_companionIdB = static_cast<int>(at | (size << 24));
                    at += size;
                    continue;
                }
            }
            std::swap(contactsSeen, contactsBefore);
            contactsSeen.assign(contactsBefore.begin(), contactsBefore.begin() + static_cast<std::ptrdiff_t>(at));
            inPlace = false;
        }
        const std::size_t first = contactsSeen.size();
        if (kept) {
            contactsSeen.insert(contactsSeen.end(), contactsBefore.begin() + static_cast<std::ptrdiff_t>(from),
                                contactsBefore.begin() + static_cast<std::ptrdiff_t>(from + count));
            for (std::size_t k = 0; k < count; ++k) contactMoved[from + k] = static_cast<std::uint32_t>(first + k);
        } else {
            if (read)
                contactsSeen.insert(contactsSeen.end(), contactScratch.begin(), contactScratch.end());
            else
                ReadManifold(*m, contactsSeen);
            for (std::size_t k = first; k < contactsSeen.size(); ++k) contactFresh.emplace_back(contactsSeen[k].first, static_cast<std::uint32_t>(k));
        }
        const std::size_t got = contactsSeen.size() - first;
        const bool fits = first < (1u << 24) && got < 128;
        m->m_companionIdA = still && fits ? contactStamp : 0;
        m->m_companionIdB = fits ? static_cast<int>(first | (got << 24)) : 0;
    }
    if (inPlace) {
        // The very pairs of one step ago in the very same order, and the touching list left
        // as the last diff made it: nothing began touching, and sorting would rebuild what we
        // have. Otherwise only manifolds at the end went away.
        contactsSame = !touchingEdited && at == contactsSeen.size();
        if (contactsSame) return;
        contactsSeen.resize(at);
    } else {
        contactsSame = !touchingEdited && contactsSeen.size() == contactsBefore.size() &&
                       std::equal(contactsSeen.begin(), contactsSeen.end(), contactsBefore.begin(),
                                  [](const auto& x, const auto& y) { return x.first == y.first; });
        if (contactsSame) return;
    }
    // The (key, index) order: last step's order holds for every entry copied from a still
    // manifold (a pair's points come from one manifold, in its order), so only the entries
    // read again are sorted, and the two runs are merged.
    std::sort(contactFresh.begin(), contactFresh.end());
    contactKept.clear();
    for (const auto& [key, old] : contactOrder)
        if (contactMoved[old] != kNoEntry) contactKept.emplace_back(key, contactMoved[old]);
    contactOrder.clear();
    std::merge(contactKept.begin(), contactKept.end(), contactFresh.begin(), contactFresh.end(), std::back_inserter(contactOrder));
    nowContacts.clear();
    for (std::size_t i = 0; i < contactOrder.size(); ++i)
        if (i == 0 || contactOrder[i].first != contactOrder[i - 1].first) nowContacts.push_back(contactsSeen[contactOrder[i].second]);
}

/// The touching pairs of colliders one manifold holds, in its points' order.
void PhysicsSystem::Impl::ReadManifold(const btPersistentManifold& m, std::vector<std::pair<Key, Contact>>& found) {
    if (m.getNumContacts() == 0) return;
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return;
    if (!IsCompound(o0) && !IsCompound(o1)) {
        // One collider on each side: the first touching point stands for the pair.
        Collider* a = ColliderAt(o0, 0);
        Collider* b = ColliderAt(o1, 0);
        if (!a || !b || a == b) return;
        for (int k = 0; k < m.getNumContacts(); ++k) {
            const btManifoldPoint& pt = m.getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            found.push_back({MakeKey(a->Id(), b->Id()), Contact{a, b, ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB)}});
            return;
        }
        return;
    }
    Key last{0, 0};
    bool haveLast = false;
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& pt = m.getContactPoint(k);
        if (pt.getDistance() > kTouchDistance) continue;
        Collider* a = ColliderAt(o0, pt.m_index0);
        Collider* b = ColliderAt(o1, pt.m_index1);
        if (!a || !b || a == b) continue;
        const Key key = MakeKey(a->Id(), b->Id());
        if (haveLast && key == last) continue;  // more points of the pair just listed
        last = key;
        haveLast = true;
        // The manifold's normal points from body1 towards body0.
        found.push_back({key, Contact{a, b, ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB)}});
    }
}

/// Trigger pairs kept, new and gone since the last step, in key order: both lists are
/// sorted, so one merge tells them apart.
void PhysicsSystem::Impl::DiffTriggers() {
    triggerMessages.clear();
    triggerMessages.reserve(nowTriggers.size() + triggers.size());
    auto old = triggers.begin();
    for (const auto& [key, p] : nowTriggers) {
        while (old != triggers.end() && old->first < key) ++old;
        const bool kept = old != triggers.end() && old->first == key;
        triggerMessages.push_back({kept ? MessageKind::Stay : MessageKind::Enter, key, p.trigger, p.other});
    }
    auto now = nowTriggers.begin();
    for (const auto& [key, p] : triggers) {
        while (now != nowTriggers.end() && now->first < key) ++now;
        if (now == nowTriggers.end() || now->first != key) triggerMessages.push_back({MessageKind::Exit, key, p.trigger, p.other});
    }
    std::swap(triggers, nowTriggers);
}

/// Solid pairs that began touching this step.
void PhysicsSystem::Impl::DiffContacts() {
    collisionMessages.clear();
    touchingEdited = false;
    if (contactsSame) return;
    nowTouching.clear();
    auto old = touching.begin();
    for (const auto& [key, c] : nowContacts) {
        nowTouching.push_back(key);
        while (old != touching.end() && *old < key) ++old;
        if (old == touching.end() || *old != key) collisionMessages.push_back({key, c.a, c.b, c.point, c.normalOnA});
    }
    std::swap(touching, nowTouching);
}

/// A handler may disable or destroy colliders; pairs it dropped send nothing more.
void PhysicsSystem::Impl::SendTriggerMessages() {
    for (const TriggerMessage& msg : triggerMessages) {
        if (!Alive(msg.trigger) || !Alive(msg.other)) continue;
        if (msg.kind != MessageKind::Exit && !HasTrigger(msg.key)) continue;
        if (msg.kind == MessageKind::Exit && (!msg.trigger->IsActiveAndEnabled() || !msg.other->IsActiveAndEnabled())) continue;
        Collider& t = *msg.trigger;
        Collider& o = *msg.other;
        auto send = [&](SceneObject& target, Collider& arg) {
            SendToObject(
                target,
                [&](Component& c) {
                    switch (msg.kind) {
                        case MessageKind::Enter: c.OnTriggerEnter(arg); break;
                        case MessageKind::Stay: c.OnTriggerStay(arg); break;
                        case MessageKind::Exit: c.OnTriggerExit(arg); break;
                    }
                },
                msg.kind == MessageKind::Stay);
        };
        send(t.Object(), o);
        if (Alive(msg.other) && Alive(msg.trigger)) send(o.Object(), t);
    }
    triggerMessages.clear();
}

void PhysicsSystem::Impl::SendCollisionMessages() {
    for (const CollisionMessage& msg : collisionMessages) {
        if (!Alive(msg.a) || !Alive(msg.b) || !Has(touching, msg.key)) continue;
        Rigidbody* ra = msg.a->AttachedRigidbody();
        Rigidbody* rb = msg.b->AttachedRigidbody();
        // Velocities from before the step: the impact, not what the solver left of it.
        const glm::vec3 va = ra && ra->m_state ? ra->m_state->preStepVelocity : glm::vec3(0.0f);
        const glm::vec3 vb = rb && rb->m_state ? rb->m_state->preStepVelocity : glm::vec3(0.0f);
        Collision toA{msg.b.Get(), rb, msg.point, msg.normalOnA, vb - va};
        SendToObject(msg.a->Object(), [&](Component& c) { c.OnCollisionEnter(toA); });
        if (!Alive(msg.a) || !Alive(msg.b)) continue;
        Collision toB{msg.a.Get(), ra, msg.point, -msg.normalOnA, va - vb};
        SendToObject(msg.b->Object(), [&](Component& c) { c.OnCollisionEnter(toB); });
    }
    collisionMessages.clear();
}

}  // namespace platform
