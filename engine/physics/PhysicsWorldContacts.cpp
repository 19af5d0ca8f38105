// Contacts collected from Bullet's manifolds after a step and delivered as enter/stay/exit reports.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
namespace {

// A cheap fingerprint that changes when a component is appended or removed. Three components, the
// last with sequence 5, give (5 << 16) ^ 3 = 327683.
uint64_t ComponentSignature(const SceneObject& object) {
  const auto& components = object.Components();
  const uint64_t last = components.empty() ? 0 : components.back()->CreationSequence();
  return (last << 16) ^ components.size();
}

// Asked when receivers are gathered and again just before each call, since an earlier handler may
// have disabled or removed the behaviour.
bool CanReceive(const Behaviour& behaviour) {
  const SceneObject& object = behaviour.GetSceneObject();
  return !behaviour.IsRemoved() && object.ActiveInHierarchy() && !object.IsDestroyed();
}

}  // namespace

// Contacts.

void PhysicsWorld::CollectContacts() {
  Impl& s = *impl;
  // The last step's pairs become the ones to compare with, and the older buffer is reused. Its
  // point lists are cleared below, so pairs in previous no longer have contact points.
  std::swap(s.previous, s.current);
  s.current.clear();
  s.rawPoints.clear();
  s.runs.clear();
  s.points.clear();
  // Reports not delivered before the next collection are dropped.
  s.events.clear();

  const int manifolds = s.dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    PairRun* run = nullptr;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      // Bullet keeps points for shapes that are merely close; only those within the touch distance
      // count as contact.
      if (point.getDistance() > TOUCH_DISTANCE) continue;
      Collider* c0 = ColliderOf(object0, point.m_index0);
      Collider* c1 = ColliderOf(object1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The collider with the lower id becomes a, whichever way round Bullet holds the pair, so
      // the key is the same from step to step.
      const bool swapped = c0->ColliderId() > c1->ColliderId();
      Collider* a = swapped ? c1 : c0;
      Collider* b = swapped ? c0 : c1;
      // Bullet's normal points from its second object towards its first. When the two are swapped,
      // normal and impulse are negated so that they still refer to a.
      const float sign = swapped ? -1.0f : 1.0f;
      const btVector3 impulse0 = point.m_normalWorldOnB * point.m_appliedImpulse +
                                 point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                 point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
      // The lower id fills the upper half: ids 7 and 3 give (3 << 32) | 7 = 12884901895.
      const uint64_t key = (static_cast<uint64_t>(a->ColliderId()) << 32) | b->ColliderId();
      // A run is a contiguous stretch of rawPoints for one pair within one manifold. A compound
      // may change child from point to point, which starts a new run.
      if (!run || run->key != key || run->rawStart + run->rawCount != s.rawPoints.size()) {
        s.runs.push_back({key, a, b, static_cast<uint32_t>(s.rawPoints.size()), 0, Vector3(0.0f)});
        run = &s.runs.back();
      }
      ContactPoint contact;
      contact.point = FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
      contact.normal = FromBt(point.m_normalWorldOnB) * sign;
      contact.separation = point.getDistance();
      contact.thisCollider = a;
      contact.otherCollider = b;
      s.rawPoints.push_back(contact);
      ++run->rawCount;
      run->impulseOnA += FromBt(impulse0) * sign;
    }
  }

  // One pair per collider pair per step, in a stable order: Bullet reports a pair once per manifold and a
  // compound or a height field makes several.
  std::sort(s.runs.begin(), s.runs.end(), [](const PairRun& x, const PairRun& y) {
    // Equal keys fall back to the order of collection, so the points within a pair also keep a
    // definite order.
    return x.key != y.key ? x.key < y.key : x.rawStart < y.rawStart;
  });
  for (size_t i = 0; i < s.runs.size();) {
    size_t end = i;
    while (end < s.runs.size() && s.runs[end].key == s.runs[i].key) ++end;
    Collider* a = s.runs[i].a;
    Collider* b = s.runs[i].b;
    const bool trigger = a->IsTrigger() || b->IsTrigger();
    const RigidBody* bodyA = a->AttachedRigidBody();
    const RigidBody* bodyB = b->AttachedRigidBody();
    const bool dynamic = (bodyA && !bodyA->IsKinematic()) || (bodyB && !bodyB->IsKinematic());
    // Pairs with neither a trigger nor a non-kinematic body, such as a kinematic body against a
    // static collider, are not reported.
    if (trigger || dynamic) {
      ContactPair pair{s.runs[i].key, a,    b, trigger, static_cast<uint32_t>(s.points.size()), 0, Vector3(0.0f),
                       Vector3(0.0f), false};
      for (size_t r = i; r < end; ++r) {
        pair.impulseOnA += s.runs[r].impulseOnA;
        for (uint32_t p = 0; p < s.runs[r].rawCount; ++p) s.points.push_back(s.rawPoints[s.runs[r].rawStart + p]);
        pair.pointCount += s.runs[r].rawCount;
      }
      // Each pair's points are stored twice, first as a sees them and then as b does. A start of
      // 10 and a count of 3 put a's view at 10 to 12 and b's at 13 to 15.
      for (uint32_t p = 0; p < pair.pointCount; ++p) {
        // Taken as a copy because the push_back below may reallocate the array it is read from.
        ContactPoint flipped = s.points[pair.pointStart + p];
        flipped.normal = -flipped.normal;
        std::swap(flipped.thisCollider, flipped.otherCollider);
        s.points.push_back(flipped);
      }
      // The solver has already changed the current velocities, so those from before the step are
      // used. A falling at (0,-5,0) onto a static B gets a relative velocity of (0,5,0).
      const Vector3 velocityA = bodyA ? bodyA->preStepVelocity : Vector3(0.0f);
      const Vector3 velocityB = bodyB ? bodyB->preStepVelocity : Vector3(0.0f);
      pair.relativeVelocityForA = velocityB - velocityA;
      // A sensor riding on a body feels the ground even while the body sleeps.
      auto awake = [](const Collider* collider, const RigidBody* body) {
        return body && (collider->IsTrigger() || body->IsKinematic() || !body->IsSleeping());
      };
      // A side without a body counts as not awake, so a sleeping body resting on static ground
      // makes a quiet pair.
      pair.quiet = !awake(a, bodyA) && !awake(b, bodyB);
      s.current.push_back(pair);
    }
    i = end;
  }

  // Enter, stay and exit by comparing with the previous step's pairs (both sorted by key).
  size_t p = 0;
  // Both lists are walked once, side by side. A previous key smaller than the current one has no
  // match and has ended; one missing from previous has just begun.
  for (size_t c = 0; c < s.current.size(); ++c) {
    while (p < s.previous.size() && s.previous[p].key < s.current[c].key) {
      if (s.previous[p].a && s.previous[p].b) s.events.push_back({EventKind::Exit, true, static_cast<uint32_t>(p)});
      ++p;
    }
    // A collider that left the world and came back (disabled and enabled again) starts a new contact.
    const bool continuing = p < s.previous.size() && s.previous[p].key == s.current[c].key &&
                            s.previous[p].trigger == s.current[c].trigger && s.previous[p].a && s.previous[p].b;
    if (p < s.previous.size() && s.previous[p].key == s.current[c].key) {
      // Reached when the trigger flag changed while touching: the old contact exits as its former
      // kind, then enters as the new one.
      if (!continuing && s.previous[p].a && s.previous[p].b)
        s.events.push_back({EventKind::Exit, true, static_cast<uint32_t>(p)});
      ++p;
    }
    // Sleeping contacts go on quietly, as game engines keep them: no stay report, and no enter when they wake.
    if (continuing && s.current[c].quiet) continue;
    // A quiet pair that is new still gets its enter report; only the stay reports are held back.
    s.events.push_back({continuing ? EventKind::Stay : EventKind::Enter, false, static_cast<uint32_t>(c)});
  }
  // Whatever is left has keys beyond the last current pair, so these contacts have ended too.
  for (; p < s.previous.size(); ++p)
    if (s.previous[p].a && s.previous[p].b) s.events.push_back({EventKind::Exit, true, static_cast<uint32_t>(p)});
}

