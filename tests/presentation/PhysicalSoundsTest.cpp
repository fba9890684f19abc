// The shot and the drop are heard from what the playfield did, as hard as it did it;
// the game's books (the paid total, the shot counter) make no sound of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "engine/Engine.h"
#include "engine/components/AudioSource.h"
#include "playfield/MachineMoments.h"
#include "presentation/PhysicalSounds.h"

namespace {

using game::MachineMoment;
using game::MachineMoments;
using game::PhysicalSounds;
using Kind = MachineMoment::Kind;

class PhysicalSoundsTest : public ::testing::Test {
protected:
    PhysicalSoundsTest() {
        eng::GameObject& holder = engine.scene().CreateObject("MainManager");
        holder.SetActive(false);  // its start-up never runs: only its moments are used
        mm = &holder.AddComponent<game::MainManager>();
        eng::GameObject& data = engine.scene().CreateObject("UserData");
        data.SetActive(false);
        saved = &data.AddComponent<game::UserDataManager>();
        // Recorded before the sounds start: not heard.
        mm->m_moments.Record({Kind::Drop, 0.5f, {}});
        eng::GameObject& o = engine.scene().CreateObject("PhysicalSounds");
        source = &o.AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        sounds = &o.AddComponent<PhysicalSounds>();
        sounds->mm = mm;
        sounds->clipShot = Clip("shot");
        sounds->clipDrop = Clip("drop");
        engine.StepFrame();
    }
    static std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = name;
        clip->lengthSeconds = 0.01f;  // over within a step: no voice is still ringing at the next
        return clip;
    }
    // The level the next step plays `moment` at; 0 when it is not heard.
    float Heard(const MachineMoment& moment) {
        const int before = source->oneShotCount();
        mm->m_moments.Record(moment);
        engine.StepFrame();
        if (source->oneShotCount() == before) return 0.0f;
        EXPECT_EQ(source->oneShotCount(), before + 1);
        EXPECT_EQ(source->lastOneShotClip(), moment.kind == Kind::Shot ? sounds->clipShot : sounds->clipDrop);
        return source->lastOneShotVolumeScale();
    }

    eng::Engine engine;
    game::MainManager* mm = nullptr;
    game::UserDataManager* saved = nullptr;
    eng::AudioSource* source = nullptr;
    PhysicalSounds* sounds = nullptr;
};

TEST_F(PhysicalSoundsTest, ShotsAndDropsSoundAsHardAsThePlayfieldMadeThem) {
    EXPECT_EQ(source->oneShotCount(), 0) << "a drop from before the start";
    const float shot = Heard({Kind::Shot, 38.4f / 60.0f, {}});
    EXPECT_GT(shot, 0.8f) << "the game's shot is a firm one";
    const float soft = Heard({Kind::Drop, 0.1f, {}});
    const float hard = Heard({Kind::Drop, 0.5f, {}});
    EXPECT_GT(soft, 0.0f);
    EXPECT_GT(hard, soft + 0.2f) << "a ball falling in fast lands louder";
    EXPECT_EQ(Heard({Kind::Drop, 0.01f, {}}), 0.0f) << "a ball rolling in without a fall";
    EXPECT_EQ(sounds->played(PhysicalSounds::Kind::Shot), 1);
    EXPECT_EQ(sounds->played(PhysicalSounds::Kind::Drop), 2);
}

TEST_F(PhysicalSoundsTest, ThePaidTotalAloneMakesNoSound) {
    const int before = source->oneShotCount();
    for (int i = 0; i < 10; ++i) {
        saved->GetBall(5);  // a payout booked without a ball dropping in
        engine.StepFrame();
    }
    EXPECT_EQ(source->oneShotCount(), before);
}

TEST(MachineMomentsTest, EachReaderSeesEveryMomentOnceAndALaggingOneLosesOnlyTheOldest) {
    MachineMoments moments;
    uint64_t eager = moments.recorded(), lagging = moments.recorded();
    std::vector<float> eagerSaw, laggingSaw;
    const auto record = [&](int from, int to) {
        for (int i = from; i < to; ++i) moments.Record({Kind::Drop, static_cast<float>(i), {}});
    };
    record(0, 3);
    moments.ReadSince(eager, [&](const MachineMoment& m) { eagerSaw.push_back(m.impulse); });
    moments.ReadSince(eager, [&](const MachineMoment& m) { eagerSaw.push_back(m.impulse); });
    EXPECT_EQ(eagerSaw, (std::vector<float>{0, 1, 2})) << "nothing twice";
    record(3, 3 + static_cast<int>(MachineMoments::kCapacity));
    moments.ReadSince(lagging, [&](const MachineMoment& m) { laggingSaw.push_back(m.impulse); });
    ASSERT_EQ(laggingSaw.size(), MachineMoments::kCapacity);
    EXPECT_EQ(laggingSaw.front(), 3.0f) << "the three oldest were overwritten";
    EXPECT_EQ(laggingSaw.back(), 2.0f + MachineMoments::kCapacity);
    uint64_t ahead = moments.recorded() + 5;  // a cursor from another record
    int seen = 0;
    moments.ReadSince(ahead, [&](const MachineMoment&) { ++seen; });
    EXPECT_EQ(seen, 0) << "nothing replayed";
    EXPECT_EQ(ahead, moments.recorded()) << "put back in step";
}

}  // namespace
