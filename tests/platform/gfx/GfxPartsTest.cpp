// The renderer's parts that need no GL context: meshes, text layout, poses, pixels, pointer.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>
#include <utility>

#include "platform/core/Log.h"
#include "platform/gfx/CharacterFigure.h"
#include "platform/gfx/FontAtlas.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/PrimitiveGeometry.h"
#include "platform/gfx/Screenshot.h"
#include "platform/input/ScriptedPointer.h"

using namespace platform;

namespace {

// Each test builds its own inputs, calls one part directly and compares plain numbers, so no
// objects are shared between tests. The mesh tests walk the vertex and index arrays of a built
// shape. The figure tests step a CharacterFigure with Advance, turn the pose it returns into head,
// hand and foot positions with Locate, and compare those; Emit is checked through the draw list it
// fills. A figure carries its motion from one Advance to the next, so the order and length of the
// steps inside a test matter. The font and PNG tests also read or write files.
struct ShapeCase {
    PrimitiveShape shape;
    glm::vec3 min, max;
};

TEST(PrimitiveGeometry, ShapesHaveTheirDocumentedSizeAndSoundTriangles) {
    // The corners are those of the unscaled mesh around the origin: the capsule and cylinder are 2
    // tall and 1 wide, the plane is 10 by 10 without height, the quad has no depth. Both levels of
    // detail must reach them, so a coarse mesh may drop vertices but not the outermost ones on
    // each axis.
    const ShapeCase cases[] = {
        {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const ShapeCase& c : cases)
    for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << ", detail " << static_cast<int>(detail));
        const PrimitiveGeometry g = PrimitiveGeometry::Build(c.shape, detail);
        glm::vec3 lo, hi;
        g.Bounds(lo, hi);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-3f);
            EXPECT_NEAR(hi[a], c.max[a], 1e-3f);
        }
        ASSERT_FALSE(g.indices.empty());
        EXPECT_EQ(g.indices.size() % 3, 0u);
        // ASSERT ends the test at the first bad index instead of reporting one failure for each.
        // The largest index allowed is the vertex count minus one.
        for (auto i : g.indices) ASSERT_LT(i, g.vertices.size());
        for (const auto& v : g.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    // The plane faces up, the quad faces a camera looking along +z.
    EXPECT_EQ(PrimitiveGeometry::Build(PrimitiveShape::Plane).vertices[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(PrimitiveGeometry::Build(PrimitiveShape::Quad).vertices[0].normal, glm::vec3(0, 0, -1));
}

TEST(PrimitiveGeometry, SphereNormalsPointOutwards) {
    const PrimitiveGeometry g = PrimitiveGeometry::Build(PrimitiveShape::Sphere);
    for (const auto& v : g.vertices) {
        // A vertex at the centre has no outward direction, and normalizing its zero-length
        // position would give NaN.
        if (glm::length(v.position) < 1e-4f) continue;
        // For unit vectors the dot product is the cosine of the angle between them, so 0.99 allows
        // a normal to lean about 8 degrees from the radius.
        EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.99f);
    }
}

// Culling draws a triangle only from the side it is wound counter-clockwise on: each must
// turn that side to where its normals point, and a closed shape must have no open edge, or
// a face goes missing or a gap shows the inside.
TEST(PrimitiveGeometry, TrianglesFaceTheirNormalsAndClosedShapesHaveNoOpenEdge) {
    struct Case {
        PrimitiveShape shape;
        // True when every edge is shared by two triangles. The plane and quad have an outer border
        // that belongs to one triangle only, so they skip the edge count.
        bool closed;
    };
    const Case cases[] = {{PrimitiveShape::Box, true},      {PrimitiveShape::Sphere, true}, {PrimitiveShape::Capsule, true},
                          {PrimitiveShape::Cylinder, true}, {PrimitiveShape::Cone, true},   {PrimitiveShape::Plane, false},
                          {PrimitiveShape::Quad, false}};
    for (const Case& c : cases)
    for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << ", detail " << static_cast<int>(detail));
        const PrimitiveGeometry g = PrimitiveGeometry::Build(c.shape, detail);
        // Rounds to a ten-thousandth of a unit, so corners stored several times with different
        // normals count as one point: 0.5 becomes 5000, and so does 0.50001. Comparing indices
        // instead would report an open edge wherever a vertex is duplicated.
        auto key = [](const glm::vec3& p) {
            const glm::ivec3 q = glm::ivec3(glm::round(p * 1e4f));
            return std::tuple<int, int, int>(q.x, q.y, q.z);
        };
        // Counts directed edges. A triangle a, b, d adds ab, bd and da; a neighbour wound the same
        // way runs along the shared edge in reverse and adds ba.
        std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
        int faces = 0;
        // Adding 2 to t, rather than taking 2 from the unsigned size, keeps the loop from running
        // on an empty index list.
        for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
            const auto& a = g.vertices[g.indices[t]];
            const auto& b = g.vertices[g.indices[t + 1]];
            const auto& d = g.vertices[g.indices[t + 2]];
            // The cross product points to the side from which a, b, d run counter-clockwise, and
            // its length is twice the triangle's area.
            const glm::vec3 n = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle with no area has no direction to test, and its collapsed edges would
            // upset the count below.
            if (glm::length(n) < 1e-7f) continue;  // the point at a pole
            ++faces;
            // 0.2 is the cosine of about 78 degrees. The bound is loose because a flat facet can
            // lean well away from the averaged normals of its corners, while a reversed triangle
            // gives a negative value.
            EXPECT_GT(glm::dot(glm::normalize(n), glm::normalize(a.normal + b.normal + d.normal)), 0.2f) << "triangle " << t / 3;
            ++edges[{key(a.position), key(b.position)}];
            ++edges[{key(b.position), key(d.position)}];
            ++edges[{key(d.position), key(a.position)}];
        }
        // Without this, a mesh made only of skipped triangles would pass.
        EXPECT_GT(faces, 0);
        if (!c.closed) continue;
        int open = 0;
        for (const auto& [edge, count] : edges) {
            // Looks up the reverse edge with find, since operator[] would insert missing edges
            // into the map being walked. A count above 1 means two triangles run along the edge in
            // the same direction, which happens when one of them is flipped or doubled.
            const auto back = edges.find({edge.second, edge.first});
            if (count != 1 || back == edges.end() || back->second != 1) ++open;
        }
        EXPECT_EQ(open, 0) << "edges without one partner running the other way";
    }
}

