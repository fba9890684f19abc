/*
 * Names the group's sortingOrder field to the Fields object it is given.
 */
#include "engine/components/SortingGroup.h"

namespace eng {

void SortingGroup::Describe(Fields<SortingGroup>& f) { f("sortingOrder", &SortingGroup::sortingOrder); }

}  // namespace eng
