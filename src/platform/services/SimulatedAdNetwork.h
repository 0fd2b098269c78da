#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdPresenter.h"
#include "platform/services/SimulatedAdSettings.h"

namespace platform {

/// The ad network the game uses on this machine. Loads answer after the latency, filled
/// with the settings' chance (its own seeded draws); a shown ad runs its length on real
/// time, then, headless, closes itself; a rewarded video earns its reward at its end.
/// Every notification is queued and delivered in `Advance`, between frames.
///
/// Tests and the autoplay bot act as the person at the screen: `Close` and `EarnReward`
/// at a chosen moment.
class SimulatedAdNetwork : public AdNetwork {
public:
    explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});
    ~SimulatedAdNetwork() override;

    /// The installed network when it is a simulated one, else null.
    static SimulatedAdNetwork* Installed();
    /// Installs a fresh simulated network and returns it.
    static SimulatedAdNetwork& InstallNew(SimulatedAdSettings settings = {});

    const SimulatedAdSettings& Settings() const { return m_settings; }
    /// Takes effect for what starts afterwards (and reseeds the draws).
    void SetSettings(SimulatedAdSettings settings);
    void SetPresenter(std::unique_ptr<AdPresenter> presenter);
    AdPresenter* Presenter() const { return m_presenter.get(); }

    // The person at the screen.
    /// A full-screen ad is up (from its show to its close).
    bool IsShowing() const { return m_showing.has_value(); }
    std::optional<AdFormat> ShowingFormat() const;
    /// Real seconds the ad on screen has run.
    float ShowingElapsed() const { return m_showing ? static_cast<float>(m_showing->elapsed) : 0.0f; }
    /// The close button is there (interstitial after `closeAfter`, rewarded at its end).
    bool CanClose() const;
    /// Closes the ad on screen now, whatever its progress (early for a rewarded video: no
    /// reward). The close is reported at the next `Advance` unless `dropClose`.
    void Close();
    /// Presses the close button: only once it is there.
    bool UserClose();
    /// Reports the reward of the rewarded video on screen, or of the last one shown, at
    /// the next `Advance` (at most once per show).
    void EarnReward();
    /// Initialisations started and not answered yet.
    int PendingInitializations() const;
    int Initializations() const { return m_initializations; }
    int LoadsRequested() const { return m_loadsRequested; }
    /// The ad unit id of every load asked for, in order.
    const std::vector<std::string>& RequestedAdUnitIds() const { return m_requestedAdUnitIds; }
    /// Banners on screen now.
    int VisibleBanners() const;

    // AdNetwork.
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    const RequestConfiguration& GetRequestConfiguration() const override { return m_configuration; }
    void Initialize(std::function<void(const AdInitializationStatus&)> onComplete) override;
    void Advance(float realDt) override;
    bool CoversScreen() const override { return m_showing.has_value(); }
    std::uint64_t Attach(FullScreenAd& ad) override;
    void Detach(FullScreenAd& ad) override;
    void Load(FullScreenAd& ad, const AdRequest& request) override;
    bool IsLoaded(const FullScreenAd& ad) const override;
    void Show(FullScreenAd& ad) override;
    std::uint64_t Attach(BannerView& banner) override;
    void Detach(BannerView& banner) override;
    void Load(BannerView& banner, const AdRequest& request) override;
    void SetBannerVisible(BannerView& banner, bool visible) override;

private:
    struct AdEntry {
        FullScreenAd* ad = nullptr;
        BannerView* banner = nullptr;
        bool loaded = false;
        bool visible = true;  // banners show once loaded, until hidden
        bool drawn = false;
        std::uint64_t loadGeneration = 0;
    };
    struct ShowingAd {
        std::uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;
        double elapsed = 0.0;
        double length = 0.0;
        double closeAfter = 0.0;
        bool rewarded = false;
    };
    struct Notice {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> deliver;
    };

    void Queue(double delay, std::function<void()> deliver);
    void Answer(std::uint64_t id, std::uint64_t generation, bool filled);
    void UpdateBanner(std::uint64_t id);
    AdEntry* Find(std::uint64_t id);

    SimulatedAdSettings m_settings;
    RequestConfiguration m_configuration;
    std::unique_ptr<AdPresenter> m_presenter;
    std::mt19937_64 m_rng;
    std::map<std::uint64_t, AdEntry> m_ads;
    std::uint64_t m_nextId = 1;
    std::vector<Notice> m_notices;
    std::uint64_t m_nextOrder = 0;
    std::optional<ShowingAd> m_showing;
    std::uint64_t m_lastRewardedId = 0;
    bool m_lastRewardGiven = true;
    double m_now = 0.0;
    int m_initializations = 0;
    int m_pendingInitializations = 0;
    int m_loadsRequested = 0;
    std::vector<std::string> m_requestedAdUnitIds;
};

}  // namespace platform