TEST(FontAtlas, LaysOutLinesAndAlignsThem) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(FontAtlas::DefaultPath(), error)) << error;
    const glm::vec2 one = font.Measure("Cart", 32.0f);
    const glm::vec2 two = font.Measure("Cartbrawl", 32.0f);
    EXPECT_GT(one.x, 20.0f);
    // Nine letters against four would be 2.25 times as wide if all were equal; 1.8 leaves room for
    // narrow ones.
    EXPECT_GT(two.x, one.x * 1.8f);
    EXPECT_NEAR(font.Measure("Cartbrawl", 64.0f).x, two.x * 2.0f, 1.0f);
    // The block is as wide as its widest line and as tall as its number of lines times the line
    // height.
    const glm::vec2 lines = font.Measure("Cart\nCartbrawl", 32.0f);
    EXPECT_FLOAT_EQ(lines.x, two.x);
    EXPECT_FLOAT_EQ(lines.y, 2.0f * font.LineHeight(32.0f));

    // Right-aligned: the short line ends where the long one does.
    std::vector<GlyphQuad> quads;
    font.Layout("ab\nabcdef", 32.0f, 1.0f, quads);
    // The line break makes no quad: 2 + 6 letters give 8. Quads 0 and 1 are the first line, 2 to 7
    // the second, so 1 and 7 are the last letters of their lines.
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_NEAR(quads[1].max.x, quads[7].max.x, 3.0f);
    EXPECT_LT(quads[2].max.y, quads[0].min.y);  // the second line is below the first
    // Every glyph lies inside the block, below its top edge.
    for (const GlyphQuad& q : quads) EXPECT_LE(q.max.y, 0.5f);
}

TEST(FontAtlas, MissingFileIsAnErrorNamingIt) {
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // After a failed load the atlas stays unloaded, and measuring gives a zero size rather than an
    // error.
    EXPECT_FALSE(font.Loaded());
    EXPECT_EQ(font.Measure("x", 10.0f), glm::vec2(0.0f));
}

