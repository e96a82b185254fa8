/*
 * Keeps a focus on one of the buttons of the current menu and lets callers move it, press it or go
 * back. refresh() rebuilds entries_ from a UI layout in reading order, decides whether the screen
 * counts as a menu, and settles the focus; the other operations work on that list, so it must run
 * after the layout changes. Outside a menu the list is empty and nothing can be moved or pressed.
 * setScreen() remembers where the focus was on the screen being left, for settle() to restore
 * later.
 */
#include "render/FocusNavigator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "ui/Widget.h"

namespace hh {
namespace {

constexpr std::size_t kHistory = 16;
// In order of preference: back() looks through all the buttons for one word before trying the
// next, so "resume" wins over "exit" wherever they stand.
const char* const kBackWords[] = {"resume", "close", "no", "modes", "back", "exit", "home"};

bool isJoystick(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (c->type().name == "Joystick") return true;
  }
  return false;
}

// The nearest modal panel holding `o` (an ancestor: a lock drawn over its tile is no panel),
// or nullptr.
const GameObject* modalPanel(const GameObject* o) {
  for (o = o->parent(); o; o = o->parent()) {
    const Widget* w = o->getComponent<Widget>();
    // An ancestor whose widget is disabled, not above order 0 or fully transparent in its
    // background is passed over, and the search goes on upwards.
    if (w && w->enabled() && w->order > 0 && w->background.a > 0) return o;
  }
  return nullptr;
}

// A button's size as laid out in the scene, before any scale (a pulsing highlight) is applied.
float area(const UiNode& node) {
  const Widget* w = node.object->getComponent<Widget>();
  // Without a widget the scale is divided out of both sides: a 220 by 110 rectangle at scale 1.1
  // counts as 20000, the same as 200 by 100 unscaled.
  return w ? w->size.x * w->size.y : node.rect.w * node.rect.h / (node.scale * node.scale);
}

// Buttons with press or release handlers act on being held rather than clicked; a single one among
// the candidates makes refresh() reject the screen as a menu.
bool heldControl(const Button& b) {
  return !b.onPress.empty() || !b.onRelease.empty();
}

// The words of an object name, lower case: "PauseButton" -> pause, button; "Level1" -> level, 1.
std::vector<std::string> words(const std::string& name) {
  std::vector<std::string> out(1);
  auto kind = [](char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isdigit(u) ? 1 : std::isalpha(u) ? 2 : 0;
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // A word ends where letters, digits and other characters meet, or where a capital follows a
    // small letter. Other characters are dropped, so "Level_1Go" gives level, 1, go. A run of
    // capitals is not split: "OKButton" stays okbutton.
    bool boundary = i > 0 && (kind(c) != kind(name[i - 1]) ||
                              (std::isupper(static_cast<unsigned char>(c)) &&
                               std::islower(static_cast<unsigned char>(name[i - 1]))));
    if (boundary && !out.back().empty()) out.emplace_back();
    if (kind(c) != 0) out.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // An empty name, or one ending in a separator, leaves an empty last word.
  if (out.back().empty()) out.pop_back();
  return out;
}

// Rows top to bottom (a button starts a new row when its centre lies below the first one's
// half height), each left to right.
void readingOrder(const std::vector<UiRect>& rects, std::vector<std::size_t>& order) {
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return rects[a].centerY() < rects[b].centerY();
  });
  for (std::size_t i = 0; i < order.size();) {
    std::size_t end = i + 1;
    const UiRect& first = rects[order[i]];
    // Measured from the row's first button, not the previous one, so a gentle staircase cannot
    // grow into one long row. With a first centre at 100 and height 40, a centre at 120 still
    // belongs and 121 starts a new row.
    while (end < order.size() && rects[order[end]].centerY() - first.centerY() <= first.h / 2)
      ++end;
    std::stable_sort(
        order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(end),
        [&](std::size_t a, std::size_t b) { return rects[a].centerX() < rects[b].centerX(); });
    i = end;
  }
}

}  // namespace

