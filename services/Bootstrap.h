#pragma once
// Starts the advertising wrapper when the component starts: creates it, tells it
// whether to use the advert network's test identifiers, and initialises it with
// personalised adverts allowed.
#include "engine/Object.h"

namespace game {

class AdMob;

class Bootstrap : public eng::ComponentOf<Bootstrap> {
public:
    static constexpr const char* kTypeName = "Bootstrap";
    static void Describe(eng::Fields<Bootstrap>& f);

    AdMob* advertisingService = nullptr;  // the wrapper it made; lives with the application
    bool m_nIsDebug = false;              // use the advert network's test identifiers

    void Start() override;
};

}  // namespace game
