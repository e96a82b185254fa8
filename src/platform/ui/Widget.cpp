/*
 * Registers the rectangle, background and drawing order, so that data can lay out a widget.
 */
#include "ui/Widget.h"

#include "core/TypeBuilder.h"

namespace hh {

void Widget::bind(TypeBuilder<Widget>& t) {
  t.field("anchor", &Widget::anchor);
  t.field("offset", &Widget::offset);
  t.field("size", &Widget::size);
  t.field("background", &Widget::background);
  t.field("order", &Widget::order);
}

}  // namespace hh
