// The world frame conventions: left-handed, y up, Euler degrees applied
// z, x, then y, and positions through a hierarchy.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.hpp"

namespace {

using pw::Quaternion;
using pw::Vector3;

// Compares each component with an absolute tolerance, so one wrong axis doesn't hide the others. A
// failure is reported at these lines rather than at the caller's, which is why looping callers
// need a trace to tell their cases apart.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rotation, KnownPosesTurnTheAxesAsTheWorldFrameSays) {
    struct Case {
        Vector3 euler;
        Vector3 input, expected;
    } cases[] = {
        // Left-handed: +90 about y carries forward (+z) to right (+x).
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        // +90 about x tips forward down to -y.
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        // +90 about z carries right (+x) to up (+y).
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first, then x, then y: (1,0,0) -z90-> (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0).
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        // and (0,0,1) stays through z, -x90... -> (0,-1,0), y leaves it.
        {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    // Mixes negative angles, a turn past 360 and angles just short of a full turn. The pitches (x)
    // stay within 45 degrees of level, clear of the poles at 90 where y and z can't be told apart.
    const Vector3 cases[] = {
        {10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {45, 370, 0}, {350, 5, 181}};
    for (Vector3 e : cases) {
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            // The upper bound is exclusive: a full turn has to read 0, so a tiny negative angle
            // that rounds up to 360 when wrapped would fail here.
            EXPECT_LT(v, 360.0f);
        }
        // Same rotation, whatever the angles read.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f);
    }
    // Here the angles themselves are compared, not just the rotation: each negative one gains 360,
    // so -10 reads 350.
    ExpectNear(Quaternion::Euler(-10, -20, -30).eulerAngles(), {350, 340, 330}, 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
    // Straight up is parallel to the up axis, where a cross product with it vanishes, and the last
    // direction lies almost on the opposite pole. (1, 1, 1) isn't unit length, hence the
    // comparison with the normalized direction.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.0001f}};
    for (Vector3 d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized(), 1e-3f);
    }
    // Facing +x is a yaw of +90, the same left-handed turn that carries forward to right in the
    // pose table above.
    ExpectNear(Quaternion::LookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0}, 1e-3f);
    // Up stays up for a level direction.
    ExpectNear(Quaternion::LookRotation({3, 0, 4}) * Vector3::up(), {0, 1, 0});
}

TEST(Interpolation, LerpClampsItsFractionAndSlerpTakesTheShortArc) {
    // Unclamped, a fraction of 1.5 would run on to 5 and -1 would fall back to 0; clamping stops
    // them at the end values 4 and 2.
    EXPECT_FLOAT_EQ(pw::mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(pw::mathf::Lerp(2, 4, -1), 2);
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 0.25f), {2.5f, 0, 0});
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 7), {10, 0, 0});

    // The two headings are 20 degrees apart through 0 and 340 degrees apart the other way round.
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 350, 0);
    // Halfway between 10 and 350 degrees is 0, not 180.
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity()), 0.01f);
    // A fraction of 2 is held at 1 and ends on b. Carried on past it, the turn would reach -30
    // degrees instead of -10.
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0.01f);
}

// Checks the order in which a parent's scale, rotation and position apply to a child, then the way
// back from world to local.
TEST(Hierarchy, WorldPoseComposesThroughParents) {
    pw::World world;
    auto parent = world.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto child = world.CreateObject("child", parent);
    child->transform().SetLocalPosition({0, 0, 1});  // one unit ahead of the parent

    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 about y to (2, 0, 0), then
    // moved by the parent's position to (12, 0, 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});

    // Setting a world position has to solve for the local one: less the parent's position it is
    // (0, 4, 0), the turn about y leaves that alone, and the scale of 2 halves it to (0, 2, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    ExpectNear(
        parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})),
        {1, 2, 3});
}

TEST(Hierarchy, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    pw::World world;
    auto a = world.CreateObject("a");
    a->transform().SetPosition({5, 0, 0});
    auto b = world.CreateObject("b");
    b->transform().SetPosition({1, 1, 1});

    // With true the world pose stays and the local one is recomputed. The new parent has no turn
    // or scale, so this is a plain subtraction: (1, 1, 1) - (5, 0, 0) = (-4, 1, 1).
    b->SetParent(a, true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});

    // An empty parent detaches the object. With false the local numbers stay as they are and now
    // count from the world origin, so the object jumps from (1, 1, 1) to (-4, 1, 1).
    b->SetParent({}, false);
    ExpectNear(b->transform().position(), {-4, 1, 1});
    EXPECT_EQ(a->childCount(), 0u);
}

