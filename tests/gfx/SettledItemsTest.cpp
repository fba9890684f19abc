#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/SettledItems.h"

// Which meshes the renderer may keep in its kept picture: only those that stay as
// they are, and none that would have the picture drawn anew again and again.
namespace {

using eng::SettledItems;

constexpr int kSettle = static_cast<int>(SettledItems::kSettleFrames);

struct Stretch {
    char look;  // 'a', 'b', 'c': how it looks; '-': not drawn; 'n': another object in its place, looking as 'a'
    int frames;
};

struct Case {
    const char* what;
    std::vector<Stretch> runs;
    bool settledAtEnd;
};

SettledItems::Look LookOf(char c) {
    SettledItems::Look look;
    look.model[3] = eng::Vec4(static_cast<float>(c - 'a'), 0.0f, 0.0f, 1.0f);  // moved along x
    return look;
}

TEST(SettledItemsTest, OnlyThingsThatStayAsTheyAreSettle) {
    const Case cases[] = {
        {"still from the start, not yet long enough", {{'a', kSettle}}, false},
        {"still from the start", {{'a', kSettle + 1}}, true},
        {"laid out once in its first frames, then still", {{'a', 2}, {'b', kSettle + 1}}, true},
        {"changed twice", {{'a', 2}, {'b', 5}, {'c', kSettle * 3}}, false},
        {"settled, then moved back and forth", {{'a', kSettle + 1}, {'b', 1}, {'a', kSettle * 3}}, false},
        {"settled, then gone for a frame and back", {{'a', kSettle + 1}, {'-', 1}, {'a', kSettle * 3}}, false},
        {"another object where a moving one was", {{'a', 1}, {'b', 1}, {'c', 1}, {'n', kSettle + 1}}, true},
    };
    for (const Case& c : cases) {
        SettledItems settled;
        const int key = 0;
        bool now = false;
        for (const Stretch& run : c.runs)
            for (int i = 0; i < run.frames; ++i) {
                settled.BeginFrame();
                if (run.look != '-')
                    now = settled.Observe(&key, run.look == 'n' ? 2 : 1, LookOf(run.look == 'n' ? 'a' : run.look));
                else
                    now = false;
                settled.EndFrame();
            }
        EXPECT_EQ(now, c.settledAtEnd) << c.what;
    }
}

TEST(SettledItemsTest, EachThingIsJudgedOnItsOwnAndForgottenRecordsGo) {
    SettledItems settled;
    const int still = 0, turning = 0;  // two keys
    const int* keys[] = {&still, &turning};
    for (int f = 0; f < kSettle + 1; ++f) {
        settled.BeginFrame();
        EXPECT_EQ(settled.Observe(keys[0], 1, LookOf('a')), f >= kSettle);
        EXPECT_FALSE(settled.Observe(keys[1], 2, LookOf(static_cast<char>('a' + f % 3))));
        settled.EndFrame();
    }
    EXPECT_EQ(settled.size(), 2u);
    for (uint32_t f = 0; f <= SettledItems::kForgetFrames; ++f) {
        settled.BeginFrame();
        settled.Observe(keys[0], 1, LookOf('a'));
        settled.EndFrame();
    }
    EXPECT_EQ(settled.size(), 1u) << "the record of a thing long gone";
}

}  // namespace
