#pragma once
// A list of listeners that a control calls, in the order they were added.
//
// Handlers routinely rebind controls from inside a call (remove every listener of a
// button, add a new one, hide or destroy the panel that owns it), so a call must
// survive any change to the list and even the destruction of the event itself:
//   - a listener added during a call is first called by the next call;
//   - a listener removed during a call is not called any more, not even later in
//     the same call;
//   - when the event is destroyed during a call, the call stops after the listener
//     that destroyed it.
// Listeners are added by code; a copy of a control starts with no listeners.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }  // listeners stay with their control
    ~Event() { state_->alive = false; }

    ListenerId AddListener(Listener listener) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++state_->lastId;
        entry->call = std::move(listener);
        state_->entries.push_back(std::move(entry));
        return state_->lastId;
    }

    // False when no listener has this id (already removed, or never added).
    bool RemoveListener(ListenerId id) {
        for (auto& e : state_->entries) {
            if (e->id == id && !e->removed) {
                e->removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& e : state_->entries) e->removed = true;
        Compact();
    }
    void RemoveAll() { RemoveAllListeners(); }

    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& e : state_->entries) n += e->removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) const {
        std::shared_ptr<State> state = state_;  // outlives this event if a listener destroys it
        CallDepth depth(*state);
        const size_t count = state->entries.size();
        for (size_t i = 0; i < count && state->alive; ++i) {
            std::shared_ptr<Entry> entry = state->entries[i];  // the list may grow meanwhile
            if (!entry->removed) entry->call(args...);
        }
    }

    // Tells whether this event still exists, for code that has more to do on its
    // owner after calling listeners that may have destroyed it.
    class Watch;
    Watch watch() const;

private:
    struct Entry {
        ListenerId id = 0;
        Listener call;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        ListenerId lastId = 0;
        int depth = 0;  // calls in progress; entries are only dropped outside them
        bool alive = true;
    };
    struct CallDepth {
        explicit CallDepth(State& s) : state(s) { ++state.depth; }
        ~CallDepth() {
            if (--state.depth == 0) Drop(state);
        }
        CallDepth(const CallDepth&) = delete;
        CallDepth& operator=(const CallDepth&) = delete;
        State& state;
    };

    static void Drop(State& s) {
        std::erase_if(s.entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }
    void Compact() {
        if (state_->depth == 0) Drop(*state_);
    }

    std::shared_ptr<State> state_;
};

template <class... Args>
class Event<Args...>::Watch {
public:
    bool alive() const { return state_->alive; }

private:
    friend class Event;
    explicit Watch(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

template <class... Args>
typename Event<Args...>::Watch Event<Args...>::watch() const {
    return Watch(state_);
}

}  // namespace eng
