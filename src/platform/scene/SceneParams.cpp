/*
 * Replaces the parameters used in an object tree with the values given for one instance, and
 * checks that the names used are declared. Substitution goes through names, tags and component
 * fields; a whole "$name" takes the value as it is, while "${name}" is spliced in as text. Along
 * with each string that comes from a parameter it records, in the field's `scoped` list, the
 * origin of that value, keyed by a JSON pointer into the field. Running byte counts stop values
 * that grow past kMaxParamValueBytes. ParamError carries only a message; inside Substitution it
 * becomes a DataError with file and line.
 */
#include "scene/SceneParams.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "scene/JsonText.h"

namespace hh {

using nlohmann::json;

namespace {

bool isIdentifier(std::string_view s) {
  // "coin_2" passes, "2coins" and the empty string do not. The casts matter because the cctype
  // functions are undefined for negative char values.
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// "$name", the whole string: the parameter's value itself.
std::optional<std::string> wholeRef(std::string_view s) {
  // A "$" that no identifier follows is ordinary text, so "$5" and "$a b" are left alone here.
  if (s.size() < 2 || s[0] != '$' || !isIdentifier(s.substr(1))) return std::nullopt;
  return std::string(s.substr(1));
}

struct TextRef {
  std::string name;
  std::size_t begin = 0;  // of "${"
  std::size_t end = 0;    // one past "}"
};

// Every "${name}" of `s`, in order.
std::vector<TextRef> textRefs(std::string_view s) {
  std::vector<TextRef> refs;
  // In "Level ${n}!" the one reference has begin 6 and end 10. A missing "}" gives an empty name,
  // which fails the same check as a badly formed one.
  for (std::size_t at = s.find("${"); at != std::string_view::npos; at = s.find("${", at)) {
    std::size_t close = s.find('}', at + 2);
    std::string_view name =
        close == std::string_view::npos ? std::string_view{} : s.substr(at + 2, close - at - 2);
    if (!isIdentifier(name)) {
      throw ParamError("'" + std::string(s) + "': a parameter inside a text is written ${name}");
    }
    refs.push_back({std::string(name), at, close + 1});
    at = close + 1;
  }
  return refs;
}

std::vector<std::string> namesIn(std::string_view s) {
  if (auto whole = wholeRef(s)) return {*whole};
  std::vector<std::string> names;
  for (const TextRef& r : textRefs(s))
    names.push_back(r.name);
  return names;
}

std::string declaredList(const std::vector<ParamDecl>& declared) {
  std::string out;
  for (const ParamDecl& d : declared)
    out += (out.empty() ? "" : ", ") + d.name;
  return out.empty() ? "none" : out;
}

// Escapes a key as JSON Pointer requires: "a/b~c" becomes "a~1b~0c". Unescaped, a "/" in a key
// would read as a further step down and mislead under().
std::string escapePointerKey(const std::string& key) {
  std::string out;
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

// The size kMaxParamValueBytes counts, stopping once past `limit`.
std::size_t valueBytes(const json& v, std::size_t limit) {
  // A string costs 1 plus its length, anything else 1 plus its items: ["ab", 5] is 1 + 3 + 1 = 5.
  // Past `limit` the result only says "too large"; it is not the full size.
  if (v.is_string()) return 1 + v.get_ref<const std::string&>().size();
  std::size_t bytes = 1;
  if (v.is_array() || v.is_object()) {
    for (const json& item : v) {
      bytes += valueBytes(item, limit);
      if (bytes > limit) break;
    }
  }
  return bytes;
}

bool under(const std::string& pointer, const std::string& at) {
  // "/a" covers "/a" and "/a/0" but not "/ab", hence the check for the slash. An empty `at` is the
  // field's root and covers every pointer.
  return pointer == at || (pointer.size() > at.size() && pointer.compare(0, at.size(), at) == 0 &&
                           pointer[at.size()] == '/');
}

// Substitution over one instance's tree. Values that come in from a parameter are not scanned
// again: a "$name" in them belongs to the file that wrote them, and is replaced when that
// file's own instance is placed.
class Substitution {
 public:
  explicit Substitution(const std::vector<ParamValue>& values) : values_(values) {
    // Measured once here, as one value may be used in many fields. `values` is kept by reference
    // and must outlive this object.
    sizes_.reserve(values.size());
    for (const ParamValue& v : values)
      sizes_.push_back(valueBytes(v.value, kMaxParamValueBytes));
  }

  void object(ObjectDesc& d) {
    if (usesParams(d.name)) {
      d.name = text(d.name, *d.file, d.line);
      if (d.name.empty() || d.name.find('/') != std::string::npos) {
        fail(*d.file, d.line,
             "the name '" + d.name +
                 "' made from parameters must be non-empty "
                 "and without '/'");
      }
    }
    if (usesParams(d.tag)) d.tag = text(d.tag, *d.file, d.line);
    for (ComponentDesc& c : d.components) {
      for (FieldValue& f : c.fields) {
        std::string pointer;
        // Starts at zero for each field, so the size limit applies per field, not per object.
        std::size_t bytes = 0;
        walk(f.value, pointer, f, bytes);
      }
    }
    for (ObjectDesc& child : d.children)
      object(child);
  }

 private:
  [[noreturn]] static void fail(const std::string& file, int line, const std::string& what) {
    throw DataError(file + ":" + std::to_string(line) + ": " + what);
  }

  const ParamValue& value(const std::string& name, const std::string& file, int line) const {
    for (const ParamValue& v : values_) {
      if (v.name == name) return v;
    }
    fail(file, line, "no parameter '" + name + "'");
  }

  std::size_t sizeOf(const ParamValue& v) const {
    // The index comes from the address, so `v` must be the element inside values_ that value()
    // returned, never a copy.
    return sizes_[static_cast<std::size_t>(&v - values_.data())];
  }

  [[noreturn]] static void tooLarge(const std::string& file, int line) {
    fail(file, line,
         "a value made from parameters grows past " + std::to_string(kMaxParamValueBytes) +
             " bytes");
  }

  // A value given as "$name" by a prefab placing this one stays open as "${name}" in a text,
  // for that prefab's own placement to fill in.
  std::string asText(const ParamValue& v, const std::string& file, int line) const {
    if (v.value.is_string()) {
      const std::string& s = v.value.get_ref<const std::string&>();
      // With n given as "$count", "Level ${n}" becomes "Level ${count}"; a bare "$count" in
      // mid-text would no longer be recognised as a parameter.
      auto whole = wholeRef(s);
      return whole ? "${" + *whole + "}" : s;
    }
    if (v.value.is_number() || v.value.is_boolean()) return v.value.dump();
    fail(file, line, "parameter '" + v.name + "' holds " + v.value.dump() + ", not a text");
  }

  // `s` with every parameter written as text; the first one's origin in `first`.
  std::string text(const std::string& s, const std::string& file, int line,
                   const ValueOrigin** first = nullptr) const {
    if (auto whole = wholeRef(s)) {
      const ParamValue& v = value(*whole, file, line);
      if (first) *first = &v.origin;
      return asText(v, file, line);
    }
    std::vector<TextRef> refs;
    try {
      refs = textRefs(s);
    } catch (const ParamError& e) {
      fail(file, line, e.what());
    }
    std::string out;
    std::size_t at = 0;
    for (const TextRef& r : refs) {
      const ParamValue& v = value(r.name, file, line);
      // Only a parameter at the very start decides where a path resolves: "${hud}/Timer" takes the
      // origin of hud, while "Canvas/${x}" leaves `first` alone.
      if (first && r.begin == 0) *first = &v.origin;
      out.append(s, at, r.begin - at);
      out += asText(v, file, line);
      if (out.size() > kMaxParamValueBytes) tooLarge(file, line);
      at = r.end;
    }
    out += s.substr(at);
    if (out.size() > kMaxParamValueBytes) tooLarge(file, line);
    return out;
  }

  // `bytes` counts the field's value so far, as kMaxParamValueBytes does.
  void walk(json& node, std::string& pointer, FieldValue& f, std::size_t& bytes) {
    // One pointer string serves the whole walk: each step appends its key or index, and resizing
    // to this length takes it off again.
    std::size_t size = pointer.size();
    if (node.is_string()) {
      replace(node, pointer, f, bytes);
    } else if (node.is_array()) {
      ++bytes;
      for (std::size_t i = 0; i < node.size(); ++i) {
        pointer += "/" + std::to_string(i);
        walk(node[i], pointer, f, bytes);
        pointer.resize(size);
      }
    } else if (node.is_object()) {
      ++bytes;
      for (auto& [key, item] : node.items()) {
        pointer += "/" + escapePointerKey(key);
        walk(item, pointer, f, bytes);
        pointer.resize(size);
      }
    } else {
      ++bytes;
    }
    if (bytes > kMaxParamValueBytes) tooLarge(*f.file, f.line);
  }

  void replace(json& node, const std::string& pointer, FieldValue& f, std::size_t& bytes) {
    const std::string s = node.get<std::string>();
    if (!usesParams(s)) {
      bytes += 1 + s.size();
      return;
    }
    if (auto whole = wholeRef(s)) {
      const ParamValue& v = value(*whole, *f.file, f.line);
      // Counted before the copy, so a value that would pass the limit is never copied in.
      bytes += sizeOf(v);
      if (bytes > kMaxParamValueBytes) tooLarge(*f.file, f.line);
      // Origins recorded at or below this place belong to the string being replaced. They go
      // first, then markStrings() adds one for each string of the new value: ["A", "B"] placed at
      // "/0" yields "/0/0" and "/0/1".
      std::erase_if(f.scoped, [&](const ScopedString& e) { return under(e.pointer, pointer); });
      node = v.value;
      std::string at = pointer;
      markStrings(node, at, v.origin, f);
      return;
    }
    const ValueOrigin* first = nullptr;
    node = text(s, *f.file, f.line, &first);
    bytes += 1 + node.get_ref<const std::string&>().size();
    // Without a leading parameter, an origin already recorded for this string stays in force.
    if (first) setScoped(f, pointer, *first);
  }

  static void setScoped(FieldValue& f, const std::string& pointer, const ValueOrigin& origin) {
    // Updates an existing entry rather than adding a second one for the same pointer.
    for (ScopedString& e : f.scoped) {
      if (e.pointer == pointer) {
        e.origin = origin;
        return;
      }
    }
    f.scoped.push_back({pointer, origin});
  }

  static void markStrings(const json& node, std::string& pointer, const ValueOrigin& origin,
                          FieldValue& f) {
    std::size_t size = pointer.size();
    if (node.is_string()) {
      f.scoped.push_back({pointer, origin});
    } else if (node.is_array()) {
      for (std::size_t i = 0; i < node.size(); ++i) {
        pointer += "/" + std::to_string(i);
        markStrings(node[i], pointer, origin, f);
        pointer.resize(size);
      }
    } else if (node.is_object()) {
      for (const auto& [key, item] : node.items()) {
        pointer += "/" + escapePointerKey(key);
        markStrings(item, pointer, origin, f);
        pointer.resize(size);
      }
    }
  }

  const std::vector<ParamValue>& values_;
  std::vector<std::size_t> sizes_;  // of each value, as kMaxParamValueBytes counts
};

}  // namespace

bool usesParams(std::string_view text) {
  // Any "${" counts, even a malformed one, so that textRefs() gets to report it instead of it
  // passing as plain text.
  return wholeRef(text).has_value() || text.find("${") != std::string_view::npos;
}

void checkParamRefs(const json& value, const std::vector<ParamDecl>* declared) {
  if (value.is_array() || value.is_object()) {
    for (const json& item : value)
      checkParamRefs(item, declared);
    return;
  }
  if (!value.is_string() || !usesParams(value.get_ref<const std::string&>())) return;
  const std::string& s = value.get_ref<const std::string&>();
  for (const std::string& name : namesIn(s)) {
    // A null `declared` means parameters are not allowed at all, unlike an empty list, which
    // belongs to a prefab that declares none.
    if (!declared) {
      throw ParamError("'" + s + "' uses the parameter '" + name +
                       "', but only a prefab has parameters");
    }
    bool known = std::any_of(declared->begin(), declared->end(),
                             [&](const ParamDecl& d) { return d.name == name; });
    if (!known) {
      throw ParamError("'" + s + "' uses the parameter '" + name +
                       "', which this prefab does not declare (it has: " + declaredList(*declared) +
                       ")");
    }
  }
}

void substituteParams(ObjectDesc& root, const std::vector<ParamValue>& values) {
  // Edits the tree in place, so a throw leaves it partly replaced. `values` needs an entry for
  // every name used, since no defaults are filled in here.
  Substitution(values).object(root);
}

}  // namespace hh
