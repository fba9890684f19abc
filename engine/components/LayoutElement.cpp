/*
 * Registers the layout sizes and the opt-out flag as scene fields; LayoutUtility reads them when
 * it works out what an element asks for.
 */
#include "engine/components/LayoutElement.h"

namespace eng {

void LayoutElement::Describe(Fields<LayoutElement>& f) {
    f("ignoreLayout", &LayoutElement::ignoreLayout)("minWidth", &LayoutElement::minWidth)(
        "minHeight", &LayoutElement::minHeight)("preferredWidth", &LayoutElement::preferredWidth)(
        "preferredHeight", &LayoutElement::preferredHeight)("flexibleWidth", &LayoutElement::flexibleWidth)(
        "flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace eng
