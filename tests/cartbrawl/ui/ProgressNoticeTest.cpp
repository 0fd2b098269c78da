// The notice that tells the player their progress could not be read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cartbrawl/ui/ProgressNotice.h"
#include "platform/engine/Content.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/PersistentStorage.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using com::zarvo::cartbrawl::ui::ProgressNotice;
using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Each test gets a new folder of its own for the preference store. A test that needs a particular
// prefs.json writes it there before calling Start(), because that is where the store gets opened.
class ProgressNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place and returns the same buffer, so it needs a
        // writable string. The path is copied into dir before the string goes out of scope.
        std::string pattern = (fs::temp_directory_path() / "notice-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        // The store is process-wide: it is closed before its folder is deleted, and so that the
        // next test opens one on its own folder.
        PreferenceStore::CloseInstance();
        fs::remove_all(dir);
    }
    /// Starts the game's content at its first scene, as the program does; the notice is
    /// created once that scene has loaded.
    ProgressNotice& Start() {
        PreferenceStore::OpenInstance(dir);
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        ctx.Engine().RequestSceneLoad(0);
        ctx.Step();
        const auto notices = ctx.World().FindAll<ProgressNotice>();
        // An ASSERT cannot be used in a function that returns a value. With no notice at all,
        // at(0) throws and ends the test instead of reading past the end.
        EXPECT_EQ(notices.size(), 1u);
        return *notices.at(0);
    }
    static bool Shown(const ProgressNotice& n) { return n.m_Content->ActiveInHierarchy(); }
    static std::string Text(const ProgressNotice& n) { return n.m_Text->Text(); }

    test::SceneTestContext ctx;
    fs::path dir;
};

TEST_F(ProgressNoticeTest, NothingIsShownWhileProgressReadsAndSaves) {
    std::ofstream(dir / "prefs.json") << R"({"ints": {"GAMES_PLAYED": 1}})";
    ProgressNotice& notice = Start();
    EXPECT_FALSE(Shown(notice));
    EXPECT_EQ(notice.Message(), "");
    EXPECT_TRUE(notice.Object().KeepAlive()) << "it lives for the whole process";
}

TEST_F(ProgressNoticeTest, ADamagedFileIsToldWithItsKeptCopyForAWhile) {
    // The JSON breaks off after the key, so it cannot be parsed.
    std::ofstream(dir / "prefs.json") << "{\"ints\": ";
    ProgressNotice& notice = Start();
    const std::string kept = PreferenceStore::Instance().DamagedCopy().filename().string();
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(Shown(notice));
    EXPECT_EQ(Text(notice), "Your saved progress could not be read,\nso this game starts from zero.\nThe old file is "
                            "kept as\n" + kept);
    // Half a second past the limit, so the result does not hang on how the frames add up.
    ctx.StepSeconds(notice.m_SetAsideSeconds + 0.5f);
    EXPECT_FALSE(Shown(notice));
}

TEST_F(ProgressNoticeTest, SavesThatFailAreToldUntilOneWorksAgain) {
    ProgressNotice& notice = Start();
    EXPECT_FALSE(Shown(notice));
    const fs::path moved = dir.string() + "-away";
    fs::rename(dir, moved);  // the folder is gone: saves fail
    PreferenceStore::Instance().SetInt("GAMES_PLAYED", 3);
    EXPECT_FALSE(PreferenceStore::Instance().Save());
    ctx.Step();
    EXPECT_TRUE(Shown(notice));
    EXPECT_EQ(Text(notice), "Your progress is not being saved:\nthe data folder is missing.");
    // This also puts the folder back at the path that TearDown deletes.
    fs::rename(moved, dir);
    EXPECT_TRUE(PreferenceStore::Instance().Save());
    ctx.Step();
    EXPECT_FALSE(Shown(notice));
}

TEST_F(ProgressNoticeTest, StorageThatRefusesTheCopyIsToldUntilItTakesOneAgain) {
    // A browser keeps saves in its own storage; a private window may refuse them.
    ProgressNotice& notice = Start();
    platform::PersistentStorage::SetProblem("the browser refused to store it");
    ctx.Step();
    EXPECT_TRUE(Shown(notice));
    EXPECT_EQ(Text(notice), "Your progress is not being saved:\nthe browser refused to store it.");
    // The problem is static state that TearDown does not reset, so clearing it here also keeps it
    // from the next test.
    platform::PersistentStorage::SetProblem("");
    ctx.Step();
    EXPECT_FALSE(Shown(notice));
}

}  // namespace
