/*
 * Fills and empties the list of a ranking board. A board clears the old rows, makes new ones,
 * writes their labels and then lays the content out. Missing objects are tolerated throughout:
 * each function skips what it was not given.
 */
#include "ranking/RankingRows.h"

#include <vector>

#include "engine/Scene.h"
#include "engine/components/LayoutRebuilder.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"

namespace game {

void RankingRows::Clear(eng::Transform* contents) {
    if (!contents) return;
    // Out of the list at once, so that this frame's layout never counts a dying row.
    const std::vector<eng::Transform*> rows = contents->children();
    // Walks a copy of the child list, since unparenting a row changes the list itself.
    for (eng::Transform* row : rows) {
        row->SetParent(nullptr);
        row->gameObject().scene().Destroy(row->gameObject());
    }
}

eng::GameObject* RankingRows::Make(eng::GameObject* rowTemplate, eng::Transform* contents) {
    if (!contents || !rowTemplate) return nullptr;
    eng::GameObject& row = contents->gameObject().scene().Instantiate(*rowTemplate, &contents->gameObject());
    const eng::Transform& tpl = rowTemplate->transform();
    // Set once the row has its parent, so its local placement equals the template's whatever the
    // parent's own transform is.
    row.transform().SetLocalPosition(tpl.localPosition());
    row.transform().SetLocalRotation(tpl.localRotation());
    row.transform().SetLocalScale(tpl.localScale());
    return &row;
}

void RankingRows::Relayout(eng::Transform* contents, eng::ScrollRect* scroll) {
    if (contents)
        if (auto* rect = contents->gameObject().GetComponent<eng::RectTransform>())
            eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    // Comes after the rebuild, because the normalized position depends on the content's height; 1
    // is the top.
    if (scroll) scroll->SetVerticalNormalizedPosition(1.0f);
}

void RankingRows::SetText(eng::Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

void RankingRows::SetPlainText(eng::Text* text, std::string value) {
    if (!text) return;
    text->richText = false;
    text->text = std::move(value);
}

}  // namespace game
