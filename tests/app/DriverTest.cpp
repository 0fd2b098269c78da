// The test driver seen from outside: the real program started with --driver, spoken to
// line by line through its standard input and output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DriverClient.h"

namespace {

using nlohmann::json;
using test::DriverClient;

// The start arguments shared by the tests without a window. A fixed default seed keeps runs
// repeatable.
std::vector<std::string> Headless(unsigned seed = 7) { return {"--headless", "--seed", std::to_string(seed), "--scene", "Level 1"}; }

/// Sends a command that must succeed and returns its reply.
json Ok(DriverClient& c, const json& command) {
    // A reply without "ok" counts as a failure. The check does not stop the test, so the caller
    // still gets the failed reply and must cope with missing keys.
    json reply = c.Send(command);
    EXPECT_EQ(reply.value("ok", false), true) << command.dump() << " -> " << reply.dump();
    return reply;
}

/// The only object a find returns.
json One(DriverClient& c, const json& find) {
    // If the find failed, "objects" is missing and reads as null, whose size is 0. The count check
    // then reports it and the caller gets a null value instead of an index past the end.
    json objects = Ok(c, find)["objects"];
    EXPECT_EQ(objects.size(), 1u) << find.dump() << " -> " << objects.dump();
    return objects.empty() ? json() : objects[0];
}

// Distance on the ground: index 1, the height, is left out. Between [0, 5, 0] and [3, 1, 4] it is
// hypot(3, 4) = 5.
float FlatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// --- bad lines ------------------------------------------------------------------------------

struct BadLine {
    // The line is kept as raw text because some cases are not valid JSON and could not be built as
    // a json value.
    const char* line;
    const char* error;
};

// One session takes the whole table, so a refusal that upset the driver would show in the cases
// after it.
TEST(Driver, RefusesEachBadLineWithOneLineSayingWhatWasWrongAndGoesOn) {
    const BadLine cases[] = {
        {"{\"cmd\": ", "not JSON: parse error at line 1, column 9: syntax error while parsing value - unexpected end of input; "
                       "expected '[', '{', or a literal"},
        {"[1, 2]", "a command is a JSON object such as {\"cmd\": \"scene\"}, got [1,2]"},
        {"{}", "missing \"cmd\" (the command's name)"},
        {"{\"cmd\": 5}", "\"cmd\" must be a string, got 5"},
        {"{\"cmd\": \"fly\"}", "unknown command \"fly\""},
        {"{\"cmd\": \"scene\", \"extra\": 1}", "scene: unknown argument \"extra\""},
        {"{\"cmd\": \"step\"}", "step: give one of \"frames\", \"seconds\" or \"until\" (with \"max_seconds\")"},
        {"{\"cmd\": \"step\", \"frames\": \"ten\"}", "step: \"frames\" must be a whole number, got \"ten\""},
        {"{\"cmd\": \"step\", \"frames\": -1}", "step: \"frames\" must not be negative"},
        {"{\"cmd\": \"step\", \"until\": {\"log\": \"x\"}}", "step: \"until\" needs \"max_seconds\" (the longest wait)"},
        {"{\"cmd\": \"step\", \"until\": {\"moon\": \"x\"}, \"max_seconds\": 1}",
         "step: \"until\" must be one of {\"log\": TEXT}, {\"active\": PATH}, {\"inactive\": PATH}, {\"scene\": NAME}, got "
         "{\"moon\":\"x\"}"},
        {"{\"cmd\": \"find\"}", "find: give one of \"path\", \"name\", \"tag\" or \"component\""},
        {"{\"cmd\": \"find\", \"component\": \"Rocket\"}", "find: unknown component type \"Rocket\""},
        {"{\"cmd\": \"get\", \"object\": \"Nowhere/Nothing\", \"field\": \"position\"}", "get: no object at path \"Nowhere/Nothing\""},
        {"{\"cmd\": \"get\", \"object\": 999999, \"field\": \"position\"}", "get: no object with id 999999"},
        {"{\"cmd\": \"get\", \"object\": true, \"field\": \"position\"}",
         "get: \"object\" must be an id (a whole number) or a path (a string), got true"},
        {"{\"cmd\": \"get\", \"object\": \"GameController\"}", "get: missing \"field\""},
        {"{\"cmd\": \"get\", \"object\": \"GameController\", \"component\": \"Rocket\", \"field\": \"x\"}",
         "get: unknown component type \"Rocket\""},
        {"{\"cmd\": \"get\", \"object\": \"GameController\", \"component\": \"TeamScore\", \"field\": \"Score\"}",
         "get: object \"GameController\" has no TeamScore component"},
        {"{\"cmd\": \"get\", \"object\": \"GameController\", \"component\": \"GameController\", \"field\": \"m_Nope\"}",
         "get: GameController has no field or property \"m_Nope\""},
        {"{\"cmd\": \"get\", \"object\": \"GameController\", \"component\": \"GameController\", \"field\": \"OnGameEnd\"}",
         "get: GameController.OnGameEnd cannot be read (its type has no JSON form)"},
        {"{\"cmd\": \"get\", \"object\": \"GameController\", \"field\": \"altitude\"}",
         "get: unknown field \"altitude\" of an object (without \"component\" an object has: name, active, "
         "active_in_hierarchy, position, rotation, scale, screen_point, screen_rect, text, color, fill)"},
        {"{\"cmd\": \"get\", \"object\": \"GameController\", \"field\": \"text\"}", "get: object \"GameController\" has no label"},
        {"{\"cmd\": \"get\", \"static\": \"Bank\", \"field\": \"x\"}", "get: unknown static class \"Bank\""},
        {"{\"cmd\": \"get\", \"static\": \"Wallet\", \"field\": \"GOLD\"}", "get: Wallet has no field or property \"GOLD\""},
        {"{\"cmd\": \"get\", \"static\": \"Wallet\", \"component\": \"TeamScore\", \"field\": \"MONEY\"}",
         "get: \"component\" goes with \"object\""},
        {"{\"cmd\": \"set\", \"object\": \"GameController\", \"component\": \"GameController\", \"field\": \"m_GameTime\", "
         "\"value\": \"long\"}",
         "set: GameController.m_GameTime: expected a whole number, got string \"long\""},
        {"{\"cmd\": \"set\", \"object\": \"GameController\", \"component\": \"GameController\", \"field\": \"IsPaused\", "
         "\"value\": true}",
         "set: GameController.IsPaused is read-only"},
        {"{\"cmd\": \"set\", \"object\": \"GameController\", \"field\": \"position\", \"value\": [1, 2]}",
         "set: position: expected [x, y, z], got array [1,2]"},
        {"{\"cmd\": \"set\", \"static\": \"Wallet\", \"field\": \"MONEY\"}", "set: missing \"value\""},
        {"{\"cmd\": \"call\", \"object\": \"GameController\", \"component\": \"GameController\", \"method\": \"Fly\"}",
         "call: GameController has no method \"Fly\""},
        {"{\"cmd\": \"call\", \"object\": \"GameController\", \"method\": \"PauseGame\"}",
         "call: missing \"component\" (the type whose method to call)"},
        {"{\"cmd\": \"tap\"}", "tap: give \"object\" (id or path) or \"x\" and \"y\""},
        {"{\"cmd\": \"tap\", \"x\": 10, \"y\": \"top\"}", "tap: \"y\" must be a number, got \"top\""},
        {"{\"cmd\": \"drag\", \"from\": [1], \"to\": [2, 3]}", "drag: \"from\" must be a screen point [x, y], got [1]"},
        {"{\"cmd\": \"drag\", \"from\": [1, 1]}", "drag: missing \"to\""},
        {"{\"cmd\": \"press\", \"x\": 1}", "press: needs \"x\" and \"y\" (screen pixels)"},
        {"{\"cmd\": \"log\", \"since\": 1.5}", "log: \"since\" must be a whole number, got 1.5"},
        {"{\"cmd\": \"clock\", \"set\": \"tomorrow\"}",
         "clock: \"set\" must be an ISO 8601 time \"YYYY-MM-DDTHH:MM:SS\" (local, or with \"Z\" or \"+HH:MM\"), got "
         "\"tomorrow\""},
        {"{\"cmd\": \"app\"}", "app: give \"pause\": true or \"resume\": true"},
        {"{\"cmd\": \"app\", \"pause\": false}", "app: \"pause\" and \"resume\" take true"},
        {"{\"cmd\": \"ads\", \"do\": \"dance\"}", "ads: \"do\" is one of close, press_close, earn_reward"},
        {"{\"cmd\": \"screenshot\", \"file\": \"shot.png\"}", "screenshot: needs a window; run without --headless"},
    };
    DriverClient c(Headless());
    // The start scene loads in the first frame, so without these steps the cases that name
    // GameController would fail for lack of the object. They also set the frame count, 2, that is
    // checked again at the end.
    Ok(c, {{"cmd", "step"}, {"frames", 2}});
    for (const BadLine& bad : cases) {
        // With exceptions turned off, a reply that is not JSON becomes a discarded value. That is
        // no object, so the assertion below reports the case instead of the test ending in a parse
        // exception.
        const json reply = json::parse(c.SendLine(bad.line), nullptr, false);
        ASSERT_TRUE(reply.is_object()) << bad.line;
        // The whole object is compared, so an extra key in the reply fails as much as a different
        // wording.
        EXPECT_EQ(reply, (json{{"ok", false}, {"error", bad.error}})) << bad.line;
    }
    // Nothing was run or changed by the refused lines, and the driver still answers.
    const json scene = Ok(c, {{"cmd", "step"}, {"frames", 0}});
    // A step of 0 frames reports the state without advancing it. The count is still the 2 from
    // before the table, although several refused lines were step commands.
    EXPECT_EQ(scene["frame"], 2);
    EXPECT_EQ(scene["scene"], "Level 1");
    std::vector<std::string> trailing;
    EXPECT_EQ(c.Close(&trailing), 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(trailing.empty()) << trailing.front();
}

// --- a match played from outside ---------------------------------------------------------------

/// Plays Level 1 from the title tap to the end panel, checking as it goes; returns every
/// reply in order.
std::vector<std::string> PlayLevel1(unsigned seed) {
    // A fresh program for each call, so two calls with one seed share no running state and their
    // replies can be compared.
    DriverClient c(Headless(seed));
    std::vector<std::string> replies;
    // Records the reply as text for the replay comparison. Lookups made through One are checked
    // but not recorded. Object keys are dumped in sorted order, so equal replies give equal text.
    auto send = [&](const json& command) {
        json reply = Ok(c, command);
        replies.push_back(reply.dump());
        return reply;
    };

    EXPECT_EQ(send({{"cmd", "step"}, {"until", {{"scene", "Level 1"}}}, {"max_seconds", 5}})["reached"], true);
    send({{"cmd", "step"}, {"frames", 2}});

    // The label that reads "TAP TO START", found among the interface's labels.
    json start;
    const json labels = send({{"cmd", "find"}, {"component", "TextLabel"}})["objects"];
    for (const json& label : labels)
        if (send({{"cmd", "get"}, {"object", label["id"]}, {"field", "text"}})["value"] == "TAP TO START") start = label;
    // The fatal ASSERT macros need a function that returns void. Here a check that later lines
    // depend on is therefore an EXPECT followed by an explicit return.
    EXPECT_TRUE(start.is_object()) << "no label reads TAP TO START";
    if (!start.is_object()) return replies;
    const json tapped = send({{"cmd", "tap"}, {"object", start["id"]}});
    // The count adds up from the start: 1 frame until the scene is loaded, 2 stepped, and 2 for
    // the tap make 5.
    EXPECT_EQ(tapped["frame"], 5);  // pressed for one frame, released in the next

    // The start countdown runs; the match begins when the game countdown shows.
    const json gameCountdown = One(c, {{"cmd", "find"}, {"name", "GameCountdown"}});
    const json started = send({{"cmd", "step"}, {"until", {{"active", gameCountdown["path"]}}}, {"max_seconds", 5}});
    EXPECT_EQ(started["reached"], true);
    // Time counts from the start of the session. The 5 frames so far take about 0.08 s at 60 per
    // second, which leaves about 3 s for the start countdown.
    EXPECT_NEAR(started["time"].get<double>(), 3.1, 0.2);
    const json player = One(c, {{"cmd", "find"}, {"component", "CharacterPlayer"}});
    EXPECT_EQ(send({{"cmd", "get"}, {"object", "Camera Rig"}, {"component", "CameraFollow"}, {"field", "HasGameStarted"}})["value"], true);
    EXPECT_EQ(send({{"cmd", "get"}, {"object", player["id"]}, {"component", "CharacterIOInput"}, {"field", "enabled"}})["value"], true);
    // A reference field reads as an object holding the target's id under "object" and its path.
    // That id is used below to ask for the ProductGrabber component, which need not sit on the
    // player object itself.
    const json grabber = send({{"cmd", "get"}, {"object", player["id"]}, {"component", "Character"}, {"field", "m_ProductGrabber"}})["value"];
    EXPECT_TRUE(grabber.is_object()) << grabber.dump();
    if (!grabber.is_object()) return replies;
    const float speed = send({{"cmd", "get"}, {"object", player["id"]}, {"component", "CharacterIOMovement"}, {"field", "MaxSpeed"}})["value"];
    // The speed is a divisor when the drag times are worked out, so zero would make them
    // meaningless.
    EXPECT_GT(speed, 0.0f);

    // Drag the character onto the nearest loose product, re-aiming after each drag.
    int carried = 0;
    // Several tries are allowed because a single drag may miss: products can move or be taken by
    // another character in the meantime. The loop ends as soon as one is carried.
    for (int attempt = 0; attempt < 8 && carried == 0; ++attempt) {
        const json at = send({{"cmd", "get"}, {"object", player["id"]}, {"field", "position"}})["value"];
        json nearest;
        float best = 1e9f;
        const json products = send({{"cmd", "find"}, {"component", "GrabbableProduct"}})["objects"];
        for (const json& p : products) {
            // A product with a grabber is already being carried, so it is no target.
            if (!send({{"cmd", "get"}, {"object", p["id"]}, {"component", "GrabbableProduct"}, {"field", "Grabber"}})["value"].is_null())
                continue;
            const float d = FlatDistance(send({{"cmd", "get"}, {"object", p["id"]}, {"field", "position"}})["value"], at);
            // The comma keeps both assignments under the one condition, so the distance and the
            // product stay a pair.
            if (d < best) best = d, nearest = p;
        }
        EXPECT_TRUE(nearest.is_object()) << "no loose product";
        if (!nearest.is_object()) break;
        // Travel time plus 0.3 s of slack, capped at 3 s so that a far target is aimed at again on
        // the way. At speed 4, a product 6 units away gives 1.5 + 0.3 = 1.8 s, and one 20 units
        // away gives 5.3, cut to 3.
        const double seconds = std::min(3.0, best / speed + 0.3);
        // Must be read before the drag: the character moves during it, and its screen point
        // afterwards would no longer be where the press began.
        const json from = send({{"cmd", "get"}, {"object", player["id"]}, {"field", "screen_point"}})["value"];
        send({{"cmd", "drag"}, {"from", player["id"]}, {"to", nearest["id"]}, {"seconds", seconds}});
        // The input took the press where the drag began.
        const json anchor = send({{"cmd", "get"}, {"object", player["id"]}, {"component", "CharacterIOInput"}, {"field", "LastTouchPosition"}})["value"];
        EXPECT_NEAR(anchor[0].get<double>(), from[0].get<double>(), 1e-3);
        EXPECT_NEAR(anchor[1].get<double>(), from[1].get<double>(), 1e-3);
        carried = send({{"cmd", "get"}, {"object", grabber["object"]}, {"component", "ProductGrabber"}, {"field", "ProductsCarryingCount"}})["value"];
    }
    EXPECT_GE(carried, 1) << "the character never took a product";
    const json stack = send({{"cmd", "get"}, {"object", grabber["object"]}, {"component", "ProductGrabber"}, {"field", "CarryingProducts"}})["value"];
    // The count and the list are separate properties of the grabber and have to agree.
    EXPECT_EQ(stack.size(), static_cast<std::size_t>(carried));

    // The player's team score, through the character's drop area.
    const json home = send({{"cmd", "get"}, {"object", player["id"]}, {"component", "Character"}, {"field", "m_DropArea"}})["value"];
    // The score belongs to the team, not the character: the drop area's object also carries the
    // TeamScore component, so its id leads there.
    EXPECT_TRUE(home.is_object()) << home.dump();
    if (!home.is_object()) return replies;
    const json scoreNow = send({{"cmd", "get"}, {"object", home["object"]}, {"component", "TeamScore"}, {"field", "Score"}})["value"];
    EXPECT_TRUE(scoreNow.is_number_integer());
    EXPECT_GE(scoreNow.get<int>(), 0);

    // To the end of the match: the result screen shows the team's row and pays its score.
    const json results = One(c, {{"cmd", "find"}, {"component", "GameOverScreen"}});
    // The result screen has to start hidden, or the wait below would not show that the match
    // brought it up.
    EXPECT_EQ(send({{"cmd", "get"}, {"object", results["id"]}, {"field", "active"}})["value"], false);
    // The limit is in game time and only has to exceed the match length. If it runs out, "reached"
    // is false and the next check fails.
    const json ended = send({{"cmd", "step"}, {"until", {{"active", "HUD/Results/Card/PlayAgain"}}}, {"max_seconds", 120}});
    EXPECT_EQ(ended["reached"], true);
    EXPECT_GT(ended["time"].get<double>(), 90.0);
    EXPECT_EQ(send({{"cmd", "get"}, {"object", results["id"]}, {"component", "GameOverScreen"}, {"field", "HasCounted"}})["value"], true);
    const json finalScore = send({{"cmd", "get"}, {"object", results["id"]}, {"component", "GameOverScreen"}, {"field", "PlayerScore"}})["value"];
    // Reading a non-number as int would throw, so the type is checked first and the function
    // leaves early.
    EXPECT_TRUE(finalScore.is_number_integer()) << finalScore.dump();
    if (!finalScore.is_number_integer()) return replies;
    // The first reading was taken during the match, so the final score may have grown since but
    // must not be lower.
    EXPECT_GE(finalScore.get<int>(), scoreNow.get<int>());
    EXPECT_EQ(send({{"cmd", "get"}, {"object", "HUD/Results/Card/Rows/Team1/Score"}, {"field", "text"}})["value"],
              "Team1: $ " + std::to_string(finalScore.get<int>()));
    // The first match pays the score as it is (the income track at its first level).
    EXPECT_EQ(send({{"cmd", "get"}, {"object", results["id"]}, {"component", "GameOverScreen"}, {"field", "Paid"}})["value"],
              static_cast<double>(finalScore.get<int>()));
    // Where the character and every product are at the end (spawns are random, so this
    // differs between seeds).
    send({{"cmd", "get"}, {"object", player["id"]}, {"field", "position"}});
    const json products = send({{"cmd", "find"}, {"component", "GrabbableProduct"}})["objects"];
    // An empty list would leave no product positions in the replies, and the replay comparison
    // would then say less about the spawns.
    EXPECT_FALSE(products.empty());
    for (const json& product : products) send({{"cmd", "get"}, {"object", product["id"]}, {"field", "position"}});
    // The match clock ran out and went away.
    EXPECT_EQ(send({{"cmd", "get"}, {"object", gameCountdown["id"]}, {"field", "active_in_hierarchy"}})["value"], false);
    std::vector<std::string> trailing;
    EXPECT_EQ(c.Close(&trailing), 0);
    EXPECT_TRUE(trailing.empty());
    return replies;
}

/// Where every product of "Level 2" is twenty seconds into its match.
std::vector<std::string> ProductsAfterAWhile(unsigned seed) {
    // Uses Level 2 and returns only product positions, so two results differ because of where
    // products are and not because of other replies.
    DriverClient c({"--headless", "--seed", std::to_string(seed), "--scene", "Level 2"});
    Ok(c, {{"cmd", "step"}, {"until", {{"scene", "Level 2"}}}, {"max_seconds", 5}});
    Ok(c, {{"cmd", "step"}, {"frames", 2}});
    // The match has to be started first; the 20 seconds below then give the spawners time to work.
    Ok(c, {{"cmd", "tap"}, {"object", "HUD/Menu/Tap To Start"}});
    Ok(c, {{"cmd", "step"}, {"seconds", 20}});
    std::vector<std::string> out;
    const json products = Ok(c, {{"cmd", "find"}, {"component", "GrabbableProduct"}})["objects"];
    for (const json& p : products)
        out.push_back(Ok(c, {{"cmd", "get"}, {"object", p["id"]}, {"field", "position"}})["value"].dump());
    // Two empty lists would be equal, so this tells a lack of products apart from a seed without
    // effect.
    EXPECT_FALSE(out.empty());
    c.Close(nullptr);
    return out;
}

TEST(Driver, PlaysLevel1FromTheTitleTapToTheEndPanel) {
    const std::vector<std::string> replies = PlayLevel1(7);
    // Guards against a run that returned early with few replies.
    EXPECT_GT(replies.size(), 20u);
}

TEST(Driver, AHeadlessSessionWithTheSameSeedReplaysWithTheSameReplies) {
    // Both runs use seed 11 in separate processes, so a difference points to something other than
    // the seed steering the game, such as real time or unordered data.
    const std::vector<std::string> first = PlayLevel1(11);
    const std::vector<std::string> second = PlayLevel1(11);
    // Equal lengths are needed before the loop, which indexes both lists with one counter.
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first difference, because the replies after it would probably differ as a
    // consequence.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "reply " << i;
    // The seed matters: another one plays another match. (The tutorial has nothing random in
    // it, so this is told by a level whose spawns are random.)
    EXPECT_NE(ProductsAfterAWhile(11), ProductsAfterAWhile(12));
}

}  // namespace

namespace {

// --- reading and writing state -------------------------------------------------------------

struct RoundTrip {
    // Holds just the keys that say where the field lives. The test copies them into both commands,
    // so a write and its read always address the same place.
    json target;  // object/asset/static and component
    const char* field;
    json value;     // what is written ...
    json readBack;  // ... and what reading it gives (null: the same)
};

// All cases share one session and their writes stay in force, which is why the preferences checked
// at the end hold the values written by the static cases.
TEST(Driver, WritesFieldsPropertiesAssetStateAndStaticStateAndReadsThemBackAsJson) {
    DriverClient c(Headless());
    Ok(c, {{"cmd", "step"}, {"frames", 2}});
    const json player = One(c, {{"cmd", "find"}, {"path", "Player"}});
    const json camera = One(c, {{"cmd", "find"}, {"tag", "MainCamera"}});
    // The colour shows why a read-back value is needed: it is written as "#FF000080" and read as
    // four channels from 0 to 1, where hex 80 is 128 and 128 / 255 is about 0.502. The buff asset
    // is addressed once with its folder and once by bare name.
    const RoundTrip cases[] = {
        // The object's own values.
        {{{"object", "Player"}}, "position", json::array({1.5, 0.25, -2}), nullptr},
        {{{"object", "Player"}}, "rotation", json::array({0, 90, 0}), nullptr},
        {{{"object", "HUD/Menu/Tap To Start/Label"}}, "text", "GO", nullptr},
        {{{"object", "HUD/Menu/Tap To Start/Label"}}, "color", "#FF000080", json::array({1.0, 0.0, 0.0, 128 / 255.0f})},
        // Authored fields of every kind: float, int, enum by name, reference.
        {{{"object", player["id"]}, {"component", "CharacterIOMovement"}}, "m_Speed", 4.5, nullptr},
        {{{"object", "GameController"}, {"component", "GameController"}}, "m_GameTime", 30, nullptr},
        {{{"object", "HUD/Match/GameCountdown"}, {"component", "Image"}}, "m_FillMethod", "Radial360", nullptr},
        {{{"object", "Camera Rig"}, {"component", "CameraFollow"}}, "m_Target", {{"path", "GameController"}},
         {{"object", nullptr}, {"path", "GameController"}}},
        // Code-set state with a setter, a behaviour's switch, a data asset, static classes.
        {{{"object", player["id"]}, {"component", "CharacterIOMovement"}}, "MaxSpeed", 7.25, nullptr},
        {{{"object", player["id"]}, {"component", "CharacterIOInput"}}, "enabled", true, nullptr},
        {{{"asset", "buffs/SpeedBuff"}}, "IsActive", true, nullptr},
        {{{"asset", "SpeedBuff"}}, "IsActive", false, nullptr},
        {{{"static", "Wallet"}}, "MONEY", 25, 25.0},
        {{{"static", "PlayerData"}}, "GamesPlayed", 2, nullptr},
    };
    for (const RoundTrip& t : cases) {
        // Starts from a copy of the target, so the table entry stays unchanged and can be copied
        // again for the get command.
        json set = t.target;
        set["cmd"] = "set";
        set["field"] = t.field;
        set["value"] = t.value;
        json get = t.target;
        get["cmd"] = "get";
        get["field"] = t.field;
        Ok(c, set);
        json expected = t.readBack.is_null() ? t.value : t.readBack;
        json read = Ok(c, get)["value"];
        // The id of a referenced object is not known in advance, so it is taken from the reply and
        // only the rest, the path, is really compared. The id gets its own check after the loop.
        if (expected.is_object() && expected.contains("object")) expected["object"] = read.value("object", json());
        // Four elements mark a colour, since positions and rotations have three. The size is
        // asserted before the channels are indexed.
        if (expected.is_array() && expected.size() == 4) {  // colour channels are floats
            ASSERT_EQ(read.size(), 4u) << set.dump();
            for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(read[i].get<double>(), expected[i].get<double>(), 1e-6) << set.dump();
            continue;
        }
        // Rotations have the same shape as positions, so the field name has to tell them apart.
        // Angles get a tolerance, while positions go on to the exact comparison below.
        if (std::string(t.field) == "rotation") {  // Euler angles come back in [0, 360)
            for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(read[i].get<double>(), expected[i].get<double>(), 1e-3) << set.dump();
            continue;
        }
        // Exact equality works because the table's fractions, such as 4.5, 0.25 and 7.25, are
        // exact in binary. A value like 0.1 would change on its way through a float field and fail
        // here.
        EXPECT_EQ(read, expected) << set.dump();
    }
    // A reference reads back with the id that finds the object.
    const json target = Ok(c, {{"cmd", "get"}, {"object", "Camera Rig"}, {"component", "CameraFollow"}, {"field", "m_Target"}})["value"];
    // Closes the gap left in the loop, where the id was copied from the reply: a separate find by
    // name must give the same id.
    EXPECT_EQ(One(c, {{"cmd", "find"}, {"name", "GameController"}})["id"], target["object"]);
    // A second object must have another id, or the match above could come from an id shared by all
    // objects.
    EXPECT_NE(camera["id"], target["object"]);
    // Lists read as lists; the static classes wrote through to the stored preferences.
    // (Level 1 is the tutorial: no spawners, but its lessons list their products.)
    const json lessons = Ok(c, {{"cmd", "get"}, {"object", "Tutorial"}, {"component", "TutorialController"}, {"field", "m_FirstProducts"}})["value"];
    ASSERT_TRUE(lessons.is_array());
    EXPECT_EQ(lessons.size(), 3u);
    const json prefs = Ok(c, {{"cmd", "prefs"}})["prefs"];
    // The whole set of preferences is compared, so a stray key left by another write, such as the
    // buff's state, would fail too.
    EXPECT_EQ(prefs, (json{{"GAMES_PLAYED", 2}, {"Wallet.MONEY", 25.0}}));
    // A method without an argument runs: the controller pauses.
    EXPECT_EQ(Ok(c, {{"cmd", "get"}, {"object", "GameController"}, {"component", "GameController"}, {"field", "IsPaused"}})["value"], false);
    // The property is read before and after the call, so the change can be put down to the method.
    // IsPaused is read-only and could not be set directly.
    Ok(c, {{"cmd", "call"}, {"object", "GameController"}, {"component", "GameController"}, {"method", "PauseGame"}});
    EXPECT_EQ(Ok(c, {{"cmd", "get"}, {"object", "GameController"}, {"component", "GameController"}, {"field", "IsPaused"}})["value"], true);
    EXPECT_EQ(c.Close(), 0);
}

// --- time, the log and the device ------------------------------------------------------------

TEST(Driver, StepsUntilALogLineOrTheLimitAndListsTheLogAfterASequenceNumber) {
    DriverClient c(Headless());
    // Nothing starts the match: the wait runs out at its limit.
    const json waited = Ok(c, {{"cmd", "step"}, {"until", {{"log", "GameStart"}}}, {"max_seconds", 0.5}});
    EXPECT_EQ(waited["reached"], false);
    // Half a second is 30 frames, so the session advances at 60 frames per second of game time,
    // counted from frame 0.
    EXPECT_EQ(waited["frame"], 30);
    // Taps a screen pixel instead of naming an object, so whatever control lies under that point
    // takes the press.
    Ok(c, {{"cmd", "tap"}, {"x", 270}, {"y", 480}});
    const json started = Ok(c, {{"cmd", "step"}, {"until", {{"log", "GameStart"}}}, {"max_seconds", 10}});
    EXPECT_EQ(started["reached"], true);
    const json all = Ok(c, {{"cmd", "log"}});
    // The first line is indexed right below, so an empty log must stop the test here.
    ASSERT_GE(all["lines"].size(), 1u);
    EXPECT_EQ(all["lines"][0]["seq"], 1);
    // The ad units write their start-up lines too: the match's start is the line that ends the wait.
    std::size_t at = 0;
    while (at + 1 < all["lines"].size() && all["lines"][at]["text"].get<std::string>().find("GameStart") == std::string::npos) ++at;
    // The search ends on the last line at the latest, so the index is valid even if no line
    // matches. The text check below then reports the miss.
    const json& first = all["lines"][at];
    EXPECT_EQ(first["level"], "info");
    EXPECT_EQ(first["frame"], started["frame"]);  // the wait stopped in the frame that wrote it
    EXPECT_DOUBLE_EQ(first["time"].get<double>(), started["time"].get<double>());
    EXPECT_NE(first["text"].get<std::string>().find("GameStart"), std::string::npos);
    // "since" leaves out the number it is given: asking from the last known line returns nothing,
    // and "last" stays as it was. A caller can therefore poll with the previous "last" without
    // seeing a line twice.
    const json later = Ok(c, {{"cmd", "log"}, {"since", all["last"]}});
    EXPECT_TRUE(later["lines"].empty());
    EXPECT_EQ(later["last"], all["last"]);
    // A wait that already holds takes no frame.
    const json already = Ok(c, {{"cmd", "step"}, {"until", {{"inactive", "HUD/Menu/Tap To Start"}}}, {"max_seconds", 1}});
    EXPECT_EQ(already["reached"], true);
    // The frame is still the one in which the match started, so the condition was tested before
    // any frame was run.
    EXPECT_EQ(already["frame"], started["frame"]);
    // The log also went to standard error, as usual.
    EXPECT_EQ(c.Close(), 0);
    // Read after Close, when the program has ended and can write no more.
    EXPECT_NE(c.StderrText().find("GameStart"), std::string::npos);
}

TEST(Driver, MovesTheLocalClockPausesTheAppAndReportsVibrations) {
    DriverClient c(Headless());
    // The first 16 characters end at the minute, so seconds that pass after the clock is set do
    // not matter.
    EXPECT_EQ(Ok(c, {{"cmd", "clock"}, {"set", "2030-06-01T08:00:00"}})["local"].get<std::string>().substr(0, 16), "2030-06-01T08:00");
    // 86400 seconds are one day: the date moves from the 1st to the 2nd and the time of day stays.
    EXPECT_EQ(Ok(c, {{"cmd", "clock"}, {"advance_seconds", 86400}})["local"].get<std::string>().substr(0, 16), "2030-06-02T08:00");
    EXPECT_EQ(Ok(c, {{"cmd", "app"}, {"pause", true}})["paused"], true);
    EXPECT_EQ(Ok(c, {{"cmd", "app"}, {"resume", true}})["paused"], false);
    const json haptics = Ok(c, {{"cmd", "haptics"}});
    // Nothing has been played yet, so the shape of the list is checked and not its content.
    EXPECT_TRUE(haptics["vibrations"].is_array());
    EXPECT_EQ(haptics["can_vibrate"], true);
    const json scene = Ok(c, {{"cmd", "scene"}});
    EXPECT_EQ(scene["scene"], "");  // no frame has run: the start scene loads in the first
    ASSERT_TRUE(scene["scenes"].is_array());
    EXPECT_NE(std::find(scene["scenes"].begin(), scene["scenes"].end(), "Level 1"), scene["scenes"].end());
    EXPECT_EQ(c.Close(), 0);
}

TEST(Driver, QuitEndsTheProgramAtOnceWithStatusZero) {
    DriverClient c(Headless());
    // The raw line is compared, which fixes the exact reply text and shows that the program
    // answers before it ends.
    EXPECT_EQ(c.SendLine("{\"cmd\": \"quit\"}"), "{\"ok\":true}");
    std::vector<std::string> trailing;
    EXPECT_EQ(c.Close(&trailing), 0);
    EXPECT_TRUE(trailing.empty());
}

TEST(Driver, InTheWindowFramesRunInRealTimeAndAScreenshotIsSaved) {
    // The second list sets environment variables for the program. SDL's offscreen video driver
    // lets the window path run on a machine without a display.
    DriverClient c({"--seed", "3", "--scene", "Level 1"}, {"SDL_VIDEODRIVER=offscreen", "MESA_GLES_VERSION_OVERRIDE=3.0"});
    const json reached = Ok(c, {{"cmd", "step"}, {"until", {{"scene", "Level 1"}}}, {"max_seconds", 10}});
    EXPECT_EQ(reached["reached"], true);
    // The picture goes into the data folder of this client, so sessions running side by side do
    // not overwrite each other's file.
    const std::filesystem::path shot = c.DataDir() / "shot.png";
    const json saved = Ok(c, {{"cmd", "screenshot"}, {"file", shot.string()}});
    // A later frame number shows that the picture comes from a frame run after the wait had ended.
    EXPECT_GT(saved["frame"].get<int>(), reached["frame"].get<int>());
    // file_size throws if the file is missing. The lower bound rules out an empty file or a bare
    // header, but says nothing about what the picture shows.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // The start control sits in the lower part of the portrait screen and takes a tap.
    const json rect = Ok(c, {{"cmd", "get"}, {"object", "HUD/Menu/Tap To Start"}, {"field", "screen_rect"}})["value"];
    EXPECT_GT(rect["width"].get<double>(), 0.0);
    Ok(c, {{"cmd", "tap"}, {"object", "HUD/Menu/Tap To Start"}});
    // Frames follow real time here, so the test waits for the effect of the tap instead of
    // counting on a fixed frame.
    EXPECT_EQ(Ok(c, {{"cmd", "step"}, {"until", {{"inactive", "HUD/Menu/Tap To Start"}}}, {"max_seconds", 5}})["reached"], true);
    EXPECT_EQ(c.Close(), 0);
}

}  // namespace
