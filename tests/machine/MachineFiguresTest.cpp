// The figures the fair-play view shows are of the machine the player plays: the
// shipped report's fingerprint of the machine, the physics and the paying rules must be
// this tree's. When this fails, measure again: tools/machine/machine_figures.py -j 4.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome RunCommand(const std::string& command) {
    Outcome out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out.output += buffer.data();
    out.status = pclose(pipe);
    return out;
}

TEST(MachineFiguresTest, TheShippedFiguresWereMeasuredOnThisMachine) {
    const std::string script = std::string(BALLPUSHER_SOURCE_DIR) + "/tools/machine/machine_figures.py";
    const Outcome check = RunCommand("python3 " + script + " --check");
    EXPECT_EQ(check.status, 0) << check.output;
}

}  // namespace
