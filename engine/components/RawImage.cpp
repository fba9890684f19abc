/*
 * Registers the texture and its shown part as scene fields.
 */
#include "engine/components/RawImage.h"

namespace eng {

void RawImage::Describe(Fields<RawImage>& f) { f("texture", &RawImage::texture)("uvRect", &RawImage::uvRect); }

}  // namespace eng
