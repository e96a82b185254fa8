/*
 * Keeps subscribers in a list that is never changed once published. Every edit goes through
 * update, which copies the list, changes the copy and swaps it in, so a raise can walk its
 * snapshot undisturbed.
 */
#include "ads/AdEvent.h"

#include <algorithm>

namespace hh {

AdEvent::AdEvent() : list_(std::make_shared<const List>()) {}

void AdEvent::update(const std::function<void(List&)>& edit) {
  std::shared_ptr<const List> old = list_.load();
  for (;;) {
    auto next = std::make_shared<List>(*old);
    edit(*next);
    // On failure this reloads `old`, and the edit runs again on a fresh copy.
    if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
  }
}

AdEvent::Token AdEvent::subscribe(Handler handler) {
  Token token = ++nextToken_;
  // Copies the handler instead of moving it, because a retry needs it again.
  update([&](List& l) { l.push_back({token, handler}); });
  return token;
}

void AdEvent::unsubscribe(Token token) {
  update(
      [token](List& l) { std::erase_if(l, [token](const Entry& e) { return e.token == token; }); });
}

void AdEvent::clear() {
  update([](List& l) { l.clear(); });
}

bool AdEvent::empty() const {
  return list_.load()->empty();
}

void AdEvent::raise() const {
  std::shared_ptr<const List> subscribers = list_.load();
  for (const Entry& e : *subscribers) {
    if (e.handler) e.handler();
  }
}

}  // namespace hh
