#include "platform/JsonText.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace hh {
namespace {

using nlohmann::json;

// Recursive descent over one cursor. It keeps a view of the text and a reference to the document,
// so both must outlive it, and doc.file must be set beforehand for the error messages.
class Parser {
 public:
  Parser(std::string_view text, JsonDocument& doc) : s_(text), doc_(doc) {}

  json document() {
    json v = value("");
    skipSpace();
    if (pos_ < s_.size()) error("unexpected text after the end of the document");
    return v;
  }

 private:
  [[noreturn]] void error(const std::string& what) const {
    throw DataError(doc_.file + ":" + std::to_string(line_) + ":" + std::to_string(column()) +
                    ": " + what);
  }
  // Counts bytes, from 1, after the last newline before the cursor. In "{\n  x" with pos_ on the x
  // (4) the newline is at 1, giving 4 - 2 + 1 = 3.
  int column() const {
    std::size_t start = s_.rfind('\n', pos_ == 0 ? 0 : pos_ - 1);
    return static_cast<int>(pos_ - (start == std::string_view::npos ? 0 : start + 1)) + 1;
  }
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  // Needs pos_ < s_.size(). Moves go through here to keep line_ right; unicode() can add to pos_
  // directly because it passes hex digits only.
  void advance() {
    if (s_[pos_] == '\n') ++line_;
    ++pos_;
  }
  void expect(char c, const char* what) {
    skipSpace();
    if (peek() != c) error(std::string("expected ") + what);
    advance();
  }

