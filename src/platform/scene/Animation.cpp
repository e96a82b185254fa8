/*
 * Stores the requested clip's name and counts the starts; a cross-fade is a plain play, and
 * repeating the same clip counts again.
 */
#include "scene/Animation.h"

#include "core/TypeBuilder.h"

namespace hh {

void Animation::play(const std::string& name) {
  clip = name;
  ++plays_;
}

void Animation::crossFade(const std::string& name) {
  play(name);
}

void Animation::bind(TypeBuilder<Animation>& t) {
  t.field("clip", &Animation::clip);
  t.readonly("plays", &Animation::playCount);
  t.op("Play", &Animation::play);
  t.op("CrossFade", &Animation::crossFade);
}

}  // namespace hh
