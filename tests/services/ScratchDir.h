#pragma once
// Test helpers of the services: a private data directory and a clean environment.
#include <cstdlib>

#include "tests/support/ScratchDir.h"

namespace servicestest {

using testsupport::ScratchDir;

// The process's advertising variables unset while it lives, so that a developer's
// own settings cannot leak into a test.
class NoAdvertisingEnvironment {
public:
    static constexpr const char* kNames[] = {"BALLPUSHER_AD_APP_ID",      "BALLPUSHER_AD_BANNER_ID",
                                             "BALLPUSHER_AD_REWARDED_ID", "BALLPUSHER_AD_TEST_APP_ID",
                                             "BALLPUSHER_AD_TEST_BANNER_ID", "BALLPUSHER_AD_TEST_REWARDED_ID"};
    NoAdvertisingEnvironment() {
        for (const char* name : kNames) ::unsetenv(name);
    }
};

}  // namespace servicestest
