/*
 * Draws an amount with digit sprites and fades it through one canvas group. initTex fills the
 * sprite table shared by all labels and should run before an amount is laid out, since
 * LayoutDigits copies whatever the table holds. ShowWin picks a digit group and restarts the fade;
 * Update advances it and, on the frame exist turns false, hides the objects. Start has to come
 * before ShowWin because it finds the canvas group and clears exist.
 */
#include "overlays/PanelWinLabel.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/CanvasGroup.h"
#include "overlays/LabelFade.h"
#include "engine/components/Image.h"
#include "overlays/PackagedAssets.h"

namespace game {

std::array<std::shared_ptr<eng::Sprite>, 10> PanelWinLabel::m_imgNumbers;

namespace {

void SetActive(eng::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

void PanelWinLabel::Describe(eng::Fields<PanelWinLabel>& f) {
    f("m_objPanelJPBlockLabel", &PanelWinLabel::m_objPanelJPBlockLabel)
     ("m_objPanelJPWinLabel", &PanelWinLabel::m_objPanelJPWinLabel)
     ("m_objPanelJPWin2", &PanelWinLabel::m_objPanelJPWin2)
     ("m_objPanelJPWin3", &PanelWinLabel::m_objPanelJPWin3)
     ("m_objPanelJPWin4", &PanelWinLabel::m_objPanelJPWin4)
     ("m_objPanelJPWin5", &PanelWinLabel::m_objPanelJPWin5)
     ("m_imgJPWIN_2", &PanelWinLabel::m_imgJPWIN_2)
     ("m_imgJPWIN_3", &PanelWinLabel::m_imgJPWIN_3)
     ("m_imgJPWIN_4", &PanelWinLabel::m_imgJPWIN_4)
     ("m_imgJPWIN_5", &PanelWinLabel::m_imgJPWIN_5)
     ("isBlock", &PanelWinLabel::isBlock)
     ("lifeTime", &PanelWinLabel::lifeTime)
     ("FadeInSpd", &PanelWinLabel::FadeInSpd);
}

// Every entry ends up non-null whether or not the sheet has it, and missing names give one log
// line per call, not one per digit.
void PanelWinLabel::initTex() {
    const PackagedAssets::SpriteSheet& sheet = PackagedAssets::LoadSpriteSheet(kNumberSheet);
    bool missing = false;
    for (size_t d = 0; d < m_imgNumbers.size(); ++d) {
        const std::string name = "Num" + std::to_string(d);
        auto it = sheet.find(name);
        if (it != sheet.end()) {
            m_imgNumbers[d] = it->second;
            continue;
        }
        // A blank stand-in keeps the digit identifiable until the sheet exists.
        auto blank = std::make_shared<eng::Sprite>();
        blank->name = name;
        m_imgNumbers[d] = std::move(blank);
        missing = true;
    }
    if (missing) eng::Log::Error(std::string("PanelWinLabel: digit sprites missing from ") + kNumberSheet);
}

void PanelWinLabel::Start() {
    cg = GetComponent<eng::CanvasGroup>();
    if (!cg) cg = &gameObject().AddComponent<eng::CanvasGroup>();
    cg->alpha = 0.0f;
    exist = false;
    CloseWin();
}

void PanelWinLabel::HideDigitGroups() {
    for (eng::GameObject* group : {m_objPanelJPWin2, m_objPanelJPWin3, m_objPanelJPWin4, m_objPanelJPWin5})
        SetActive(group, false);
}

void PanelWinLabel::CloseWin() {
    SetActive(m_objPanelJPWinLabel, false);
    HideDigitGroups();
}

void PanelWinLabel::LayoutDigits(int32_t nWin) {
    // Member pointers let one constant table serve every label. Rows must rise by below, as the
    // first match wins: 345 fails 100 and stops at 1000.
    struct Group {
        int32_t below;  // amounts shown by this group are below this
        eng::GameObject* PanelWinLabel::*object;
        std::vector<eng::Image*> PanelWinLabel::*slots;
    };
    static constexpr Group kGroups[] = {
        {100, &PanelWinLabel::m_objPanelJPWin2, &PanelWinLabel::m_imgJPWIN_2},
        {1000, &PanelWinLabel::m_objPanelJPWin3, &PanelWinLabel::m_imgJPWIN_3},
        {10000, &PanelWinLabel::m_objPanelJPWin4, &PanelWinLabel::m_imgJPWIN_4},
        {kMaxShownWin + 1, &PanelWinLabel::m_objPanelJPWin5, &PanelWinLabel::m_imgJPWIN_5},
    };
    // Clamping guarantees a match, so find_if cannot return the end: negatives show as 0 and
    // 100000 as 99999.
    const int32_t amount = std::clamp(nWin, 0, kMaxShownWin);
    const Group* group = std::find_if(std::begin(kGroups), std::end(kGroups),
                                      [amount](const Group& g) { return amount < g.below; });
    SetActive(this->*group->object, true);
    int32_t rest = amount;
    // Fills from the ones upward: 345 puts 5, 4 and 3 into slots 0, 1 and 2. Slots beyond the
    // amount show 0, so 7 in two slots reads 07.
    for (eng::Image* slot : this->*group->slots) {
        if (slot) slot->sprite = m_imgNumbers[static_cast<size_t>(rest % 10)];
        rest /= 10;
    }
}

void PanelWinLabel::ShowWin(int32_t nWin, float nLifeTime) {
    fade = 0.0f;
    exist = true;
    lifeTime = nLifeTime;
    // A label shown again before it has faded out still has its old group up.
    HideDigitGroups();
    LayoutDigits(nWin);
    SetActive(m_objPanelJPWinLabel, true);
    if (isBlock) SetActive(m_objPanelJPBlockLabel, true);
}

void PanelWinLabel::ChangeShowWin(int32_t nWin) {
    // Hides first because the new amount may need another group, as when 99 becomes 100.
    HideDigitGroups();
    LayoutDigits(nWin);
}

void PanelWinLabel::Update() {
    if (!exist) return;
    // At the default speed the fade-in adds 10 opacity per second and takes about a tenth of a
    // second; fading out takes about one second.
    LabelFade::Advance(exist, lifeTime, fade, FadeInSpd, eng::Time::deltaTime());
    if (cg) cg->alpha = std::clamp(fade, 0.0f, 1.0f);
    if (exist) return;
    CloseWin();
    if (isBlock) {
        SetActive(m_objPanelJPBlockLabel, false);
        // The flag serves one showing, so a caller has to set it again before the next.
        isBlock = false;
    }
}

}  // namespace game
