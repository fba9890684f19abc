/*
 * Takes memory figures from the text of /proc/self/status and processor time from getrusage, with
 * zero when a source has no answer.
 */
#include "engine/window/ProcessStats.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace eng {
namespace {

// Returns bytes: "VmRSS:  5120 kB" gives 5120 * 1024 = 5242880, as stoull skips the leading blanks
// and stops before the unit.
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

double ProcessStats::processorSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace eng