void FocusNavigator::refresh(const UiLayout& layout) {
  struct Found {
    Entry entry;
    const GameObject* modal;
  };
  std::vector<Found> found;
  bool stick = false;
  const UiRect screen = layout.safeArea();
  const float bottom = screen.y + screen.h;
  const auto& nodes = layout.nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& node = nodes[i];
    // A joystick outside any modal panel marks a screen in play, which is a menu only while a
    // panel with reachable buttons is open over it.
    if (isJoystick(*node.object) && !modalPanel(node.object)) stick = true;
    Button* b = node.object->getComponent<Button>();
    float x = node.rect.centerX(), y = node.rect.centerY();
    if (!b || x < 0 || y < 0 || x >= screen.w || y >= bottom) continue;
    // The layout must give this very button at its own centre; one that is covered there cannot
    // take the focus.
    if (layout.buttonAt(x, y) != b) continue;
    found.push_back({{b, node.rect, i, area(node)}, modalPanel(node.object)});
  }
  // The topmost modal panel with a reachable button, by drawing order.
  const GameObject* top = nullptr;
  std::size_t topAt = 0;
  for (const Found& f : found) {
    const UiNode* panel = f.modal ? layout.find(*f.modal) : nullptr;
    // The panel's index in the node list serves as its drawing position, which relies on find()
    // returning a pointer into that same list.
    std::size_t at = panel ? static_cast<std::size_t>(panel - nodes.data()) : 0;
    if (panel && (!top || at > topAt)) {
      top = f.modal;
      topAt = at;
    }
  }
  // With no panel open, top is null and just the buttons outside panels stay. With nested panels
  // the later drawn one wins, and the buttons directly in the outer one go.
  std::erase_if(found, [top](const Found& f) { return f.modal != top; });
  menu_ = !found.empty() && (top || !stick) &&
          std::none_of(found.begin(), found.end(),
                       [](const Found& f) { return heldControl(*f.entry.button.get()); });
  // focused_ and history_ are left alone even when this is no menu, so the focus can return once
  // the menu does.
  entries_.clear();
  if (!menu_) return;
  std::vector<UiRect> rects;
  std::vector<std::size_t> order;
  for (const Found& f : found) {
    order.push_back(rects.size());
    rects.push_back(f.entry.rect);
  }
  readingOrder(rects, order);
  for (std::size_t i : order)
    entries_.push_back(found[i].entry);
  settle();
}

// The result points into entries_ and is valid until the next refresh().
const FocusNavigator::Entry* FocusNavigator::entryOf(const Button* b) const {
  if (!b) return nullptr;
  for (const Entry& e : entries_) {
    if (e.button.get() == b) return &e;
  }
  return nullptr;
}

void FocusNavigator::focus(const Entry& entry) {
  Button* b = entry.button.get();
  focused_ = b;
  focusedPath_ = b->gameObject().path();
  // Removes dead buttons and the button's older place before it goes to the front, so the history
  // runs from newest to oldest without repeats: focusing C in A, B, C gives C, A, B.
  std::erase_if(history_, [b](const Ref<Button>& h) { return !h.get() || h.get() == b; });
  history_.insert(history_.begin(), focused_);
  if (history_.size() > kHistory) history_.resize(kHistory);
}

void FocusNavigator::setScreen(const std::string& name) {
  if (name == screen_) return;
  // The screen's objects may be gone already (a scene load): the path was kept.
  if (!focusedPath_.empty()) leftOn_[screen_] = focusedPath_;
  screen_ = name;
  // Just the path is carried over; the new screen gets its focus from settle() at the next
  // refresh() that finds a menu.
  focused_ = nullptr;
  focusedPath_.clear();
  history_.clear();
}

void FocusNavigator::settle() {
  // The choice falls in this order: the current focus if still listed, the most recent earlier one
  // still listed, the path remembered for this screen, and last the largest button.
  if (entryOf(focused_.get())) return;
  // This brings the focus back to the button beneath when a panel closes.
  for (const Ref<Button>& h : history_) {
    if (const Entry* e = entryOf(h.get())) {
      focus(*e);
      return;
    }
  }
  if (auto left = leftOn_.find(screen_); left != leftOn_.end()) {
    for (const Entry& e : entries_) {
      if (e.button.get()->gameObject().path() == left->second) {
        focus(e);
        // A remembered path is used once; if no button matches, it stays for a later refresh().
        leftOn_.erase(left);
        return;
      }
    }
  }
  const Entry* best = nullptr;
  float bestArea = 0;
  for (const Entry& e : entries_) {
    float area = e.area;
    // Areas within 0.5 of each other count as equal, so rounding does not decide: between 20000
    // and 20000.3 the button drawn first wins.
    if (!best || area > bestArea + 0.5f ||
        (std::abs(area - bestArea) <= 0.5f && e.drawn < best->drawn)) {
      best = &e;
      bestArea = area;
    }
  }
  if (best) focus(*best);
}

Button* FocusNavigator::focused() const {
  // The focus may have left the list since it was set, so it is looked up again rather than
  // trusted.
  const Entry* e = menu_ ? entryOf(focused_.get()) : nullptr;
  return e ? e->button.get() : nullptr;
}

UiRect FocusNavigator::focusRect() const {
  const Entry* e = menu_ ? entryOf(focused_.get()) : nullptr;
  return e ? e->rect : UiRect{};
}

