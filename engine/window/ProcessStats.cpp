#include "engine/window/ProcessStats.h"

#include <fstream>
#include <string>

namespace eng {
namespace {

uint64_t StatusKilobytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::stoull(line.substr(prefix.size())) * 1024;
    return 0;
}

}  // namespace

uint64_t ProcessStats::residentBytes() { return StatusKilobytes("VmRSS"); }

uint64_t ProcessStats::peakResidentBytes() { return StatusKilobytes("VmHWM"); }

}  // namespace eng
