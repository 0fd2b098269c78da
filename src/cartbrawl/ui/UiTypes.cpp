/*
 * Gathers the Register functions of the UI components behind one entry point, which passes the
 * same registry to each in turn. As the Register functions of TeamScoreItem, UpgradeButton and
 * WalletUI show, each call describes a component's type name and bindable members; no component is
 * created here.
 */
#include "cartbrawl/ui/UiTypes.h"

#include "cartbrawl/ui/BuffScreen.h"
#include "cartbrawl/ui/BuffUI.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "cartbrawl/ui/CountdownUIModifier.h"
#include "cartbrawl/ui/EndGameScreen.h"
#include "cartbrawl/ui/FirstRunHint.h"
#include "cartbrawl/ui/GameOverBonusScreen.h"
#include "cartbrawl/ui/GameOverScoreItem.h"
#include "cartbrawl/ui/GameOverScreen.h"
#include "cartbrawl/ui/ItemCollectCount.h"
#include "cartbrawl/ui/LevelProgression.h"
#include "cartbrawl/ui/LevelSelector.h"
#include "cartbrawl/ui/MatchEndPanel.h"
#include "cartbrawl/ui/MenuScreen.h"
#include "cartbrawl/ui/ProgressNotice.h"
#include "cartbrawl/ui/ResultScreen.h"
#include "cartbrawl/ui/RivalPlayerMarker.h"
#include "cartbrawl/ui/ScoreCounter.h"
#include "cartbrawl/ui/SpecialProductMarker.h"
#include "cartbrawl/ui/TeamScoreItem.h"
#include "cartbrawl/ui/UpgradeButton.h"
#include "cartbrawl/ui/WalletUI.h"

namespace com::zarvo::cartbrawl::ui {

// Each entry calls a static member of its class, so a component added to this list also needs its
// header included above.
void RegisterUiTypes(platform::TypeRegistry& registry) {
    FirstRunHint::Register(registry);
    CountdownUI::Register(registry);
    CountdownUIModifier::Register(registry);
    BuffScreen::Register(registry);
    BuffUI::Register(registry);
    UpgradeButton::Register(registry);
    // WalletUI is declared in the global namespace; the unqualified name still resolves because
    // lookup continues outward from this one.
    WalletUI::Register(registry);
    MatchEndPanel::Register(registry);
    TeamScoreItem::Register(registry);
    ScoreCounter::Register(registry);
    EndGameScreen::Register(registry);
    GameOverScoreItem::Register(registry);
    ItemCollectCount::Register(registry);
    ResultScreen::Register(registry);
    GameOverScreen::Register(registry);
    GameOverBonusScreen::Register(registry);
    ::LevelSelector::Register(registry);
    LevelProgression::Register(registry);
    MenuScreen::Register(registry);
    SpecialProductMarker::Register(registry);
    RivalPlayerMarker::Register(registry);
    ProgressNotice::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::ui
