#pragma once
// A bare Bullet world that shadows the machine's physics world: it copies every
// collision object of the engine's world (sharing their shapes) and, told after each
// engine step what changed, replays the same changes in its own time: kinematic and
// moved static poses, balls entering, leaving or being put somewhere, the balls' extra
// gravity. No game code and no engine layer run in it (at most the engine's contact
// surface callback, when asked for), so stepping it costs what Bullet alone costs for
// the same bodies doing the same things. Free running, the two drift apart in detail
// (a pile is chaotic) but not in kind: a ball lost only here goes back where the game
// last put one; Snapshot and Sync bring them back together.
#include <cstdint>
#include <memory>

namespace eng {
class PhysicsWorld;
}

namespace bench {

class MachineBareWorld {
public:
    // Copies the bodies of `physics` as they stand now. The shapes stay the engine's:
    // the engine world must outlive this one and keep its colliders' shapes.
    // With `engineSurfaces` contacts combine surfaces through the engine's own contact
    // callback (friction that sticks below a sliding speed) instead of Bullet's product.
    explicit MachineBareWorld(eng::PhysicsWorld& physics, bool engineSurfaces = false);
    ~MachineBareWorld();
    MachineBareWorld(const MachineBareWorld&) = delete;
    MachineBareWorld& operator=(const MachineBareWorld&) = delete;

    // After each engine step: queues what the engine's world did in it for one bare step.
    void Follow();
    // Carries out the oldest queued step (none queued: steps with nothing changed).
    void Step();
    // Snapshot before an engine step records its dynamic bodies (pose, speeds, sleep);
    // Sync before the bare copy of that step puts the bare bodies there, so that the two
    // worlds start a stretch of steps alike instead of drifting into different piles.
    // Bullet alone would not do this: keep Sync out of the bare world's time.
    void Snapshot();
    void Sync();
    int queuedSteps() const;

    int ballsInWorld() const;   // balls in the bare world now
    int awakeBalls() const;
    // Collision objects of the engine world whose shape was rebuilt since they were
    // copied: the bare copy may point at a freed shape, so its figures are void.
    int rebuiltShapes() const;
    // Balls that fell out of the bare world on their own and went back where the game
    // last put them.
    int redroppedBalls() const;

    // What the narrowphase works on now, in the engine's world and in this one: a check
    // that both do the same amount of work.
    struct Load {
        int pairs = 0;      // broadphase pairs
        int manifolds = 0;  // pairs with a contact manifold
        int contacts = 0;   // contact points
        Load& operator+=(const Load& other) {
            pairs += other.pairs;
            manifolds += other.manifolds;
            contacts += other.contacts;
            return *this;
        }
    };
    Load engineLoad() const;
    Load bareLoad() const;

private:
    struct Parts;  // the Bullet objects and the replay queue, kept out of this header
    std::unique_ptr<Parts> parts_;
};

}  // namespace bench
