/*
 * Turns JSON text with comments into a JsonDocument and loads such text from disk. A recursive
 * descent parser moves one cursor over the text, builds the values in place inside the document's
 * tree and notes the line where an object opens; lineOf and fail look those notes up later. File
 * loading checks the kind and size of the file before its text reaches parseJsonText, and
 * readDataFile first resolves links to see where the path really leads. Syntax and file errors are
 * thrown as DataError.
 */
#include "scene/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace hh {
namespace {

using nlohmann::json;

// Holds a view of the text and a reference to the document, so both must outlive it. object,
// array, string, number and word expect the cursor on their first character and leave it just past
// their last.
class Parser {
 public:
  Parser(std::string_view text, JsonDocument& doc) : s_(text), doc_(doc) {}

  void document(json& into) {
    value(into);
    skipSpace();
    if (pos_ < s_.size()) error("unexpected text after the end of the document");
  }

 private:
  [[noreturn]] void error(const std::string& what) const {
    throw DataError(doc_.file + ":" + std::to_string(line_) + ":" + std::to_string(column()) +
                    ": " + what);
  }
  // Counts bytes from 1, starting after the last newline before the cursor. In "{\n  x" with the
  // cursor on x, pos_ is 4, the newline is at 1, the line starts at 2 and the column is 3.
  int column() const {
    std::size_t start = s_.rfind('\n', pos_ == 0 ? 0 : pos_ - 1);
    return static_cast<int>(pos_ - (start == std::string_view::npos ? 0 : start + 1)) + 1;
  }
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  // Needs pos_ inside the text. Code that moves pos_ without it must not cross a newline, or line_
  // falls behind.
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
        // Stops on the newline, not past it, so the next round counts it through advance.
        while (pos_ < s_.size() && s_[pos_] != '\n')
          ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        int startLine = line_;
        advance();
        advance();
        while (pos_ + 1 < s_.size() && !(s_[pos_] == '*' && s_[pos_ + 1] == '/'))
          advance();
        // Puts the line back to where the comment opened, since the cursor is now at the end of
        // the text.
        if (pos_ + 1 >= s_.size()) {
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

  // Parses one value into `into`, in place, so containers never move after their line is noted.
  void value(json& into) {
    skipSpace();
    // depth_ counts the open containers around this value, so a value inside 201 of them is
    // refused. This bounds the recursion through object and array.
    if (depth_ > 200) error("nesting is too deep");
    switch (peek()) {
      case '{':
        return object(into);
      case '[':
        return array(into);
      case '"':
        into = string();
        return;
      case 't':
        into = word("true", true);
        return;
      case 'f':
        into = word("false", false);
        return;
      case 'n':
        into = word("null", nullptr);
        return;
      case '\0':
        error("unexpected end of file");
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
          into = number();
          return;
        }
        error(std::string("unexpected character '") + peek() + "'");
    }
  }

  void object(json& into) {
    into = json::object();
    auto& members = into.get_ref<json::object_t&>();
    // Keyed by the object's own heap storage, the address lineOf computes; it holds when an
    // enclosing array grows and moves its elements.
    doc_.lines.emplace(&members, line_);
    advance();
    ++depth_;
    skipSpace();
    if (peek() == '}') {
      advance();
      --depth_;
      return;
    }
    for (;;) {
      skipSpace();
      if (peek() != '"') error("expected a quoted key");
      std::string key = string();
      // The member is inserted as null and then filled in place. When the key exists already, slot
      // is the earlier member, and a repeated key is an error rather than an overwrite.
      auto [slot, fresh] = members.try_emplace(std::move(key));
      if (!fresh) error("key \"" + slot->first + "\" appears twice");
      expect(':', "':' after the key");
      value(slot->second);
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() == '}') break;
      error("expected ',' or '}'");
    }
    advance();
    --depth_;
  }

  void array(json& into) {
    into = json::array();
    auto& items = into.get_ref<json::array_t&>();
    advance();
    ++depth_;
    skipSpace();
    if (peek() == ']') {
      advance();
      --depth_;
      return;
    }
    for (;;) {
      // Appends a null for value to fill in place. After a trailing comma, as in [1,], value meets
      // the ']' and reports an unexpected character.
      items.emplace_back();
      value(items.back());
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
  }

  // Copies runs of plain bytes whole and decodes escapes between them; other bytes, UTF-8
  // included, pass through unchanged.
  std::string string() {
    advance();  // opening quote
    std::string out;
    for (;;) {
      std::size_t run = pos_;
      while (run < s_.size() && s_[run] != '"' && s_[run] != '\\' && s_[run] != '\n')
        ++run;
      out.append(s_.data() + pos_, run - pos_);
      // The run holds no newline, so the cursor may jump without advance.
      pos_ = run;
      if (pos_ >= s_.size()) error("string is never closed");
      char c = s_[pos_];
      if (c == '"') break;
      if (c == '\n') error("string runs past the end of the line");
      advance();  // the backslash
      out += escape();
    }
    advance();
    return out;
  }

  std::string escape() {
    char c = peek();
    if (c == '\0') error("string is never closed");
    advance();
    switch (c) {
      case '"':
        return "\"";
      case '\\':
        return "\\";
      case '/':
        return "/";
      case 'b':
        return "\b";
      case 'f':
        return "\f";
      case 'n':
        return "\n";
      case 'r':
        return "\r";
      case 't':
        return "\t";
      case 'u':
        return unicode();
      default:
        error(std::string("unknown escape '\\") + c + "'");
    }
  }

  unsigned hex4() {
    if (pos_ + 4 > s_.size()) error("short \\u escape");
    unsigned code = 0;
    auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, code, 16);
    // from_chars stops at the first character that is no hex digit, so 12G4 stops after two digits
    // and is refused.
    if (r.ptr != s_.data() + pos_ + 4) error("bad \\u escape");
    pos_ += 4;
    return code;
  }