std::vector<Button*> FocusNavigator::scope() const {
  std::vector<Button*> out;
  for (const Entry& e : entries_)
    out.push_back(e.button.get());
  return out;
}

bool FocusNavigator::move(Direction d) {
  const Entry* from = entryOf(focused());
  if (!from) return false;
  const UiRect& f = from->rect;
  float fx = f.centerX(), fy = f.centerY();
  bool sideways = d == Direction::Left || d == Direction::Right;
  // A button counts as lying that way only when its centre is past the focused button's edge
  // (a wide button just below and a little to the left is not "to the left").
  float edge = d == Direction::Left    ? f.x
               : d == Direction::Right ? f.x + f.w
               : d == Direction::Up    ? f.y
                                       : f.y + f.h;
  // Distance from the focused button's edge to the other's centre, positive when it lies in the
  // wanted direction.
  auto alongOf = [&](const Entry& e) {
    float c = sideways ? e.rect.centerX() : e.rect.centerY();
    return d == Direction::Left || d == Direction::Up ? edge - c : c - edge;
  };
  const Entry* to = nullptr;
  if (!sideways) {
    // Up and Down go to the next row that way, to its button nearest across.
    float row = 0;
    for (const Entry& e : entries_) {
      float along = alongOf(e);
      if (&e != from && along > 0 && (!to || along < row)) {
        to = &e;
        row = along;
      }
    }
    if (!to) return false;
    // The first pass found just the nearest centre; the second takes in buttons up to half that
    // one's height further on. With the nearest at 30 and 40 high, centres up to 50 away compete
    // on sideways distance.
    float rowDepth = to->rect.h / 2;
    float bestAcross = 0;
    to = nullptr;
    for (const Entry& e : entries_) {
      float along = alongOf(e);
      if (&e == from || along <= 0 || along > row + rowDepth) continue;
      float across = std::abs(e.rect.centerX() - fx);
      if (!to || across < bestAcross) {
        to = &e;
        bestAcross = across;
      }
    }
  } else {
    // Left and Right: the best button within 45 degrees of the direction, else the best one
    // on that side.
    const Entry* best[2] = {nullptr, nullptr};
    float bestScore[2] = {0, 0};
    for (const Entry& e : entries_) {
      if (&e == from || alongOf(e) <= 0) continue;
      float along = std::abs(e.rect.centerX() - fx);
      float across = std::abs(e.rect.centerY() - fy);
      // Sideways drift costs three times as much as distance: a button 100 along and 20 across
      // scores 160 and beats one straight ahead at 170.
      float score = along + 3 * across;
      // Slot 0 holds buttons no further across than along, which is the 45 degree limit; slot 1 is
      // used only when slot 0 stays empty.
      int side = across <= along ? 0 : 1;
      if (!best[side] || score < bestScore[side]) {
        best[side] = &e;
        bestScore[side] = score;
      }
    }
    to = best[0] ? best[0] : best[1];
  }
  if (!to) return false;
  focus(*to);
  return true;
}

bool FocusNavigator::step(int delta) {
  const Entry* from = entryOf(focused());
  if (!from || entries_.empty()) return false;
  auto n = static_cast<long>(entries_.size());
  // Wraps at both ends for any delta: with 5 buttons, -7 from index 0 gives -2, plus 5 is 3.
  // Adding n keeps the left side of the last remainder from being negative.
  long at = (from - entries_.data() + delta % n + n) % n;
  focus(entries_[static_cast<std::size_t>(at)]);
  return true;
}

bool FocusNavigator::press() {
  Button* b = focused();
  if (!b || !b->press()) return false;
  // Remembered apart from the focus, so release() reaches the button that was pressed even if the
  // focus has moved since.
  pressed_ = b;
  return true;
}

bool FocusNavigator::release() {
  Button* b = pressed_.get();
  // Cleared before the calls below, so a handler that gets back to release() finds nothing
  // pressed.
  pressed_ = nullptr;
  if (!b) return false;
  b->release();
  b->click();
  return true;
}

bool FocusNavigator::back() {
  if (!menu_) return false;
  for (const char* word : kBackWords) {
    for (const Entry& e : entries_) {
      Button* b = e.button.get();
      std::vector<std::string> w = words(b->gameObject().name());
      // Whole words are compared, so "NotesButton" does not match "no".
      if (std::find(w.begin(), w.end(), word) == w.end()) continue;
      // Runs the full press, release and click on the button without moving the focus to it or
      // touching pressed_.
      b->press();
      b->release();
      b->click();
      return true;
    }
  }
  return false;
}

}  // namespace hh
