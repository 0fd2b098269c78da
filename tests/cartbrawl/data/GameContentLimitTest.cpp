// The game's own assets with values that used to pass and then break a match.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/ContentValidator.h"
#include "support/SceneTestContext.h"

namespace fs = std::filesystem;

// Writes a tiny project for each case with one bad asset in it and expects the validator to return
// exactly one message, naming the file, the asset type, the field and the limit.
TEST(GameContentLimits, ValuesPastTheirTypeAreOneErrorLineEach) {
    struct Case {
        const char* file;
        const char* content;
        const char* error;
    };
    // 4294967306 is 2^32 + 10, so cut to 32 bits it would pass as a harmless 10. 1e39 is above the
    // largest float, about 3.4e38. In the Speed case the first level is fine, so the index [1]
    // shows that the message points at the right entry.
    const Case cases[] = {
        {"assets/products/Gold.json", R"({"type": "GrabbableProductData", "m_Value": 4294967306})",
         "assets/products/Gold.json: asset type GrabbableProductData, field m_Value: 4294967306 is outside the "
         "whole-number range -2147483648 to 2147483647"},
        {"assets/upgrades/Speed.json",
         R"({"type": "UpgradeData", "m_UpgradeName": "Speed", "m_Levels": [{"Cost": 0, "Value": 0}, {"Cost": 5, "Value": 1e39}]})",
         "assets/upgrades/Speed.json: asset type UpgradeData, field m_Levels[1].Value: 1e+39 is not a finite number "
         "within ±3.40282e+38"},
        {"assets/upgrades/Income.json",
         R"({"type": "UpgradeData", "m_UpgradeName": "Income", "m_Levels": [{"Cost": 9999999999, "Value": 1}]})",
         "assets/upgrades/Income.json: asset type UpgradeData, field m_Levels[0].Cost: 9999999999 is outside the "
         "whole-number range -2147483648 to 2147483647"},
    };
    // The process id keeps test runs at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("game-limits-" + std::to_string(::getpid()));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A folder per case, so one bad file cannot add errors to the next case.
        const fs::path dir = root / std::to_string(n++);
        fs::create_directories(dir / "scenes");
        // A valid project with one empty scene, which leaves the asset as the only thing to
        // complain about.
        std::ofstream(dir / "project.json") << R"({"scenes": [{"name": "Main", "path": "Main"}]})";
        std::ofstream(dir / "scenes/Main.json") << R"({"objects": []})";
        fs::create_directories((dir / c.file).parent_path());
        std::ofstream(dir / c.file) << c.content;
        test::SceneTestContext ctx;
        // Comparing the whole list also fails on any extra error.
        EXPECT_EQ(platform::ContentValidator::Validate(ctx.Engine(), dir).errors, std::vector<std::string>{c.error});
    }
    fs::remove_all(root);
}
