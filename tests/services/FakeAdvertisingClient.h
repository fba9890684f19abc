/*
 * Stands in for an advert network that does nothing until told to. Calls on the client, its
 * banners and its adverts, apart from IsLoaded, go into one shared `calls` list, so a test can
 * check their order across objects. Initialize only parks its completion until CompleteInit; after
 * that the test sets `loaded` or invokes an advert's events itself. Banners and adverts refer back
 * to the client, which therefore has to outlive them.
 */
#pragma once
// An advertising client for tests: records every call the wrapper makes, in order,
// and hands the test the completion and the adverts so that it raises their events
// itself.
#include <memory>
#include <string>
#include <vector>

#include "services/AdvertisingClient.h"

namespace servicestest {

class FakeAdvertisingClient final : public game::AdvertisingClient {
public:
    class Banner final : public game::BannerView {
    public:
        Banner(FakeAdvertisingClient& client, std::string unit) : unitId(std::move(unit)), client_(client) {}
        void LoadAd(const game::AdRequest& request) override {
            requests.push_back(request);
            client_.calls.push_back("banner.LoadAd");
        }
        void Show() override { client_.calls.push_back("banner.Show"); }
        void Hide() override { client_.calls.push_back("banner.Hide"); }
        void Destroy() override { client_.calls.push_back("banner.Destroy"); }
        std::string unitId;
        std::vector<game::AdRequest> requests;

    private:
        FakeAdvertisingClient& client_;
    };

    class Rewarded final : public game::RewardedAd {
    public:
        Rewarded(FakeAdvertisingClient& client, std::string unit) : unitId(std::move(unit)), client_(client) {}
        void LoadAd(const game::AdRequest& request) override {
            requests.push_back(request);
            client_.calls.push_back("rewarded.LoadAd");
        }
        bool IsLoaded() const override { return loaded; }
        // Counts and records without looking at `loaded` and without raising an event, so a
        // wrapper that shows too early is visible in `shows`.
        void Show() override {
            ++shows;
            client_.calls.push_back("rewarded.Show");
        }
        std::string unitId;
        std::vector<game::AdRequest> requests;
        bool loaded = false;
        int shows = 0;

    private:
        FakeAdvertisingClient& client_;
    };

    void Initialize(InitCompletion completion) override {
        calls.push_back("Initialize");
        pendingInit = std::move(completion);
    }
    game::AdSize AnchoredAdaptiveBannerSize(int32_t width) override {
        calls.push_back("AnchoredAdaptiveBannerSize " + std::to_string(width));
        // The same size whatever width is asked for, so a banner created with it is recorded as
        // "1080x150" on any screen.
        return game::AdSize{1080, 150};
    }
    std::unique_ptr<game::BannerView> CreateBanner(const std::string& unitId, const game::AdSize& size,
                                                   game::AdPosition position) override {
        calls.push_back("CreateBanner " + unitId + " " + std::to_string(size.width) + "x" +
                        std::to_string(size.height) + (position == game::AdPosition::Bottom ? " bottom" : " top"));
        // Ownership goes to the caller; the list keeps a plain pointer that dangles once the
        // caller lets the banner go.
        auto banner = std::make_unique<Banner>(*this, unitId);
        banners.push_back(banner.get());
        return banner;
    }
    std::shared_ptr<game::RewardedAd> CreateRewardedAd(const std::string& unitId) override {
        calls.push_back("CreateRewardedAd " + unitId);
        auto ad = std::make_shared<Rewarded>(*this, unitId);
        // A shared copy keeps the advert alive after the wrapper drops its own, so a test can
        // still raise late events on it.
        rewarded.push_back(ad);
        return ad;
    }

    // Completes the pending initialisation, as the network does some time later.
    void CompleteInit() {
        // Taken out and cleared before the call, so a completion that calls Initialize again keeps
        // its new entry, and a second CompleteInit does nothing.
        InitCompletion completion = std::move(pendingInit);
        pendingInit = nullptr;
        if (completion) completion(InitializationStatus{});
    }

    std::vector<std::string> calls;
    InitCompletion pendingInit;
    std::vector<Banner*> banners;  // alive while the wrapper holds them
    std::vector<std::shared_ptr<Rewarded>> rewarded;
};

}  // namespace servicestest
