#pragma once
// `ballpusher_bench save [rounds] [folder]`: what one save costs the frame that makes it.
#include <string>
#include <vector>

namespace bench {

class SaveBench {
public:
    // Arguments after the mode's name. Answers the process's exit status.
    static int Main(const std::vector<std::string>& args);
};

}  // namespace bench
