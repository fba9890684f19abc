#pragma once
// Tells a deferred callback whether the component that asked for it still exists.
// A component keeps one; callbacks capture watch() and test alive() first. A copy of
// the component (a template instance) gets a token of its own.
#include <memory>

namespace game {

class LifeToken {
public:
    class Watch {
    public:
        bool alive() const { return !flag_.expired(); }

    private:
        friend class LifeToken;
        explicit Watch(std::weak_ptr<const bool> flag) : flag_(std::move(flag)) {}
        std::weak_ptr<const bool> flag_;
    };

    LifeToken() = default;
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }

    Watch watch() const { return Watch(flag_); }

private:
    std::shared_ptr<const bool> flag_ = std::make_shared<const bool>(true);
};

}  // namespace game