TEST(Screenshot, FlipsRowsAndMakesPixelsOpaque) {
    // Two rows of two pixels, as GL reads them: bottom row first.
    std::vector<unsigned char> px = {1, 2, 3, 0, 4, 5, 6, 10, 7, 8, 9, 20, 10, 11, 12, 30};
    // Works in place on four bytes per pixel. Whole rows trade places while pixels keep their
    // order within a row, and the alpha values 0, 10, 20 and 30 are all overwritten with 255.
    FlipRowsOpaque(px, 2, 2);
    const std::vector<unsigned char> want = {7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255};
    EXPECT_EQ(px, want);
}

TEST(Screenshot, PngRoundTripsAndBadPathsFail) {
    const std::string path = std::string(CARTBRAWL_TEST_BINARY_DIR) + "/gfx-roundtrip.png";
    // Six pixels of four bytes, 3 wide and 2 high. The unequal sides make a swap of width and
    // height show.
    const std::vector<unsigned char> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255, 1, 2, 3, 255, 4, 5, 6, 255};
    ASSERT_TRUE(WritePng(path, 3, 2, px));
    int w = 0, h = 0;
    std::vector<unsigned char> back;
    ASSERT_TRUE(ReadPng(path, w, h, back));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, px);
    // Has to exist before the failing calls, whose messages are looked up in it.
    LogCapture log;
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 3, 2, px));
    EXPECT_TRUE(log.Contains("cannot write \"/nonexistent-dir/x.png\""));
    // The path was writable a moment ago, so only the missing pixels (0 bytes where 3 * 2 * 4 = 24
    // are needed) can make this fail.
    EXPECT_FALSE(WritePng(path, 3, 2, {}));  // too few pixels for the size
    EXPECT_TRUE(log.Contains("no pixels to write"));
    EXPECT_FALSE(ReadPng("/nonexistent-dir/x.png", w, h, back));
}

// Advances in frames of a sixtieth of a second and returns the last pose. The figure is taken by
// reference, so a second call carries on from where the first stopped. With zero seconds it
// returns a default pose and leaves the figure untouched.
CharacterPose PoseAfter(CharacterFigure& f, const CharacterPoseInput& in, float seconds) {
    CharacterPose p;
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) p = f.Advance(in, 1.0f / 60.0f);
    return p;
}

TEST(CharacterFigure, IdleStandsUprightWithFeetOnTheGround) {
    CharacterFigure f;
    const auto l = CharacterFigure::Locate(PoseAfter(f, {}, 1.0f));
    EXPECT_NEAR(l.headTop.y, CharacterFigure::c_Height, 0.1f);
    for (const auto& foot : l.feet) EXPECT_NEAR(foot.y, 0.0f, 0.05f);
    for (const auto& hand : l.hands) EXPECT_LT(hand.y, 1.2f);
}

TEST(CharacterFigure, CarryingHoldsTheHandsAboveTheHead) {
    CharacterFigure f;
    CharacterPoseInput in;
    in.carrying = true;
    in.speed = 4.0f;
    in.speedMultiplier = 1.0f;
    // Stops in the middle of a run, so the hands must stay up while the body moves; the head is
    // taken from the same pose.
    const auto l = CharacterFigure::Locate(PoseAfter(f, in, 0.7f));
    for (const auto& hand : l.hands) EXPECT_GT(hand.y, l.headTop.y);
}

TEST(CharacterFigure, RunCycleAlternatesTheLegsAndScalesWithSpeed) {
    CharacterPoseInput slow, fast;
    slow.speed = 1.0f;
    slow.speedMultiplier = 0.25f;
    fast.speed = 4.0f;
    fast.speedMultiplier = 1.0f;
    // Runs a fresh figure for 120 frames, two seconds, and returns the widest leg swing. The sign
    // changes it counts are the moments when the legs pass each other.
    auto range = [](const CharacterPoseInput& in, int& signChanges) {
        CharacterFigure f;
        float widest = 0;
        float previous = 0;
        signChanges = 0;
        for (int i = 0; i < 120; ++i) {
            const CharacterPose p = f.Advance(in, 1.0f / 60.0f);
            EXPECT_FLOAT_EQ(p.legSwing[0], -p.legSwing[1]);
            widest = std::max(widest, std::abs(p.legSwing[0]));
            if (previous * p.legSwing[0] < 0) ++signChanges;
            // Remembers the last swing that was not zero, so a pass exactly through zero still
            // counts: for 5, 0, -5 the product is 0 at the second frame and -25 at the third.
            if (p.legSwing[0] != 0) previous = p.legSwing[0];
        }
        return widest;
    };
    int slowSteps = 0, fastSteps = 0;
    const float slowSwing = range(slow, slowSteps);
    const float fastSwing = range(fast, fastSteps);
    EXPECT_GT(fastSwing, slowSwing * 2.0f);
    EXPECT_GT(fastSteps, slowSteps);
    EXPECT_GE(slowSteps, 2);
    int standingSteps = 0;
    // A default input must give exactly zero in every frame, not merely a small swing.
    EXPECT_EQ(range(CharacterPoseInput{}, standingSteps), 0.0f);
}