  void skipSpace() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        advance();
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') advance();
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        int startLine = line_;
        advance();
        advance();
        while (pos_ + 1 < s_.size() && !(s_[pos_] == '*' && s_[pos_ + 1] == '/')) advance();
        if (pos_ + 1 >= s_.size()) {
          // Makes the error name the line where the comment opened, not the last line of the text.
          line_ = startLine;
          error("comment is never closed");
        }
        advance();
        advance();
      } else {
        return;
      }
    }
  }

  json value(const std::string& pointer) {
    skipSpace();
    // Bounds the recursion and so the stack: a value inside 201 open containers is refused.
    if (depth_ > 200) error("nesting is too deep");
    switch (peek()) {
      case '{':
        return object(pointer);
      case '[':
        return array(pointer);
      case '"':
        return string();
      case 't':
        return word("true", true);
      case 'f':
        return word("false", false);
      case 'n':
        return word("null", nullptr);
      case '\0':
        error("unexpected end of file");
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number();
        error(std::string("unexpected character '") + peek() + "'");
    }
  }

  json object(const std::string& pointer) {
    // Only containers are recorded; lineOf falls back to them for plain values.
    doc_.lines.emplace(pointer, line_);
    advance();
    ++depth_;
    json out = json::object();
    skipSpace();
    if (peek() == '}') {
      advance();
      --depth_;
      return out;
    }
    for (;;) {
      skipSpace();
      if (peek() != '"') error("expected a quoted key");
      std::string key = string();
      // Checked here because the assignment below would silently replace the earlier value.
      if (out.contains(key)) error("key \"" + key + "\" appears twice");
      expect(':', "':' after the key");
      out[key] = value(childPointer(pointer, key));
      skipSpace();
      if (peek() == ',') {
        // A quoted key must follow the comma, so {"a":1,} is refused.
        advance();
        continue;
      }
      if (peek() == '}') break;
      error("expected ',' or '}'");
    }
    advance();
    --depth_;
    return out;
  }

  json array(const std::string& pointer) {
    doc_.lines.emplace(pointer, line_);
    advance();
    ++depth_;
    json out = json::array();
    skipSpace();
    if (peek() == ']') {
      advance();
      --depth_;
      return out;
    }
    for (;;) {
      // The size before the push is the new element's index, so the first one gets "/0" after the
      // array's pointer.
      out.push_back(value(childPointer(pointer, out.size())));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() == ']') break;
      error("expected ',' or ']'");
    }
    advance();
    --depth_;
    return out;
  }

  std::string string() {
    advance();  // opening quote
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_];
      if (c == '\n') error("string runs past the end of the line");
      if (c == '\\') {
        advance();
        out += escape();
      } else {
        out += c;
        advance();
      }
    }
    if (pos_ >= s_.size()) error("string is never closed");
    advance();
    return out;
  }

  std::string escape() {
    char c = peek();
    if (c == '\0') error("string is never closed");
    advance();
    switch (c) {
      case '"': return "\"";
      case '\\': return "\\";
      case '/': return "/";
      case 'b': return "\b";
      case 'f': return "\f";
      case 'n': return "\n";
      case 'r': return "\r";
      case 't': return "\t";
      case 'u': return unicode();
      default: error(std::string("unknown escape '\\") + c + "'");
    }
  }

  std::string unicode() {
    if (pos_ + 4 > s_.size()) error("short \\u escape");
    unsigned code = 0;
    auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, code, 16);
    // Insists on four hex digits; from_chars alone would stop early and accept fewer.
    if (r.ptr != s_.data() + pos_ + 4) error("bad \\u escape");
    pos_ += 4;
    std::string out;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
  }

  json number() {
    std::size_t start = pos_;
    if (peek() == '-') advance();
    bool isFloat = false;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      // A later sign also selects the floating parse, which must consume the whole text: 1-2 stops
      // at the minus and is a bad number.
      if (c == '.' || c == 'e' || c == 'E' || c == '+' || (c == '-' && pos_ > start)) {
        isFloat = true;
      } else if (c < '0' || c > '9') {
        break;
      }
      advance();
    }
    std::string_view text = s_.substr(start, pos_ - start);
    if (!isFloat) {
      std::int64_t i = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), i);
      // An integer beyond int64, such as 9223372036854775808, fails this test and is kept as a
      // double.
      if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return i;
    }
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
      error("bad number '" + std::string(text) + "'");
    }
    return d;
  }

  json word(std::string_view w, json v) {
    // Matches a prefix only and leaves the rest to the caller: a document of truex fails on the x.
    if (s_.substr(pos_, w.size()) != w) error("unexpected word");
    for (std::size_t i = 0; i < w.size(); ++i) advance();
    return v;
  }

  std::string_view s_;
  JsonDocument& doc_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int depth_ = 0;
};

}  // namespace

// Drops the last segment until a recorded container matches: "/a/2/b" tries itself, "/a/2", "/a",
// then the root. Without any match the answer is 1.
int JsonDocument::lineOf(std::string_view pointer) const {
  std::string p(pointer);
  for (;;) {
    if (auto it = lines.find(p); it != lines.end()) return it->second;
    if (p.empty()) return 1;
    std::size_t slash = p.rfind('/');
    p.erase(slash == std::string::npos ? 0 : slash);
  }
}

void JsonDocument::fail(std::string_view pointer, const std::string& message) const {
  throw DataError(file + ":" + std::to_string(lineOf(pointer)) + ": " + message);
}

JsonDocument parseJsonText(std::string_view text, std::string file) {
  JsonDocument doc;
  doc.file = std::move(file);
  Parser parser(text, doc);
  doc.root = parser.document();
  return doc;
}

JsonDocument readJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file arrives as empty text and fails at 1:1 with "unexpected end of file".
  return parseJsonText(text.str(), path);
}

// Escapes ~ and / as JSON Pointer does, so that a slash only separates segments and lineOf can cut
// at the last one. Key "a/b" under "/x" gives "/x/a~1b".
std::string childPointer(std::string_view parent, std::string_view key) {
  std::string out(parent);
  out += '/';
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string childPointer(std::string_view parent, std::size_t index) {
  return std::string(parent) + "/" + std::to_string(index);
}

}  // namespace hh
