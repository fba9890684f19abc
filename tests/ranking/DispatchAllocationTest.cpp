#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "ranking/BackendClient.h"
#include "ranking/LocalStore.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScratchDir.h"

namespace {

using game::BackendClient;
using game::BackendStatus;

// The ranking components dispatch every frame; almost every frame nothing has come back
// and the frame must then cost no allocation. An answer that does come back still runs.
TEST(DispatchAllocationTest, QuietFramesAllocateNothingAndAnswersStillRun) {
    testsupport::ScratchDir dir;
    BackendClient client(std::make_unique<game::LocalStore>((dir.path / game::LocalStore::kFileName).string()));
    EXPECT_EQ(testsupport::AllocationsOf([&] {
                  for (int frame = 0; frame < 600; ++frame) client.Dispatch();
              }),
              0u);

    int answered = 0;
    game::BackendQuery query;
    query.className = "Ranking";
    client.CountObjects(query, [&answered](const BackendStatus&, int64_t) { ++answered; });
    ASSERT_TRUE(client.WaitIdle(std::chrono::seconds(10)));
    EXPECT_EQ(client.Dispatch(), 1u);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(client.pending(), 0u);

    EXPECT_EQ(testsupport::AllocationsOf([&] {
                  for (int frame = 0; frame < 600; ++frame) client.Dispatch();
              }),
              0u);
    EXPECT_EQ(answered, 1);
}

}  // namespace
