/*
 * Checks how a number becomes a row of digits, once as models and once as sprites. The model tests
 * let TextModelManager instantiate a prefab and then gather the live Number objects from the
 * scene's roots; the sprite tests read the children that SpriteNumManager creates under itself.
 * Number::mm and SpriteNumManager::dam_sort are static and outlive a test, so the fixtures set
 * them on construction and reset them on destruction.
 */
#include <algorithm>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "core/MainManager.h"
#include "engine/Log.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/SortingGroup.h"
#include "engine/components/SpriteRenderer.h"
#include "overlays/NumCtrl.h"
#include "overlays/Number.h"
#include "overlays/SpriteNumManager.h"
#include "overlays/TextModelManager.h"

namespace {

using game::Number;
using game::NumCtrl;
using game::SpriteNumManager;
using game::TextModelManager;
using overlays_test::OverlayTest;

// Throws with the object's name, so a missing component fails the test instead of being
// dereferenced as null.
template <class T>
T& Get(const eng::GameObject& o) {
    T* c = o.GetComponent<T>();
    if (!c) throw std::runtime_error("missing component on " + o.name());
    return *c;
}

// A one-triangle model is enough to tell which file a digit took.
const char* kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

class NumberDisplayTest : public OverlayTest {
protected:
    game::MainManager* mm = nullptr;

    // The holder is made inactive before the manager is added, so the manager never starts; the
    // tests need it only as the owner of the pause flag that the digits read through Number::mm.
    NumberDisplayTest() {
        eng::GameObject& holder = engine.scene().CreateObject("MainManager");
        holder.SetActive(false);
        mm = &holder.AddComponent<game::MainManager>();
        Number::mm = mm;
    }
    // This body runs before the engine in the base class is destroyed, so the static pointer is
    // cleared while the manager still exists.
    ~NumberDisplayTest() override { Number::mm = nullptr; }

    // The prefab is a template, not a live object, and carries a MeshRenderer because each digit
    // hands its model to the renderer beside it.
    TextModelManager& ModelBuilder() {
        eng::GameObject& prefab = engine.scene().CreateTemplate("NumberPrefab");
        prefab.AddComponent<eng::MeshRenderer>();
        prefab.AddComponent<Number>();
        auto& builder = engine.scene().CreateObject("TextModelManager").AddComponent<TextModelManager>();
        builder.m_prefabNumber = &prefab;
        return builder;
    }
    // Looks at root objects only and leaves out the prefab itself and digits already destroyed but
    // still listed. The result keeps the order of the roots, and the tests index it as left to
    // right.
    std::vector<Number*> Digits() {
        std::vector<Number*> out;
        for (eng::GameObject* root : engine.scene().roots())
            if (auto* n = root->GetComponent<Number>(); n && !root->isTemplate() && !root->isDestroyed()) out.push_back(n);
        return out;
    }
};

// The three digits stand 0.8 apart from 4.35 on, which puts the middle one at 5.15. Each is turned
// by 180 degrees about y.
TEST_F(NumberDisplayTest, StandardNumberIsCentredOneModelPerDigit) {
    TextModelManager& builder = ModelBuilder();
    builder.SetNumberStandard(123);
    EXPECT_EQ(builder.m_strNumber, "123");
    const std::vector<Number*> digits = Digits();
    ASSERT_EQ(digits.size(), 3u);
    const float xs[] = {4.35f, 5.15f, 5.95f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(digits[i]->m_nNo, static_cast<int>(i) + 1);
        const eng::Vec3 p = digits[i]->transform().position();
        EXPECT_NEAR(p.x, xs[i], 1e-5f);
        EXPECT_EQ(p.y, -1.0f);
        EXPECT_EQ(p.z, 3.2f);
        EXPECT_NEAR(digits[i]->transform().eulerAngles().y, 180.0f, 1e-3f);
    }
}

// 12.34 is cut to one decimal, and the unit sign comes as a fifth object that is not part of
// m_strNumber. The unit argument 1 turns into the number -1, whose model is digit1. With five
// characters the row starts at 5.8 - 0.4 × 5 = 3.8 and goes on to 4.6, 5.4, 6.2 and 7.0.
TEST_F(NumberDisplayTest, MultipleNumberHasOneDecimalAndAUnitSign) {
    TextModelManager& builder = ModelBuilder();
    WriteResource("models/Number/digit1.obj", kTriangleObj);
    builder.SetNumberMultiple(12.34f, 1);
    EXPECT_EQ(builder.m_strNumber, "12.3");
    const std::vector<Number*> digits = Digits();
    ASSERT_EQ(digits.size(), 5u);
    const int nos[] = {1, 2, Number::kPoint, 3, -1};
    const float a = 5.8f - 0.4f * 5.0f;
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(digits[i]->m_nNo, nos[i]);
        EXPECT_NEAR(digits[i]->transform().position().x, a + 0.8f * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(digits[i]->transform().position().z, 3.5f);
    }
    // Capturing starts before the frame because the digits look up their models, and log the
    // outcome, during that frame.
    eng::LogCapture log;
    Frames(1);
    EXPECT_EQ(digits[4]->m_pMesh->name, "digit1");
    EXPECT_EQ(Get<eng::MeshRenderer>(digits[4]->gameObject()).mesh, digits[4]->m_pMesh);
    EXPECT_TRUE(log.Contains("m_pMesh==digit1)"));
    // The other models are not packaged here: those digits stay without a shape.
    EXPECT_EQ(digits[0]->m_pMesh, nullptr);
    EXPECT_EQ(Get<eng::MeshRenderer>(digits[0]->gameObject()).mesh, nullptr);
    EXPECT_TRUE(log.Contains("m_pMesh==null)"));
}

// Zero and positive digits give num plus the digit. Certain negative numbers have names of their
// own: -1 and -11 lead to digit1 and digit11, -100 to numP, and -12 keeps its sign in num-12. The
// unlisted -13 and -99 fall back to num0.
TEST_F(NumberDisplayTest, ModelNameByWhatTheCharacterShows) {
    struct Case {
        int no;
        const char* name;
    };
    const Case cases[] = {{0, "num0"},      {7, "num7"},       {-1, "digit1"}, {-11, "digit11"},
                          {-100, "numP"},   {-12, "num-12"},   {-13, "num0"},  {-99, "num0"}};
    for (const Case& c : cases) EXPECT_EQ(Number::ModelName(c.no), c.name) << c.no;
}

// 60 steps count, the 200 paused ones do not, and 60 more make 120. The digit is still there at
// 120 and goes on the step after that, so the pointer must not be used past the last frame.
TEST_F(NumberDisplayTest, DigitLives120UnpausedStepsThenRemovesItself) {
    TextModelManager& builder = ModelBuilder();
    builder.SetNumberStandard(8);
    Number* digit = Digits().front();
    Frames(60);
    mm->m_nPause = true;
    Frames(200);
    EXPECT_EQ(digit->m_nTime, 60) << "paused steps do not count";
    mm->m_nPause = false;
    Frames(60);
    EXPECT_EQ(digit->m_nTime, 120);
    EXPECT_EQ(Digits().size(), 1u);
    Frames(1);
    EXPECT_TRUE(Digits().empty());
}

class SpriteNumberTest : public NumberDisplayTest {
protected:
    std::vector<std::shared_ptr<eng::Sprite>> sheet;
    SpriteNumManager* number = nullptr;

