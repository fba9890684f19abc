/*
 * Checks the two things scene data relies on: that component types and their fields can be found
 * by name with the right kind, and that instantiating a template carries over its values. The
 * first test fills the component registry and walks a table of expected entries, including fields
 * declared on base types. The second builds a template with a slider and a button, instantiates it
 * and looks at what the copy kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/components/Button.h"
#include "engine/components/EngineComponents.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Slider.h"
#include "engine/components/VerticalLayoutGroup.h"
#include "engine/scene/SceneEnums.h"

namespace {

TEST(EngineComponentsTest, SceneFilesCanNameEveryTypeAndItsFields) {
    // Has to run before the lookups below, which search the registry this call fills.
    eng::RegisterEngineComponents();
    // A type appears twice where two of its fields are worth checking. A new component type needs
    // its own row here to be covered. The AudioListener row has no field name, so only the type
    // itself is checked and its kind is never read.
    const struct {
        const char* type;
        const char* field;
        eng::FieldKind kind;
    } expected[] = {
        {"Camera", "fieldOfView", eng::FieldKind::Float},
        {"Camera", "targetTexture", eng::FieldKind::TextureRef},
        {"Light", "lightType", eng::FieldKind::Enum},
        {"MeshRenderer", "mesh", eng::FieldKind::MeshRef},
        {"MeshRenderer", "sharedMaterials", eng::FieldKind::MaterialRef},  // from the Renderer base
        {"SpriteRenderer", "sprite", eng::FieldKind::SpriteRef},
        {"SortingGroup", "sortingOrder", eng::FieldKind::Int32},
        {"ParticleSystem", "duration", eng::FieldKind::Float},
        {"RenderSettings", "skybox", eng::FieldKind::MaterialRef},
        {"RectTransform", "anchorMin", eng::FieldKind::Float2},
        {"Canvas", "referenceWidth", eng::FieldKind::Float},
        {"CanvasGroup", "alpha", eng::FieldKind::Float},
        {"Image", "color", eng::FieldKind::Rgba},  // from the Graphic base
        {"Image", "fillAmount", eng::FieldKind::Float},
        {"RawImage", "texture", eng::FieldKind::TextureRef},
        {"Text", "text", eng::FieldKind::String},
        {"Button", "interactable", eng::FieldKind::Bool},
        {"Toggle", "isOn", eng::FieldKind::Bool},
        {"Slider", "fillRect", eng::FieldKind::ComponentRef},
        {"ScrollRect", "content", eng::FieldKind::ComponentRef},
        {"InputField", "contentType", eng::FieldKind::Enum},
        {"LayoutElement", "preferredHeight", eng::FieldKind::Float},
        {"VerticalLayoutGroup", "paddingTop", eng::FieldKind::Int32},
        {"HorizontalLayoutGroup", "spacing", eng::FieldKind::Float},
        {"GridLayoutGroup", "cellSize", eng::FieldKind::Float2},
        {"ContentSizeFitter", "verticalFit", eng::FieldKind::Enum},
        {"AudioSource", "clip", eng::FieldKind::AudioClipRef},
        {"AudioListener", nullptr, eng::FieldKind::Bool},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.type);
        const eng::TypeInfo* type = eng::ComponentRegistry::Find(e.type);
        // Stops the test at a missing type, since the lines below go through this pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->create(), nullptr);
        // Scene files use these two keys for the component itself.
        EXPECT_EQ(type->FindField("type"), nullptr);
        EXPECT_EQ(type->FindField("enabled"), nullptr);
        if (!e.field) continue;
        const eng::FieldInfo* field = type->FindField(e.field);
        ASSERT_NE(field, nullptr) << e.field;
        // The kind is compared as well as the name, so a field registered under the right name
        // with another kind still fails.
        EXPECT_EQ(field->kind, e.kind) << e.field;
    }
    // Enumerations can be written by name, also when declared on a base type.
    const eng::EnumNameTable* alignment =
        eng::SceneEnums::Find(eng::TypeInfo::Of<eng::VerticalLayoutGroup>(), "childAlignment");
    ASSERT_NE(alignment, nullptr);
    // The lookup gives a pointer, which is checked before the next line reads the number behind
    // it.
    ASSERT_NE(alignment->Value("MiddleCenter"), nullptr);
    EXPECT_EQ(*alignment->Value("MiddleCenter"), static_cast<int32_t>(eng::TextAnchor::MiddleCenter));
}

TEST(EngineComponentsTest, CopiesKeepSceneValuesButNotCodeListeners) {
    eng::Engine engine;
    eng::GameObject& original = engine.scene().CreateTemplate("SliderRow");
    auto& slider = original.AddComponent<eng::Slider>();
    auto& fill = engine.scene().CreateTemplate("Fill", &original).AddComponent<eng::RectTransform>();
    // Points at a component inside the same template tree, which is what makes the remapping below
    // possible.
    slider.fillRect = &fill;
    slider.SetValueWithoutNotify(0.3f);
    auto& button = original.AddComponent<eng::Button>();
    int clicks = 0;
    // Added from code and bound to a local counter, so a copy that kept it would raise this test's
    // count when clicked.
    button.onClick.AddListener([&clicks] { ++clicks; });

    eng::GameObject& copy = engine.scene().Instantiate(original);
    auto* copiedSlider = copy.GetComponent<eng::Slider>();
    auto* copiedButton = copy.GetComponent<eng::Button>();
    ASSERT_TRUE(copiedSlider && copiedButton);
    EXPECT_FLOAT_EQ(copiedSlider->value(), 0.3f);
    // The reference follows the copied tree: it names the copy's own Fill. Had it still pointed at
    // the template, moving the copied slider would reshape the template's fill.
    EXPECT_EQ(copiedSlider->fillRect, copy.transform().Find("Fill")->gameObject().GetComponent<eng::RectTransform>());
    EXPECT_EQ(copiedButton->onClick.listenerCount(), 0u);
    copiedButton->Click();
    // Clicking the copy leaves the counter alone, which confirms by behaviour what the listener
    // count says.
    EXPECT_EQ(clicks, 0);
}

}  // namespace
