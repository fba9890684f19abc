#pragma once
// Figures about this process for the --stats report.
#include <cstdint>

namespace eng {

class ProcessStats {
public:
    // Resident memory now and at its peak, in bytes; 0 where the system does not say.
    static uint64_t residentBytes();
    static uint64_t peakResidentBytes();
    // Processor time spent so far by all of the process's threads, user and system, in
    // seconds: on a shared machine a frame's cost, where its wall time is the neighbours' too.
    static double processorSeconds();
};

}  // namespace eng