TEST(CharacterFigure, TheAnimatorsStateDecidesBetweenIdleAndRun) {
    // A character standing still keeps its default multiplier: the idle state shows no stride.
    CharacterPoseInput idle;
    idle.speedMultiplier = 1.0f;
    idle.clip = "idle";
    CharacterFigure a;
    EXPECT_EQ(PoseAfter(a, idle, 0.5f).legSwing[0], 0.0f);
    CharacterPoseInput run = idle;
    run.clip = "carryrun";
    run.speed = 3.0f;
    CharacterFigure b;
    float widest = 0;
    // Takes the widest of thirty frames because the swing passes through zero in each cycle, so a
    // single frame could read near nothing in mid-run.
    for (int i = 0; i < 30; ++i) widest = std::max(widest, std::abs(b.Advance(run, 1.0f / 60.0f).legSwing[0]));
    EXPECT_GT(widest, 30.0f);
    // The carrying flag was never set here, so the raised hands come from the clip name alone.
    const auto l = CharacterFigure::Locate(b.Advance(run, 1.0f / 60.0f));
    for (const auto& hand : l.hands) EXPECT_GT(hand.y, l.headTop.y);  // the carry clip holds the stack up
}

TEST(CharacterFigure, GetsUpFromLying) {
    for (const char* clip : {"getupfront", "getupback"}) {
        SCOPED_TRACE(clip);
        CharacterFigure f;
        CharacterPoseInput in;
        in.clip = clip;
        // In these clips the phase places the body, not the time passed: 0 is lying and 1 is
        // standing, so two short steps go from one end to the other.
        in.phase = 0.0f;
        const auto lying = CharacterFigure::Locate(f.Advance(in, 0.016f));
        in.phase = 1.0f;
        const auto up = CharacterFigure::Locate(f.Advance(in, 0.016f));
        EXPECT_LT(lying.headTop.y, 0.8f);
        // Character 5 is the first after "getup", 'f' or 'b'. The head lies towards +z for the
        // front and -z for the back; the sign folds both into one check, so -1.7 for the back
        // becomes 1.7.
        EXPECT_GT(lying.headTop.z * (clip[5] == 'f' ? 1.0f : -1.0f), 1.5f);
        EXPECT_NEAR(up.headTop.y, CharacterFigure::c_Height, 0.1f);
    }
}

TEST(CharacterFigure, FallsFrontOrBackThenLies) {
    struct Case {
        bool front;
        float headZSign;
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, -1.0f}}) {
        SCOPED_TRACE(c.front);
        CharacterFigure f;
        CharacterPoseInput in;
        in.falling = true;
        in.fallFront = c.front;
        const auto early = CharacterFigure::Locate(f.Advance(in, 0.1f));
        // Continues the same fall, so this pose is about 1.1 seconds in.
        const auto lying = CharacterFigure::Locate(PoseAfter(f, in, 1.0f));
        EXPECT_GT(early.headTop.y, lying.headTop.y);
        EXPECT_LT(lying.headTop.y, 0.8f);
        EXPECT_GT(lying.headTop.z * c.headZSign, 1.5f);
        // Lying still: the pose holds.
        const auto later = CharacterFigure::Locate(PoseAfter(f, in, 1.0f));
        EXPECT_NEAR(later.headTop.z, lying.headTop.z, 1e-3f);
        // Getting up: upright again at once.
        in.falling = false;
        EXPECT_NEAR(CharacterFigure::Locate(f.Advance(in, 1.0f / 60.0f)).headTop.y, CharacterFigure::c_Height, 0.1f);
    }
}

