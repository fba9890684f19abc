/*
 * Checks how the wheel turns, how its faces keep their pose, how the face texture table is filled
 * and how its parts are coloured. Stepping the engine only starts a wheel; after that each
 * MyUpdate call turns it by m_spd degrees, so the tests count calls and not time. The running
 * angle in m_angle and the rotation of the transform have to agree, also after the angle wraps.
 * The texture table m_pTex is static and shared by all wheels, and init has to fill it before
 * faces can be blanked.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PlayfieldTestSupport.h"
#include "engine/Log.h"
#include "engine/components/MeshRenderer.h"

namespace {

using game::Kuruun;
using playfield_test::PlayfieldTest;

class KuruunTest : public PlayfieldTest {
protected:
    // The tilt and the speed are set before the frame that starts the wheel, so it starts from its
    // tilted pose.
    Kuruun& MakeWheel(const eng::Vec3& spd, const eng::Vec3& angles = eng::kVec3Zero) {
        eng::GameObject& o = scene().CreateObject("Wheel");
        o.SetTag("Kuruun");
        o.transform().SetLocalEulerAngles(angles);
        Kuruun& k = o.AddComponent<Kuruun>();
        k.m_spd = spd;
        Frames(1);  // starts the wheel; the wheel has no callback of its own
        return k;
    }
    static void Steps(Kuruun& k, int n) {
        for (int i = 0; i < n; ++i) k.MyUpdate();
    }
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // dropped; 1 means equal.
    static float SameRotation(const eng::Quat& a, const eng::Quat& b) { return std::fabs(glm::dot(a, b)); }
};

// The full turn is compared as a quaternion, because a y angle a hair short of 360 would not read
// as near 0. m_angle itself must have wrapped from 360 to 0.
TEST_F(KuruunTest, OneTurnAtSpeedOneTakes360Steps) {
    Kuruun& k = MakeWheel({0.0f, 1.0f, 0.0f});
    const eng::Quat start = k.transform().localRotation();
    Steps(k, 90);
    EXPECT_NEAR(k.transform().localEulerAngles().y, 90.0f, 1e-3f);
    Steps(k, 270);
    EXPECT_NEAR(SameRotation(k.transform().localRotation(), start), 1.0f, 1e-6f);
    EXPECT_NEAR(k.m_angle.y, 0.0f, 1e-3f);
}

// 500 steps at -1.5 make -750, which leaves -30 after two whole turns and reads as 330 on the
// transform. At 7 degrees a step the first turn goes past 360 without landing on it, so the wrap
// has to keep the remainder: 357 + 7 becomes 4.
TEST_F(KuruunTest, AngleWrapsKeepingTheSignOfTheTurn) {
    Kuruun& back = MakeWheel({0.0f, -1.5f, 0.0f});
    Kuruun& forward = MakeWheel({0.0f, 7.0f, 0.0f});
    for (int i = 0; i < 500; ++i) {
        back.MyUpdate();
        forward.MyUpdate();
        // Checked after every step, since a range broken for one step could look right again at
        // the end.
        ASSERT_GT(back.m_angle.y, -360.0f);
        ASSERT_LE(back.m_angle.y, 0.0f);
        ASSERT_GE(forward.m_angle.y, 0.0f);
        ASSERT_LT(forward.m_angle.y, 360.0f);
    }
    EXPECT_NEAR(back.m_angle.y, std::fmod(-750.0f, 360.0f), 1e-2f);
    EXPECT_NEAR(back.transform().localEulerAngles().y, 330.0f, 1e-2f) << "turned backwards";
}

// At a tilt of 90 degrees the wheel's forward lies along the axis that the y turn goes round, so
// it must stay still through all 45 steps. A turn about a wrong axis would swing it away.
TEST_F(KuruunTest, TiltedWheelKeepsItsTiltWhileTurning) {
    Kuruun& k = MakeWheel({0.0f, 1.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    const eng::Vec3 tiltAxis = k.transform().forward();  // the wheel's own axis after the tilt
    Steps(k, 45);
    EXPECT_NEAR(SameRotation(k.transform().localRotation(), eng::QuatFromEuler({90.0f, 45.0f, 0.0f})), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(k.transform().forward(), tiltAxis), 0.0f, 1e-5f);
}

// Steps skipped while held are dropped, not saved up. Ten steps at 2 give 20, the 100 held ones
// would have added 200, and the first step after release gives 22. The manager's pause flag works
// the same way, from 22 to 24.
TEST_F(KuruunTest, HeldOrPausedWheelFreezesAndResumesWithoutAJump) {
    Kuruun& k = MakeWheel({0.0f, 2.0f, 0.0f});
    Steps(k, 10);
    const eng::Quat held = k.transform().localRotation();
    k.m_nIsMoving = false;
    Steps(k, 100);
    EXPECT_NEAR(SameRotation(k.transform().localRotation(), held), 1.0f, 1e-7f);
    k.m_nIsMoving = true;
    Steps(k, 1);
    EXPECT_NEAR(k.transform().localEulerAngles().y, 22.0f, 1e-3f) << "one step on from where it was held";

    mm->m_nPause = true;
    Steps(k, 100);
    EXPECT_NEAR(k.transform().localEulerAngles().y, 22.0f, 1e-3f);
    mm->m_nPause = false;
    Steps(k, 1);
    EXPECT_NEAR(k.transform().localEulerAngles().y, 24.0f, 1e-3f);
}

// A face goes round with its hole but reads the same way all the way round, on a
// tilted wheel as on a level one.
TEST_F(KuruunTest, FacesGoRoundWithTheirHolesKeepingTheirPose) {
    for (const eng::Vec3& pose : {eng::Vec3{0.0f, 0.0f, 0.0f}, eng::Vec3{10.0f, 30.0f, 0.0f}}) {
        SCOPED_TRACE(pose.x);
        // Tilted as the machine tilts its wheels: by the frame it is mounted in.
        eng::GameObject& mount = scene().CreateObject("Mount");
        mount.transform().SetLocalEulerAngles(pose);
        eng::GameObject& wheel = scene().CreateObject("FacedWheel", &mount);
        // Kept inactive until its faces are in m_pImg, so the list is complete when the wheel
        // starts.
        wheel.SetActive(false);
        Kuruun& k = wheel.AddComponent<Kuruun>();
        k.m_spd = {0.0f, 1.5f, 0.0f};
        std::vector<eng::Quat> startWorld;
        for (float angle : {0.0f, 90.0f, 200.0f}) {
            eng::GameObject& face = scene().CreateObject("Face", &wheel);
            // Places the face on a circle of radius 0.5: angle 0 gives (0, 0, 0.5) and angle 90
            // gives (0.5, 0, 0). The 180 degrees added to its own angle turn its forward towards
            // the centre.
            face.transform().SetLocalPosition({0.5f * std::sin(glm::radians(angle)), 0.0f, 0.5f * std::cos(glm::radians(angle))});
            face.transform().SetLocalEulerAngles({0.0f, angle + 180.0f, 0.0f});
            k.m_pImg.push_back(&face);
            // The world rotation is noted, since the local one has to change for the world one to
            // stay the same on a turning wheel.
            startWorld.push_back(face.transform().rotation());
        }
        const eng::Vec3 startPosition = k.m_pImg[0]->transform().position();
        wheel.SetActive(true);
        Frames(1);
        Steps(k, 120);  // 180 degrees round
        for (size_t i = 0; i < startWorld.size(); ++i)
            EXPECT_NEAR(SameRotation(k.m_pImg[i]->transform().rotation(), startWorld[i]), 1.0f, 1e-5f) << "face " << i;
        const eng::Vec3 centre = wheel.transform().position();
        // After 180 degrees the offset from the centre is the old one reversed. A face that kept
        // its pose by not moving at all would pass the rotation check above but fail here.
        EXPECT_NEAR(glm::distance(k.m_pImg[0]->transform().position() - centre, centre - startPosition), 0.0f, 1e-4f)
            << "half way round, on the far side";
        mount.SetActive(false);
    }
}

// No frame is run, so the wheel is not started; ten steps at 5 would otherwise make 50 degrees.
TEST_F(KuruunTest, DoesNothingBeforeItStarts) {
    eng::GameObject& o = scene().CreateObject("Unstarted");
    Kuruun& k = o.AddComponent<Kuruun>();
    k.m_spd = {0.0f, 5.0f, 0.0f};
    Steps(k, 10);
    EXPECT_EQ(k.m_angle.y, 0.0f);
    EXPECT_FALSE(k.isStarted);
}

// The table outlives a single wheel, so an old entry stays until init clears it. The one put at 50
// shows that init empties the unused slots as well as filling the used ones.
TEST_F(KuruunTest, InitFillsTheFaceTextureTableByName) {
    Kuruun::m_pTex[50] = std::make_shared<eng::Texture>();  // a stale slot from an earlier run
    Kuruun::init();
    struct Slot {
        Kuruun::TexNo no;
        const char* name;
    };
    const Slot slots[] = {
        {Kuruun::TexNo::END, "Image/END"},        {Kuruun::TexNo::NEXT, "Image/NEXT"},
        {Kuruun::TexNo::ODD2, "Image/odd2"},      {Kuruun::TexNo::JPC, "Image/JPC"},
        {Kuruun::TexNo::SAFE, "Image/SAFE"},      {Kuruun::TexNo::ODD10000, "Image/odd10000"},
        {Kuruun::TexNo::DMY, "Image/DMY"},        {Kuruun::TexNo::EXJPC, "Image/EXJPC"},
    };
    for (const Slot& s : slots) {
        const auto& tex = Kuruun::m_pTex[static_cast<size_t>(s.no)];
        ASSERT_NE(tex, nullptr) << s.name;
        EXPECT_EQ(tex->name, s.name);
    }
    // Only eight slots are checked by name above; the count guards the others against missing or
    // extra entries.
    int filled = 0;
    for (const auto& tex : Kuruun::m_pTex) filled += tex ? 1 : 0;
    EXPECT_EQ(filled, 20) << "19 faces and the blank; every other slot empty";
    EXPECT_EQ(Kuruun::m_pTex[50], nullptr);
}

TEST_F(KuruunTest, BlankingFacesAndRecolouringCentreAndRim) {
    // Comes first, because both the picture on the faces and the blank are taken from the table it
    // fills.
    Kuruun::init();
    Kuruun& k = MakeWheel({0.0f, 1.0f, 0.0f});
    auto face = std::make_shared<eng::Material>();
    face->mainTexture = Kuruun::m_pTex[static_cast<size_t>(Kuruun::TexNo::JPC)];
    // All the faces share one material, so blanking has to give each its own. A write into the
    // shared one would also change the seventh face and face->mainTexture.
    for (int i = 0; i < 7; ++i) {
        eng::GameObject& img = scene().CreateObject("Face" + std::to_string(i));
        img.AddComponent<eng::MeshRenderer>().SetSharedMaterial(face);
        k.m_pImg.push_back(&img);
    }
    // An empty entry must be stepped over without ending the loop, so that faces 3 to 5 are still
    // blanked.
    k.m_pImg[2] = nullptr;  // a hole without a picture
    k.ChangeTextureInvisible();
    const auto& blank = Kuruun::m_pTex[static_cast<size_t>(Kuruun::TexNo::DMY)];
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_EQ(k.m_pImg[static_cast<size_t>(i)]->GetComponent<eng::MeshRenderer>()->sharedMaterial()->mainTexture, blank);
    EXPECT_EQ(k.m_pImg[6]->GetComponent<eng::MeshRenderer>()->sharedMaterial()->mainTexture, face->mainTexture)
        << "only the first six faces";
    EXPECT_EQ(face->mainTexture, Kuruun::m_pTex[static_cast<size_t>(Kuruun::TexNo::JPC)]) << "shared face untouched";

    auto red = std::make_shared<eng::Material>();
    auto blue = std::make_shared<eng::Material>();
    k.m_pMaterial = {red, blue};
    k.m_pCenter = &scene().CreateObject("Center");
    k.m_pRound = &scene().CreateObject("Round");
    k.m_pCenter->AddComponent<eng::MeshRenderer>();
    k.m_pRound->AddComponent<eng::MeshRenderer>();
    k.SetMaterialColor(1);
    EXPECT_EQ(k.m_pCenter->GetComponent<eng::MeshRenderer>()->sharedMaterial(), blue);
    EXPECT_EQ(k.m_pRound->GetComponent<eng::MeshRenderer>()->sharedMaterial(), blue);
    eng::LogCapture log;
    // m_pMaterial has two entries, so index 5 is past the end and must be turned away before the
    // list is read; the blue from index 1 stays.
    k.SetMaterialColor(5);
    EXPECT_EQ(k.m_pCenter->GetComponent<eng::MeshRenderer>()->sharedMaterial(), blue) << "unknown colour ignored";
}

}  // namespace