  // A \u escape as UTF-8: a surrogate pair becomes one code point, and a lone surrogate, which
  // UTF-8 cannot carry, U+FFFD.
  std::string unicode() {
    unsigned code = hex4();
    if (code >= 0xD800 && code <= 0xDBFF && s_.substr(pos_, 2) == "\\u") {
      const std::size_t before = pos_;
      pos_ += 2;
      const unsigned low = hex4();
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hex, written below as the bytes F0
        // 9F 98 80.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      } else {
        pos_ = before;  // not a pair: the second escape stands on its own
      }
    }
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    std::string out;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
  }

  // Takes the whole span of digits, signs, dots and exponent letters first and lets from_chars
  // judge it, so 1-2 or a lone minus is reported as one bad number.
  json number() {
    std::size_t start = pos_;
    if (peek() == '-') advance();
    bool isFloat = false;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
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
      // An integer outside 64 bits, such as 9223372036854775808, fails here and is read as a
      // double instead.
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
    // Matches a prefix: in truex the word is taken and the caller then stumbles over the x.
    if (s_.substr(pos_, w.size()) != w) error("unexpected word");
    for (std::size_t i = 0; i < w.size(); ++i)
      advance();
    return v;
  }

  std::string_view s_;
  JsonDocument& doc_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int depth_ = 0;
};

}  // namespace

// An object missing from the notes, such as one from another document, also gives 1.
int JsonDocument::lineOf(const json& node) const {
  const void* key = nullptr;
  if (node.is_object()) key = &node.get_ref<const json::object_t&>();
  auto it = key ? lines.find(key) : lines.end();
  return it == lines.end() ? 1 : it->second;
}

void JsonDocument::fail(const json& near, const std::string& message) const {
  throw DataError(file + ":" + std::to_string(lineOf(near)) + ": " + message);
}

JsonDocument parseJsonText(std::string_view text, std::string file) {
  JsonDocument doc;
  doc.file = std::move(file);
  doc.lines.reserve(text.size() / 64);
  Parser parser(text, doc);
  parser.document(doc.root);
  return doc;
}

namespace {

// The bytes of the regular file at `path`; errors name it `name`.
std::string readDataText(const std::string& path, const std::string& name) {
  // Not blocking, so a FIFO in the file's place is refused instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw DataError(name + ": cannot be read (" + std::strerror(errno) + ")");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the file read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    throw DataError(name + ": is not a regular file");
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxDataFileBytes) {
    throw DataError(name + ": is larger than " + std::to_string(kMaxDataFileBytes >> 20) +
                    " MiB, more than any game data file");
  }
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DataError(name + ": cannot be read (" + std::strerror(errno) + ")");
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (text.size() > kMaxDataFileBytes) {
      throw DataError(name + ": is larger than " + std::to_string(kMaxDataFileBytes >> 20) +
                      " MiB, more than any game data file");
    }
  }
  return text;
}

}  // namespace

JsonDocument readJsonFile(const std::string& path) {
  return parseJsonText(readDataText(path, path), path);
}

JsonDocument readDataFile(const std::string& dataDir, const std::string& relative) {
  namespace fs = std::filesystem;
  const std::string path = dataDir + "/" + relative;
  std::error_code ec;
  const fs::path folder = fs::canonical(dataDir, ec);
  if (ec) throw DataError(path + ": cannot be read (" + ec.message() + ")");
  const fs::path real = fs::canonical(path, ec);
  if (ec) throw DataError(path + ": cannot be read (" + ec.message() + ")");
  // The added slash keeps a sibling out: /game/data must not match /game/data2/x.
  const std::string inside = folder.string() + "/";
  if (!real.string().starts_with(inside)) {
    throw DataError(path + ": leads to " + real.string() + ", outside the data folder");
  }
  // Opens the resolved path but names the path as it was asked for in errors.
  return parseJsonText(readDataText(real.string(), path), path);
}

}  // namespace hh