// A world pose read once and then changed above: every kind of move of a
// parent or grandparent, and a move to another parent, shows in the
// grandchild's next reading, as in the same chain built anew.
TEST(Hierarchy, AGrandchildsWorldPoseFollowsEveryMoveAbove) {
    using pw::SceneObject;
    using Move = void (*)(SceneObject & root, SceneObject & mid, const pw::Ref<SceneObject>& other);
    // The lambdas capture nothing, so they convert to the plain function pointer type Move. A new
    // kind of move needs just another row, since the expected result is rebuilt from the scene
    // rather than written by hand.
    const struct {
        const char* name;
        Move move;
    } moves[] = {
        {"root local position",
         [](SceneObject& r, SceneObject&, auto&) {
             r.transform().SetLocalPosition({3, -1, 2});
         }},
        {"root position",
         [](SceneObject& r, SceneObject&, auto&) {
             r.transform().SetPosition({-2, 5, 1});
         }},
        {"root scale",
         [](SceneObject& r, SceneObject&, auto&) {
             // Unequal factors above a mid that is turned 30 degrees about z, so the scale axes
             // don't line up with the child's.
             r.transform().SetLocalScale({1, 3, 0.5f});
         }},
        {"root turned in world axes",
         [](SceneObject& r, SceneObject&, auto&) {
             // The root is already turned 90 about y, so its own z axis points along world x;
             // turning about the wrong set of axes gives a different pose.
             r.transform().Rotate({0, 0, 40}, true);
         }},
        {"mid rotation", [](SceneObject&, SceneObject& m,
                            auto&) { m.transform().SetRotation(Quaternion::Euler(10, 20, 30)); }},
        {"mid local rotation",
         [](SceneObject&, SceneObject& m, auto&) {
             m.transform().SetLocalRotation(Quaternion::Euler(0, -70, 0));
         }},
        {"mid local Euler angles",
         [](SceneObject&, SceneObject& m, auto&) {
             m.transform().SetLocalEulerAngles({90, 0, 0});
         }},
        {"mid translated",
         [](SceneObject&, SceneObject& m, auto&) {
             m.transform().Translate({0, 0, 4});
         }},
        {"mid turned to look",
         [](SceneObject&, SceneObject& m, auto&) {
             m.transform().LookAt({0, 9, -9});
         }},
        {"mid to another parent",
         [](SceneObject&, SceneObject& m, auto& o) { m.SetParent(o, false); }},
        {"mid to another parent, pose kept",
         [](SceneObject&, SceneObject& m, auto& o) { m.SetParent(o, true); }},
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.name);
        // Each move starts from a new world, so no move builds on the one before.
        pw::World world;
        auto root = world.CreateObject("root");
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({0, 90, 0});
        root->transform().SetLocalScale({2, 2, 2});
        auto mid = world.CreateObject("mid", root);
        mid->transform().SetLocalPosition({0, 1, 1});
        mid->transform().SetLocalEulerAngles({0, 0, 30});
        auto leaf = world.CreateObject("leaf", mid);
        leaf->transform().SetLocalPosition({1, 0, 0});
        // Its offset and turn differ from the root's and its scale is left unset, so moving mid
        // under it changes what the leaf inherits.
        auto other = world.CreateObject("other");
        other->transform().SetLocalPosition({0, -4, 6});
        other->transform().SetLocalEulerAngles({45, 0, 0});
        // Read before the move.
        (void)leaf->transform().position();
        (void)leaf->transform().rotation();
        (void)leaf->transform().lossyScale();

        // The leaf itself is not touched, so a world pose kept from the earlier reading has to be
        // dropped because of a change one or two levels up.
        c.move(*root, *mid, other);
        // Read after it, before anything else changes.
        const pw::Transform& moved = leaf->transform();
        const Vector3 seen[] = {moved.position(),
                                moved.lossyScale(),
                                moved.forward(),
                                moved.up(),
                                moved.TransformPoint({1, 2, 3}),
                                moved.InverseTransformPoint({1, 2, 3})};

        // The chain above the leaf as it now is, built in a fresh world.
        pw::World fresh;
        // Empty at first, so the first object is made at the top; after that it is the parent for
        // the next one, and it ends as the leaf's copy.
        pw::Ref<SceneObject> copy;
        // Walked from the leaf up but filled from the front, so parents come before their
        // children. After a move to another parent the chain starts at "other" instead of "root".
        std::vector<const SceneObject*> chain;
        for (const SceneObject* o = leaf.get(); o; o = o->parentObject())
            chain.insert(chain.begin(), o);
        for (const SceneObject* o : chain) {
            copy = fresh.CreateObject(o->name(), copy);
            // Copies local values alone. Copying world poses would carry a stale reading into the
            // expected result and hide the error.
            copy->transform().SetLocalPosition(o->transform().localPosition());
            copy->transform().SetLocalRotation(o->transform().localRotation());
            copy->transform().SetLocalScale(o->transform().localScale());
        }
        const pw::Transform& built = copy->transform();
        // Same readings in the same order as in seen, since the two arrays are compared index by
        // index; the loop bound has to grow with them.
        const Vector3 expected[] = {built.position(),
                                    built.lossyScale(),
                                    built.forward(),
                                    built.up(),
                                    built.TransformPoint({1, 2, 3}),
                                    built.InverseTransformPoint({1, 2, 3})};
        for (int i = 0; i < 6; ++i)
            ExpectNear(seen[i], expected[i]);
    }
}

// Taking b as its parent would close a loop between a and b, and a walk up the parents, like the
// one above, would never end. The call has to leave both links as they were.
TEST(Hierarchy, CannotBecomeItsOwnAncestor) {
    pw::World world;
    auto a = world.CreateObject("a");
    auto b = world.CreateObject("b", a);
    a->SetParent(b);
    EXPECT_FALSE(a->parent());
    EXPECT_EQ(b->parent(), a);
}

TEST(Hierarchy, FindByNameAndPath) {
    pw::World world;
    auto root = world.CreateObject("root");
    auto arm = world.CreateObject("arm", root);
    auto hand = world.CreateObject("hand", arm);
    // Just the hand is switched off; root and arm stay active, so the world's differing answers
    // for hand and arm below come from that flag alone.
    hand->SetActive(false);
    // The path starts below the object it is asked of, so "root" is not part of it, while
    // FindDescendant reaches the same object two levels down by its bare name.
    EXPECT_EQ(root->FindChild("arm/hand"), hand);  // inactive ones too
    EXPECT_EQ(root->FindDescendant("hand"), hand);
    EXPECT_FALSE(root->FindChild("hand"));  // not a direct child
    EXPECT_FALSE(world.Find("hand"));       // the world finds active ones only
    EXPECT_EQ(world.Find("arm"), arm);
}

}  // namespace
