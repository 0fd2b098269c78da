/*
 * Plays an ad network from one clock, one list of notices and a map of attached ads keyed by id.
 * Calls such as `Load`, `Show` and `Close` change state and the presenter at once, but put the
 * matching event in the list. `Advance` moves the clock, runs the ad on screen, then delivers what
 * is due. Notices carry an id instead of a pointer and look it up on delivery, so an ad detached
 * meanwhile is skipped.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

// The seed is read from `m_settings`, since the parameter has been moved from by then; this relies
// on `m_settings` being declared before `m_rng`.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings) : m_settings(std::move(settings)), m_rng(m_settings.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

SimulatedAdNetwork* SimulatedAdNetwork::Installed() { return dynamic_cast<SimulatedAdNetwork*>(&AdNetwork::Current()); }

SimulatedAdNetwork& SimulatedAdNetwork::InstallNew(SimulatedAdSettings settings) {
    auto network = std::make_unique<SimulatedAdNetwork>(std::move(settings));
    SimulatedAdNetwork& ref = *network;
    AdNetwork::Install(std::move(network));
    return ref;
}

// An ad on screen keeps the lengths copied by `Show`, and queued answers keep their time and
// outcome. `autoClose`, `dropClose` and `error` are read at the moment of use, so they also affect
// what is already running.
void SimulatedAdNetwork::SetSettings(SimulatedAdSettings settings) {
    m_settings = std::move(settings);
    m_rng.seed(m_settings.seed);
}

void SimulatedAdNetwork::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
    m_presenter = std::move(presenter);
    // Forgetting what was drawn makes `UpdateBanner` see a change for each loaded, visible banner
    // and show it on the new presenter.
    for (auto& [id, entry] : m_ads) entry.drawn = false;
    for (auto& [id, entry] : m_ads)
        if (entry.banner) UpdateBanner(id);
}

std::optional<AdFormat> SimulatedAdNetwork::ShowingFormat() const {
    if (!m_showing) return std::nullopt;
    return m_showing->format;
}

bool SimulatedAdNetwork::CanClose() const {
    if (!m_showing) return false;
    const double at = m_showing->format == AdFormat::Rewarded ? m_showing->length : m_showing->closeAfter;
    // The small tolerance absorbs rounding from summing frame times, so a limit reached on paper
    // is not missed by a frame.
    return m_showing->elapsed + 1e-6 >= at;
}

// Ends the showing before its event is delivered, so an `OnAdClosed` handler can already show
// another ad. With `dropClose` the ad still leaves the screen, but no event is queued.
void SimulatedAdNetwork::Close() {
    if (!m_showing) return;
    const std::uint64_t id = m_showing->id;
    m_showing.reset();
    if (m_presenter) m_presenter->HideFullScreen();
    if (m_settings.dropClose) return;
    Queue(0.0, [this, id] {
        if (AdEntry* e = Find(id); e && e->ad) e->ad->OnAdClosed.Invoke();
    });
}

bool SimulatedAdNetwork::UserClose() {
    if (!CanClose()) return false;
    Close();
    return true;
}

void SimulatedAdNetwork::EarnReward() {
    // The flag starts true and `Show` clears it for a rewarded video, so this does nothing before
    // the first one. The id outlives the showing, which lets a reward arrive after the close.
    if (m_lastRewardGiven || m_lastRewardedId == 0) return;
    m_lastRewardGiven = true;
    const std::uint64_t id = m_lastRewardedId;
    if (m_showing && m_showing->id == id) m_showing->rewarded = true;
    Queue(0.0, [this, id] {
        if (AdEntry* e = Find(id); e && e->ad)
            if (auto* rewarded = dynamic_cast<RewardedAd*>(e->ad)) rewarded->OnUserEarnedReward.Invoke();
    });
}

int SimulatedAdNetwork::PendingInitializations() const { return m_pendingInitializations; }

int SimulatedAdNetwork::VisibleBanners() const {
    return static_cast<int>(std::count_if(m_ads.begin(), m_ads.end(), [](const auto& p) { return p.second.drawn; }));
}

void SimulatedAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) { m_configuration = configuration; }

void SimulatedAdNetwork::Initialize(std::function<void(const AdInitializationStatus&)> onComplete) {
    ++m_initializations;
    if (m_settings.initDelay < 0.0f) return;  // a network that never answers
    // Counted only past the negative-delay return, so an initialisation that will never answer is
    // not pending. With a delay of 0.6 the first adapter reports 600 ms and the second 300.
    ++m_pendingInitializations;
    const int latency = static_cast<int>(std::lround(m_settings.initDelay * 1000.0f));
    Queue(m_settings.initDelay, [this, onComplete = std::move(onComplete), latency] {
        --m_pendingInitializations;
        AdInitializationStatus status;
        status.adapters.push_back({"com.google.android.gms.ads.MobileAds", {AdapterState::Ready, "", latency}});
        status.adapters.push_back({"local.SimulatedMediation", {AdapterState::Ready, "", latency / 2}});
        if (onComplete) onComplete(status);
    });
}

void SimulatedAdNetwork::Queue(double delay, std::function<void()> deliver) {
    // The order number settles ties between notices due at the same time and lets `Advance` tell
    // old notices from new ones.
    m_notices.push_back({m_now + std::max(0.0, delay), m_nextOrder++, std::move(deliver)});
}

void SimulatedAdNetwork::Advance(float realDt) {
    m_now += std::max(0.0f, realDt);
    if (m_showing) {
        m_showing->elapsed += std::max(0.0f, realDt);
        // The reward is queued before the automatic close below, so at the end of a video
        // `OnUserEarnedReward` arrives ahead of `OnAdClosed`, both in this same pass.
        if (m_showing->format == AdFormat::Rewarded && !m_showing->rewarded &&
            m_showing->elapsed + 1e-6 >= m_showing->length)
            EarnReward();
        const double end = m_showing->length;
        if (m_settings.autoClose && m_showing->elapsed + 1e-6 >= end) Close();
    }
    // Tested again because the automatic close may just have ended the showing. A zero length
    // counts as full progress, avoiding a division by zero.
    if (m_presenter && m_showing) {
        const float progress = m_showing->length > 0.0 ? static_cast<float>(std::min(1.0, m_showing->elapsed / m_showing->length)) : 1.0f;
        m_presenter->UpdateFullScreen(progress, CanClose());
    }
    // Only what is due and was queued before this pass: answers queued by the handlers
    // themselves wait for the next pass, as they would on a phone.
    const std::uint64_t cutoff = m_nextOrder;
    // Due notices are moved out before any runs, because a handler may call `Queue` and so
    // reallocate `m_notices` during the loop.
    std::vector<Notice> due;
    std::erase_if(m_notices, [&](Notice& n) {
        if (n.order >= cutoff || n.due > m_now + 1e-9) return false;
        due.push_back(std::move(n));
        return true;
    });
    // Earlier due times go first, whatever the queueing order: a notice due at 0.5 with order 7
    // precedes one due at 1.0 with order 5.
    std::sort(due.begin(), due.end(), [](const Notice& a, const Notice& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Notice& n : due) n.deliver();
}

SimulatedAdNetwork::AdEntry* SimulatedAdNetwork::Find(std::uint64_t id) {
    auto it = m_ads.find(id);
    return it == m_ads.end() ? nullptr : &it->second;
}

std::uint64_t SimulatedAdNetwork::Attach(FullScreenAd& ad) {
    // Ids start at 1 and are not reused, so 0 can mean "no rewarded video yet" and a late notice
    // cannot reach a newer ad.
    const std::uint64_t id = m_nextId++;
    m_ads[id].ad = &ad;
    return id;
}

// Removes the ad from the screen without queueing `OnAdClosed`; its outstanding notices then find
// no entry.
void SimulatedAdNetwork::Detach(FullScreenAd& ad) {
    if (m_showing && m_showing->id == ad.Id()) {
        m_showing.reset();
        if (m_presenter) m_presenter->HideFullScreen();
    }
    m_ads.erase(ad.Id());
}

void SimulatedAdNetwork::Answer(std::uint64_t id, std::uint64_t generation, bool filled) {
    AdEntry* e = Find(id);
    // Only the latest load counts: after two quick loads, the answer of generation 1 is dropped
    // and that of generation 2 is used.
    if (!e || e->loadGeneration != generation) return;
    e->loaded = filled;
    // A handler may destroy the ad it hears about: nothing of the entry is read after.
    if (FullScreenAd* ad = e->ad) {
        if (filled) {
            ad->OnAdLoaded.Invoke();
        } else {
            AdFailedToLoadArgs args;
            args.loadAdError = LoadAdError{3, m_settings.error};
            ad->OnAdFailedToLoad.Invoke(&args);
        }
        return;
    }
    BannerView* banner = e->banner;
    if (!banner) return;
    // The banner is redrawn before its event, so handlers see the new state. A failed reload
    // clears `loaded` and thus hides a banner that was showing.
    UpdateBanner(id);
    if (filled) {
        banner->OnBannerAdLoaded.Invoke();
    } else {
        AdFailedToLoadArgs args;
        args.loadAdError = LoadAdError{3, m_settings.error};
        banner->OnBannerAdLoadFailed.Invoke(&args);
    }
}

void SimulatedAdNetwork::Load(FullScreenAd& ad, const AdRequest&) {
    AdEntry* e = Find(ad.Id());
    if (!e) return;
    ++m_loadsRequested;
    m_requestedAdUnitIds.push_back(ad.AdUnitId());
    e->loaded = false;
    const std::uint64_t generation = ++e->loadGeneration;
    // The outcome is drawn at the request, not at the answer, so a seeded run depends on the order
    // of loads alone. Draws lie in [0, 1): a fill of 0 never succeeds.
    const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < m_settings.fill;
    const std::uint64_t id = ad.Id();
    Queue(m_settings.latency, [this, id, generation, filled] { Answer(id, generation, filled); });
}

bool SimulatedAdNetwork::IsLoaded(const FullScreenAd& ad) const {
    auto it = m_ads.find(ad.Id());
    return it != m_ads.end() && it->second.loaded;
}

// Both refusals only log a warning; no event tells the caller that nothing was shown.
void SimulatedAdNetwork::Show(FullScreenAd& ad) {
    AdEntry* e = Find(ad.Id());
    if (!e || !e->loaded) {
        Log::Warning("[SimulatedAdNetwork] Show(): the ad has not loaded");
        return;
    }
    if (m_showing) {
        Log::Warning("[SimulatedAdNetwork] Show(): another ad is on screen");
        return;
    }
    e->loaded = false;  // a shown ad is used up
    ShowingAd s;
    s.id = ad.Id();
    s.format = ad.Format();
    if (s.format == AdFormat::Rewarded) {
        s.length = m_settings.rewardedLength;
        s.closeAfter = s.length;
        m_lastRewardedId = s.id;
        m_lastRewardGiven = false;
    } else {
        s.length = m_settings.interstitialLength;
        // The button cannot come later than the end: a `closeAfter` of 3 stays 3 for a length of
        // 6, but becomes 2 for a length of 2.
        s.closeAfter = std::min(m_settings.closeAfter, m_settings.interstitialLength);
    }
    // Must be set before the presenter is updated, as `CanClose` reads it.
    m_showing = s;
    if (m_presenter) {
        m_presenter->ShowFullScreen(s.format);
        m_presenter->UpdateFullScreen(0.0f, CanClose());
    }
    const std::uint64_t id = s.id;
    Queue(0.0, [this, id] {
        if (AdEntry* entry = Find(id); entry && entry->ad) entry->ad->OnAdOpening.Invoke();
    });
}

std::uint64_t SimulatedAdNetwork::Attach(BannerView& banner) {
    const std::uint64_t id = m_nextId++;
    m_ads[id].banner = &banner;
    return id;
}

void SimulatedAdNetwork::Detach(BannerView& banner) {
    AdEntry* e = Find(banner.Id());
    if (e && e->drawn && m_presenter) m_presenter->HideBanner(banner.Id());
    m_ads.erase(banner.Id());
}

void SimulatedAdNetwork::Load(BannerView& banner, const AdRequest&) {
    AdEntry* e = Find(banner.Id());
    if (!e) return;
    ++m_loadsRequested;
    m_requestedAdUnitIds.push_back(banner.AdUnitId());
    // Unlike a full-screen load, this leaves `loaded` alone, so a banner on screen stays there
    // until the answer.
    const std::uint64_t generation = ++e->loadGeneration;
    const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < m_settings.fill;
    const std::uint64_t id = banner.Id();
    Queue(m_settings.latency, [this, id, generation, filled] { Answer(id, generation, filled); });
}

void SimulatedAdNetwork::SetBannerVisible(BannerView& banner, bool visible) {
    AdEntry* e = Find(banner.Id());
    if (!e) return;
    e->visible = visible;
    UpdateBanner(banner.Id());
}

// Calls the presenter only when the drawn state changes. `drawn` is kept up to date without a
// presenter too, which is what lets `VisibleBanners` count in headless runs.
void SimulatedAdNetwork::UpdateBanner(std::uint64_t id) {
    AdEntry* e = Find(id);
    if (!e || !e->banner) return;
    const bool draw = e->loaded && e->visible;
    if (draw == e->drawn) return;
    e->drawn = draw;
    if (!m_presenter) return;
    if (draw) m_presenter->ShowBanner(id, e->banner->Position(), e->banner->Size());
    else m_presenter->HideBanner(id);
}

}  // namespace platform
