/*
 * Registers the view's settings for data; the marks are exposed only as a count.
 */
#include "ui/MapView.h"

#include "core/TypeBuilder.h"

namespace hh {

void MapView::bind(TypeBuilder<MapView>& t) {
  t.field("span", &MapView::span);
  t.field("centre", &MapView::centre);
  t.readonly("markCount", &MapView::markCount);
}

}  // namespace hh