TEST(CharacterFigure, PushLungesForwardAndComesBack) {
    CharacterFigure f;
    CharacterPoseInput in;
    in.clip = "push";
    in.phase = 0.0f;
    const auto start = CharacterFigure::Locate(f.Advance(in, 0.016f));
    // Near the clip's furthest reach: both hands must be over half a unit further forward than at
    // phase 0, and back within 0.05 by phase 1.
    in.phase = 0.35f;
    const auto hit = CharacterFigure::Locate(f.Advance(in, 0.016f));
    in.phase = 1.0f;
    const auto end = CharacterFigure::Locate(f.Advance(in, 0.016f));
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(hit.hands[i].z, start.hands[i].z + 0.5f);
        EXPECT_NEAR(end.hands[i].z, start.hands[i].z, 0.05f);
    }
}

TEST(CharacterFigure, TheThreeIntroPosesDiffer) {
    CharacterFigure::Landmarks poses[3];
    for (int i = 0; i < 3; ++i) {
        CharacterFigure f;
        CharacterPoseInput in;
        in.intro = true;
        in.introPose = i;
        // A step of zero seconds: the intro pose must be there from the first frame, without
        // easing in.
        poses[i] = CharacterFigure::Locate(f.Advance(in, 0.0f));
    }
    // Wave: one hand up; cheer: both up; proud: both out to the sides at shoulder height.
    EXPECT_GT(poses[0].hands[1].y, poses[0].headTop.y - 0.3f);
    EXPECT_LT(poses[0].hands[0].y, 1.2f);
    for (int i = 0; i < 2; ++i) EXPECT_GT(poses[1].hands[i].y, poses[1].headTop.y);
    // Hand 0 is on the -x side and hand 1 on the +x side.
    EXPECT_LT(poses[2].hands[0].x, -0.9f);
    EXPECT_GT(poses[2].hands[1].x, 0.9f);
}

TEST(CharacterFigure, EmitsColouredPartsWhereThePoseIs) {
    DrawList list;
    const glm::mat4 feet = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 4));
    const glm::vec4 team{0.9f, 0.1f, 0.1f, 1.0f};
    // Emit needs no figure object: a default pose and a matrix for the ground point between the
    // feet are enough.
    CharacterFigure::Emit(CharacterPose{}, feet, team, list);
    ASSERT_GE(list.meshes.size(), 8u);
    int teamParts = 0;
    for (const auto& m : list.meshes) {
        // The fourth column of the model matrix is the part's translation, so the bounds below
        // apply to each part's origin, not to its full extent.
        const glm::vec3 at = glm::vec3(m.model[3]);
        EXPECT_NEAR(at.x, 3.0f, 0.6f);
        EXPECT_NEAR(at.z, 4.0f, 0.4f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, CharacterFigure::c_Height);
        if (m.color == team) ++teamParts;
    }
    EXPECT_EQ(teamParts, 1);  // the body; the arms are a shade darker
}

TEST(PointerForwarding, WindowEventsPlayOnTheScriptedPointerInOrder) {
    ScriptedPointer pointer;
    ForwardPointerEvents({{PointerEvent::Kind::Down, {10, 20}}, {PointerEvent::Kind::Move, {30, 40}}}, pointer);
    // One sample sums up the events since the last: the press shows as down, and the position is
    // the newest, that of the move.
    PointerSample s = pointer.Sample();
    EXPECT_TRUE(s.down);
    EXPECT_TRUE(s.held);
    EXPECT_FALSE(s.up);
    EXPECT_EQ(s.position, glm::vec2(30, 40));
    // A tap between two frames still gives a down and an up.
    ForwardPointerEvents({{PointerEvent::Kind::Up, {31, 41}}, {PointerEvent::Kind::Down, {50, 60}}, {PointerEvent::Kind::Up, {52, 62}}}, pointer);
    // The first Up ends the earlier drag, then the tap presses and releases. Down and up are both
    // reported in one sample, with the position of the last event.
    s = pointer.Sample();
    EXPECT_TRUE(s.down);
    EXPECT_TRUE(s.up);
    EXPECT_EQ(s.position, glm::vec2(52, 62));
    EXPECT_FALSE(pointer.IsHeld());
}

}  // namespace