    SpriteNumberTest() {
        // The counter is shared by all SpriteNumManager objects, so it has to start at 0 for the
        // expected drawing orders to hold.
        SpriteNumManager::dam_sort = 0;
        for (int d = 0; d < 10; ++d) {
            auto sprite = std::make_shared<eng::Sprite>();
            sprite->name = "Num" + std::to_string(d);
            sprite->rect = {static_cast<float>(d) * 50.0f, 0.0f, 50.0f, 80.0f};  // 0.5 units wide
            sheet.push_back(sprite);
        }
        eng::GameObject& prefab = engine.scene().CreateTemplate("NumSprite");
        prefab.AddComponent<eng::SpriteRenderer>();
        // The sprites are set on the template so that every instance made from it has them; the
        // fixture keeps the same pointers for comparison.
        prefab.AddComponent<NumCtrl>().sp = sheet;
        number = &engine.scene().CreateObject("SpriteNum").AddComponent<SpriteNumManager>();
        number->prefNumSprite = &prefab;
    }
    ~SpriteNumberTest() override { SpriteNumManager::dam_sort = 0; }
};

// For 407, n is 3 and the offset is 0.5 × 3 / 2 = 0.75. Child 0 (the 7) stands at 0.75, child 1
// (the 0) at 0.25 and child 2 (the 4) at -0.25, so the children run from right to left.
TEST_F(SpriteNumberTest, RowHasTheOnesDigitRightmost) {
    number->Init(407, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(number->point, 407);
    EXPECT_EQ(number->init_pos, eng::Vec3(1.0f, 2.0f, 3.0f));
    // A reference to the live list: the size read after CreateNum includes the digit it added.
    // CreateNum leaves the earlier three in place, hence 3 + 1 = 4.
    const auto& children = number->transform().children();
    ASSERT_EQ(children.size(), 3u);
    // Child i shows the digit of 10^i, moved by w × n / 2 − w × i with w = 0.5.
    const char* names[] = {"Num7", "Num0", "Num4"};
    const float xs[] = {0.75f, 0.25f, -0.25f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Get<eng::SpriteRenderer>(children[i]->gameObject()).sprite->name, names[i]);
        EXPECT_NEAR(children[i]->localPosition().x, xs[i], 1e-6f);
    }
    number->CreateNum(0);
    EXPECT_EQ(children.size(), 4u) << "zero is one digit";
}

TEST_F(SpriteNumberTest, DigitOutsideZeroToNineShowsZero) {
    eng::GameObject& o = engine.scene().Instantiate(*number->prefNumSprite);
    auto& ctrl = *o.GetComponent<NumCtrl>();
    auto& renderer = *o.GetComponent<eng::SpriteRenderer>();
    // The 3 comes first so that the sprite expected for 10 is a real change and not what was
    // already showing.
    for (int no : {3, 10, -1, 9}) {
        ctrl.ChangeSprite(no);
        EXPECT_EQ(renderer.sprite, sheet[no >= 0 && no <= 9 ? static_cast<size_t>(no) : 0]) << no;
    }
}

// Each Init takes the current counter as its sorting order and then moves it on. SORT_MAX, 30000,
// is itself still used, and the next number starts again at 0, behind those drawn before it.
TEST_F(SpriteNumberTest, LaterNumbersDrawAboveEarlierOnesUntilTheOrderWraps) {
    number->prefNumSprite = nullptr;  // only the drawing order matters here
    number->Init(1, {});
    EXPECT_EQ(number->GetComponent<eng::SortingGroup>()->sortingOrder, 0);
    number->Init(1, {});
    EXPECT_EQ(number->GetComponent<eng::SortingGroup>()->sortingOrder, 1);
    SpriteNumManager::dam_sort = SpriteNumManager::SORT_MAX;  // the 30001st
    number->Init(1, {});
    EXPECT_EQ(number->GetComponent<eng::SortingGroup>()->sortingOrder, 30000);
    number->Init(1, {});
    EXPECT_EQ(number->GetComponent<eng::SortingGroup>()->sortingOrder, 0);
}

}  // namespace
