/*
 * Holds the installed advertising client in one shared slot and falls back to a house client,
 * built on first need, while the slot is empty.
 */
#include "services/AdvertisingClient.h"

#include "services/HouseAdClient.h"

namespace game {

namespace {

std::unique_ptr<AdvertisingClient>& Installed() {
    static std::unique_ptr<AdvertisingClient> client;
    return client;
}

}  // namespace

AdvertisingClient& AdvertisingClient::Current() {
    if (const std::unique_ptr<AdvertisingClient>& client = Installed()) return *client;
    static HouseAdClient house;
    return house;
}

void AdvertisingClient::Install(std::unique_ptr<AdvertisingClient> client) { Installed() = std::move(client); }

}  // namespace game
