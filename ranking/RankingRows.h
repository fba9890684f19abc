#pragma once
// The list area the ranking boards share: a content object under a scroll view,
// filled with rows made from a template.
#include <string>

#include "engine/Object.h"

namespace eng {
class ScrollRect;
class Text;
}  // namespace eng

namespace game {

class RankingRows {
public:
    // Destroys every row under the content.
    static void Clear(eng::Transform* contents);
    // A copy of the template under the content, keeping the template's local placement;
    // none without a content or a template.
    static eng::GameObject* Make(eng::GameObject* rowTemplate, eng::Transform* contents);
    // Lays the content out again and scrolls the list to its top.
    static void Relayout(eng::Transform* contents, eng::ScrollRect* scroll);
    static void SetText(eng::Text* text, std::string value);
    // Text that another player wrote: drawn as letters, never as markup.
    static void SetPlainText(eng::Text* text, std::string value);
};

}  // namespace game
