/*
 * Turns marked-up text into runs of a single style. RichText::parse() walks the characters and
 * offers each bracketed stretch to the Parser, which either changes its style stack or refuses, in
 * which case the bracket is kept as text. Characters gather in pending_ and become a run with the
 * style on top of the stack, so flush() has to come before every change of that stack.
 */
#include "render/RichText.h"

#include <charconv>
#include <optional>

namespace hh {
namespace {

std::optional<Color> parseColor(std::string_view v) {
  // The value may stand in double quotes, as in color="red".
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"lime", {0, 1, 0, 1}}};
  for (const Named& n : kNames) {
    // Names match exactly, in lower case only.
    if (v == n.name) return n.color;
  }
  if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  unsigned value = 0;
  auto r = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
  // from_chars stops at the first character it cannot read, so the end check is what rejects a
  // value like #12345g.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
  // Six digits get full alpha: #ff8000 becomes 0xff8000ff, that is red 1, green about 0.5, blue 0,
  // alpha 1.
  if (v.size() == 7) value = (value << 8) | 0xffu;
  auto channel = [value](int shift) {
    return static_cast<float>((value >> shift) & 0xffu) / 255.f;
  };
  return Color{channel(24), channel(16), channel(8), channel(0)};
}

std::optional<float> parseSize(std::string_view v) {
  float size = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), size);
  // Written as !(size > 0) so that a parsed NaN is refused too.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(size > 0) || size > 1000) {
    return std::nullopt;
  }
  return size;
}

// The style stack: each open tag pushes a whole style, a closing tag pops the innermost of its
// kind (and the styles opened after it, which is what mismatched markup gets).
struct Style {
  RichText::Run look;
  // The tag name that closes this style; empty for the base style.
  std::string kind;
};

class Parser {
 public:
  Parser(float size, Color color) {
    Style base;
    base.look.size = size;
    base.look.color = color;
    // The base style stays at the bottom for the parser's whole life, so stack_.back() is valid at
    // any time.
    stack_.push_back(base);
  }

  // Applies the tag `body` (between the brackets); false when it is not a tag we understand.
  bool tag(std::string_view body) {
    if (body.starts_with('/')) return close(body.substr(1));
    auto eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? "" : body.substr(eq + 1);
    // Starts from a copy of the current style, so nested tags add up: <b> inside <color=red> is
    // bold and red. A refused tag drops the copy and leaves the parser as it was.
    Style next = stack_.back();
    next.kind = std::string(name);
    if (name == "size" && eq != std::string_view::npos) {
      auto size = parseSize(value);
      if (!size) return false;
      next.look.size = *size;
    } else if (name == "color" && eq != std::string_view::npos) {
      auto color = parseColor(value);
      if (!color) return false;
      next.look.color = *color;
    } else if (name == "b" && eq == std::string_view::npos) {
      next.look.bold = true;
    } else if (name != "i" || eq != std::string_view::npos) {
      return false;
    }
    // The text gathered so far still belongs to the style before this tag.
    flush();
    stack_.push_back(next);
    return true;
  }

  void text(char c) { pending_ += c; }

  // Hands the runs over, so it is the last call on a parser. Tags still open need no closing.
  std::vector<RichText::Run> finish() {
    flush();
    return std::move(runs_);
  }

 private:
  bool close(std::string_view name) {
    // Searches from the innermost style down to index 1, leaving out the base. In
    // <b><color=red>x</b>y the </b> drops both styles and y is plain again; a later </color> finds
    // no match and stays as text.
    for (std::size_t i = stack_.size(); i-- > 1;) {
      if (stack_[i].kind == name) {
        flush();
        stack_.resize(i);
        return true;
      }
    }
    return false;
  }

  void flush() {
    if (pending_.empty()) return;
    RichText::Run run = stack_.back().look;
    run.text = std::move(pending_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    pending_.clear();
    runs_.push_back(std::move(run));
  }

  std::vector<Style> stack_;
  std::vector<RichText::Run> runs_;
  std::string pending_;
};

}  // namespace

std::vector<RichText::Run> RichText::parse(std::string_view text, float baseSize, Color baseColor) {
  Parser parser(baseSize, baseColor);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      auto end = text.find('>', i + 1);
      if (end != std::string_view::npos && parser.tag(text.substr(i + 1, end - i - 1))) {
        // Lands on the closing bracket, which the loop's increment then skips.
        i = end;
        continue;
      }
    }
    // After a refused tag only the '<' is taken as text and the scan goes on right behind it. In
    // "a < b <b>c</b>" the first '<' stays, yet the real <b> is still found.
    parser.text(text[i]);
  }
  return parser.finish();
}

std::string RichText::plain(std::string_view text) {
  std::string out;
  // Size and colour are placeholders, as only the text of the runs is used.
  for (const Run& run : parse(text, 1, Color{}))
    out += run.text;
  return out;
}

}  // namespace hh