// The behaviours that hear about a collider's contacts: those on its object and, when it belongs to a body on
// another object, those on the body's object. Physics components themselves listen to nothing. Cached per
// collider: looking them up costs a dynamic cast per component.
const std::vector<Behaviour*>& PhysicsWorld::Receivers(Collider& collider) {
  const SceneObject& own = collider.GetSceneObject();
  const RigidBody* body = collider.AttachedRigidBody();
  // Null when the body sits on the collider's own object, so that its behaviours are not gathered
  // twice.
  const SceneObject* bodyObject = body && &body->GetSceneObject() != &own ? &body->GetSceneObject() : nullptr;
  uint64_t signature = ComponentSignature(own) * 1099511628211ull;
  // The object's address is mixed in so that moving to a body on another object also renews the
  // cache.
  if (bodyObject) signature ^= ComponentSignature(*bodyObject) + reinterpret_cast<uintptr_t>(bodyObject);
  // The returned reference is the collider's own cache and may be refilled by a later call, so
  // callers should not hold it while handlers run.
  if (collider.receiversKnown && collider.receiverSignature == signature) return collider.receivers;
  collider.receivers.clear();
  auto gather = [&](const SceneObject& object) {
    for (const auto& component : object.Components()) {
      auto* behaviour = dynamic_cast<Behaviour*>(component.get());
      if (!behaviour || dynamic_cast<Collider*>(behaviour) || dynamic_cast<RigidBody*>(behaviour) ||
          dynamic_cast<Joint*>(behaviour))
        continue;
      collider.receivers.push_back(behaviour);
    }
  };
  gather(own);
  if (bodyObject) gather(*bodyObject);
  collider.receiverSignature = signature;
  collider.receiversKnown = true;
  return collider.receivers;
}

