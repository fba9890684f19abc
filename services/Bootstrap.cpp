/*
 * Brings up the advertising wrapper, setting its debug flag before initialisation so that the
 * choice is already in place.
 */
#include "services/Bootstrap.h"

#include "services/AdMob.h"

namespace game {

void Bootstrap::Describe(eng::Fields<Bootstrap>& f) { f("m_nIsDebug", &Bootstrap::m_nIsDebug); }

void Bootstrap::Start() {
    advertisingService = &AdMob::Create();
    advertisingService->isDebug = m_nIsDebug;
    advertisingService->Initialize(true);
}

}  // namespace game
