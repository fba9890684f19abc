/*
 * Builds the shared picture table and answers lookups in it, besides registering the item's
 * fields. Until init() has run the table is empty and each lookup returns null.
 */
#include "menus/CustomItem.h"

#include "core/CommonFunction.h"
#include "engine/Resources.h"

namespace game {

void CustomItem::Describe(eng::Fields<CustomItem>& f) {
    f("m_nID", &CustomItem::m_nID)
     ("m_nType", &CustomItem::m_nType)
     ("m_nTypeSub", &CustomItem::m_nTypeSub)
     ("m_Material", &CustomItem::m_Material)
     ("m_strKindName", &CustomItem::m_strKindName)
     ("m_strName", &CustomItem::m_strName)
     ("m_nPoint", &CustomItem::m_nPoint)
     ("m_nPurchased", &CustomItem::m_nPurchased)
     ("m_nValid", &CustomItem::m_nValid)
     ("m_objImage", &CustomItem::m_objImage)
     ("m_objKindName", &CustomItem::m_objKindName)
     ("m_objName", &CustomItem::m_objName)
     ("m_objButton", &CustomItem::m_objButton);
}

namespace {

// The whole picture as one sprite; the renderer reads the pixels by resource path.
std::shared_ptr<eng::Sprite> LoadItemSprite(const std::string& path) {
    const std::string file = eng::Resources::Find(path);
    if (file.empty()) return nullptr;
    std::shared_ptr<eng::Texture> texture = CommonFunction::PngToTex2D(file);
    if (!texture) return nullptr;
    texture->name = path;
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = path;
    sprite->texture = texture;
    // Covers the full texture, so its size must be known first.
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    return sprite;
}

}  // namespace

void CustomItem::init() {
    std::vector<std::shared_ptr<eng::Sprite>> table(static_cast<size_t>(DEF_TEX_NUM));
    // Only the 26 slots with a suffix are loaded; slots 26 to 49 stay null.
    for (size_t slot = 0; slot < kTexSuffix.size(); ++slot)
        table[slot] = LoadItemSprite(std::string(DEF_TEX_PATH) + std::string(kTexSuffix[slot]));
    // Replaced in one step once complete; a sprite someone still holds outlives the old table.
    m_nSprite = std::move(table);
}

std::shared_ptr<eng::Sprite> CustomItem::Sprite(TexNo no) {
    // A negative number becomes a huge unsigned one, so the single comparison rejects both -1 and
    // 50.
    const auto slot = static_cast<size_t>(no);
    return slot < m_nSprite.size() ? m_nSprite[slot] : nullptr;
}

}  // namespace game