// Delivers in the order collected, then handles broken joints. A call from inside a handler
// returns at once, which also protects the shared receivers list.
void PhysicsWorld::DeliverEvents() {
  if (delivering) return;
  delivering = true;
  Impl& s = *impl;
  for (size_t e = 0; e < s.events.size(); ++e) {
    const PendingEvent event = s.events[e];
    // Side 0 tells a about b, and side 1 tells b about a.
    for (int side = 0; side < 2; ++side) {
      // Re-read the pair each time: a handler may have removed one of its colliders.
      const ContactPair& pair = (event.previous ? s.previous : s.current)[event.pair];
      Collider* self = side == 0 ? pair.a : pair.b;
      Collider* other = side == 0 ? pair.b : pair.a;
      if (!self || !other) break;
      const std::vector<Behaviour*>& cached = Receivers(*self);
      if (!cached.empty()) {
        // Handlers may free any of them: hold them weakly for the calls.
        std::vector<Ref<Behaviour>>& receivers = s.receivers;
        receivers.clear();
        for (Behaviour* behaviour : cached)
          if (CanReceive(*behaviour)) receivers.emplace_back(behaviour);
        const Ref<Collider> otherRef(other);
        if (pair.trigger) {
          for (const Ref<Behaviour>& receiver : receivers) {
            Behaviour* behaviour = receiver.Get();
            Collider* otherLive = otherRef.Get();
            // Checked for every receiver, because the one before may have destroyed the other
            // collider or disabled this behaviour.
            if (!behaviour || !otherLive || !CanReceive(*behaviour)) continue;
            if (event.kind == EventKind::Enter) behaviour->OnTriggerEnter(*otherLive);
            else if (event.kind == EventKind::Stay) behaviour->OnTriggerStay(*otherLive);
            else behaviour->OnTriggerExit(*otherLive);
          }
        } else {
          Collision collision;
          collision.collider = other;
          collision.rigidbody = other->AttachedRigidBody();
          collision.sceneObject = &other->GetSceneObject();
          collision.thisCollider = self;
          collision.thisRigidbody = self->AttachedRigidBody();
          // An exit belongs to a pair of the previous step, whose points are gone, so its impulse
          // and contacts keep their defaults.
          if (event.kind != EventKind::Exit) {
            collision.impulse = side == 0 ? pair.impulseOnA : -pair.impulseOnA;
            // Side 1 starts pointCount further on, at the flipped copies made for b.
            collision.contacts = std::span<const ContactPoint>(
                s.points.data() + pair.pointStart + side * pair.pointCount, pair.pointCount);
          }
          collision.relativeVelocity = side == 0 ? pair.relativeVelocityForA : -pair.relativeVelocityForA;
          for (const Ref<Behaviour>& receiver : receivers) {
            Behaviour* behaviour = receiver.Get();
            if (!behaviour || !otherRef.Get() || !CanReceive(*behaviour)) continue;
            if (event.kind == EventKind::Enter) behaviour->OnCollisionEnter(collision);
            else if (event.kind == EventKind::Stay) behaviour->OnCollisionStay(collision);
            else behaviour->OnCollisionExit(collision);
          }
        }
        receivers.clear();
      }
    }
  }
  std::vector<BrokenJoint> broken;
  // Swapped into a local list, so breaks recorded while handlers run do not disturb this loop.
  broken.swap(s.brokenJoints);
  for (const BrokenJoint& entry : broken) {
    Joint* joint = entry.joint.Get();
    if (!joint) continue;
    joint->onJointBreak.Invoke(entry.force);
    // The handler may have destroyed the joint itself, so the weak reference is read again before
    // destroying it.
    if (Engine* engine = Engine::Current(); engine && entry.joint.Get()) engine->Destroy(*joint);
  }
  delivering = false;
}

}  // namespace engine
