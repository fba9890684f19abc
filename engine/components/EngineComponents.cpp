/*
 * Registers the built-in component types with ComponentRegistry, then the names that scene files
 * may use for enumeration values with SceneEnums. RegisterEngineComponents is the entry point for
 * both steps. The numbers in the name tables repeat the C++ enumerations by hand, so an enumerator
 * that is added or renumbered has to be entered here too.
 */
#include "engine/components/EngineComponents.h"

#include "engine/Reflect.h"
#include "engine/components/AudioListener.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Button.h"
#include "engine/components/Camera.h"
#include "engine/components/Canvas.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/ContentSizeFitter.h"
#include "engine/components/GridLayoutGroup.h"
#include "engine/components/HorizontalLayoutGroup.h"
#include "engine/components/Image.h"
#include "engine/components/InputField.h"
#include "engine/components/LayoutElement.h"
#include "engine/components/Light.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RawImage.h"
#include "engine/components/RectTransform.h"
#include "engine/components/RenderSettings.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Slider.h"
#include "engine/components/SortingGroup.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/components/Text.h"
#include "engine/components/Toggle.h"
#include "engine/components/VerticalLayoutGroup.h"
#include "engine/scene/SceneEnums.h"

namespace eng {
namespace {

// The nine anchors run row by row, so value % 3 is the column and value / 3 the row: MiddleRight
// is 5, which gives column 2 and row 1. Text alignment and the layout groups' childAlignment share
// this table.
const EnumNameTable kTextAnchors{{{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                  {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                  {"LowerRight", 8}}};
// Mirrors FitMode and serves both the horizontal and the vertical fit field.
const EnumNameTable kFitModes{{{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}}};

// Lets scene files name enumeration values instead of writing their numbers.
void RegisterEnumNames() {
    // One entry per field: its type, its name and its value names. The field name is a plain
    // string that the compiler can't check against the class, so it has to match the name passed
    // in that type's Describe, such as "startCorner" for GridLayoutGroup. Renaming a field there
    // means renaming it here.
    const struct {
        const TypeInfo& type;
        const char* field;
        // Numbers are written out because some sets have gaps or don't start at 0: clearFlags
        // begins at 1, and contentType goes from 0 to 2 and then to 7.
        EnumNameTable names;
    } tables[] = {
        {TypeInfo::Of<Camera>(), "clearFlags", {{{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}}},
        {TypeInfo::Of<Light>(), "lightType", {{{"Spot", 0}, {"Directional", 1}, {"Point", 2}}}},
        {TypeInfo::Of<Image>(), "imageType", {{{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}}},
        {TypeInfo::Of<Image>(), "fillMethod",
         {{{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}}}},
        {TypeInfo::Of<Text>(), "alignment", kTextAnchors},
        {TypeInfo::Of<LayoutGroup>(), "childAlignment", kTextAnchors},
        {TypeInfo::Of<Slider>(), "direction", {{{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}}},
        {TypeInfo::Of<GridLayoutGroup>(), "startCorner",
         {{{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}}}},
        {TypeInfo::Of<GridLayoutGroup>(), "startAxis", {{{"Horizontal", 0}, {"Vertical", 1}}}},
        {TypeInfo::Of<GridLayoutGroup>(), "constraint", {{{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}}}},
        {TypeInfo::Of<ContentSizeFitter>(), "horizontalFit", kFitModes},
        {TypeInfo::Of<ContentSizeFitter>(), "verticalFit", kFitModes},
        {TypeInfo::Of<InputField>(), "contentType", {{{"Standard", 0}, {"IntegerNumber", 2}, {"Password", 7}, {"Pin", 8}}}},
        {TypeInfo::Of<InputField>(), "lineType", {{{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}}}},
    };
    // childAlignment is entered once, under the base class LayoutGroup, and not again for the row,
    // column and grid groups derived from it.
    for (const auto& t : tables) SceneEnums::Register(t.type, t.field, t.names);
}

}  // namespace

void RegisterEngineComponents() {
    // Rendering.
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<SortingGroup>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<RenderSettings>();
    // User interface.
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<RawImage>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<InputField>();
    ComponentRegistry::Register<LayoutElement>();
    // The concrete row, column and grid groups are registered; their bases LayoutGroup and
    // HorizontalOrVerticalLayoutGroup have no line here.
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<ContentSizeFitter>();
    // Audio.
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<AudioListener>();
    RegisterEnumNames();
}

}  // namespace eng
