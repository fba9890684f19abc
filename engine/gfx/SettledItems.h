#pragma once
// Which drawn things have stayed exactly as they were: the cabinet, the field's
// decor, lamps that keep their colour. Those are drawn once into a kept picture and
// copied under the moving things frame after frame; on a software renderer their
// shading is most of a frame's cost.
//
// A thing settles once it has looked the same for kSettleFrames frames. Its first
// change is forgiven (a part laid out in its first frames); after a second one, or
// once it vanished while settled, it never settles again, so that a wheel that stops
// and starts or a blinking lamp does not have the kept picture drawn anew each time.
#include <cstdint>
#include <unordered_map>

#include "engine/Math.h"

namespace eng {

class SettledItems {
public:
    static constexpr uint32_t kSettleFrames = 30;
    static constexpr uint32_t kForgivenChanges = 1;
    static constexpr uint32_t kForgetFrames = 600;  // unseen this long: its record goes

    // Everything that decides a thing's pixels, given the camera and the lights.
    struct Look {
        const void* mesh = nullptr;
        unsigned texture = 0;
        int layer = 0;
        bool alphaClip = false;
        Mat4 model{1.0f};
        Vec4 color{0.0f}, emission{0.0f}, uvRect{0.0f};
        bool operator==(const Look& other) const = default;
    };

    SettledItems() { records_.reserve(4096); }

    void BeginFrame() { ++frame_; }
    // Records how the thing drawn by `key` (of the object `instanceId`) looks this
    // frame; true when it has settled.
    bool Observe(const void* key, int instanceId, const Look& look);
    // A thing that was settled and is not drawn this frame never settles again.
    void EndFrame();
    void Clear() { records_.clear(); }
    size_t size() const { return records_.size(); }

private:
    struct Record {
        int instanceId = 0;
        Look look;
        uint32_t lastFrame = 0;
        uint32_t sameFrames = 0;  // frames in a row it looked as it does
        uint32_t changes = 0;
        bool settled = false;
    };
    uint32_t frame_ = 0;
    std::unordered_map<const void*, Record> records_;
};

}  // namespace eng
