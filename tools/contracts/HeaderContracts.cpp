// Reads the contract of every class in the source tree's headers, for the type catalogue
// (`herdhaul --list-types`): hh_header_contracts SRC_DIR OUT_FILE writes one C++ initializer
// per class, {"Class", "folder/File.h", "first sentence"}, the sentence taken from the comment
// right above the class, else from the comment that opens its header. The file is rewritten
// only when its text changes, so an edit elsewhere in a header rebuilds nothing.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Contract {
  std::string className;
  std::string header;
  std::string sentence;
};

bool isComment(const std::string& line) {
  return line.starts_with("//");
}

std::string commentText(const std::string& line) {
  std::string text = line.substr(2);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The first sentence of a comment block: up to a full stop that ends the paragraph or is
// followed by a space and a capital letter.
std::string firstSentence(const std::vector<std::string>& block) {
  std::string joined;
  for (const std::string& line : block) {
    std::string text = commentText(line);
    // A blank comment line ends the paragraph, and so does one set out as a list or a table.
    if (text.empty() || (!joined.empty() && text.front() == ' ')) break;
    if (!joined.empty()) joined += ' ';
    joined += text;
  }
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] != '.') continue;
    if (i + 1 == joined.size()) return joined;
    if (joined[i + 1] == ' ' && i + 2 < joined.size() &&
        std::isupper(static_cast<unsigned char>(joined[i + 2]))) {
      return joined.substr(0, i + 1);
    }
  }
  return joined;
}

std::vector<Contract> scan(const fs::path& file, const std::string& relative) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);

  std::vector<std::string> opening;  // the header's own contract
  std::size_t i = 0;
  while (i < lines.size() && !isComment(lines[i]))
    ++i;
  while (i < lines.size() && isComment(lines[i]))
    opening.push_back(lines[i++]);

  static const std::regex declaration(R"(^(class|struct) (\w+)( final)? *(:|\{).*)");
  std::vector<Contract> found;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::smatch m;
    if (!std::regex_match(lines[n], m, declaration)) continue;
    std::size_t above = n;
    if (above > 0 && lines[above - 1].starts_with("template")) --above;
    std::vector<std::string> own;
    while (above > 0 && isComment(lines[above - 1]))
      own.insert(own.begin(), lines[--above]);
    std::string sentence = firstSentence(own.empty() ? opening : own);
    found.push_back({m[2].str(), relative, sentence});
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: hh_header_contracts SRC_DIR OUT_FILE\n";
    return 64;
  }
  const fs::path root = argv[1];
  std::vector<fs::path> headers;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".h")
      headers.push_back(entry.path());
  }
  std::sort(headers.begin(), headers.end());

  std::ostringstream out;
  out << "// Written by tools/contracts/HeaderContracts.cpp from the headers under src/.\n";
  for (const fs::path& h : headers) {
    for (const Contract& c : scan(h, fs::relative(h, root).generic_string())) {
      out << "{\"" << c.className << "\", \"" << c.header << "\", R\"hh(" << c.sentence
          << ")hh\"},\n";
    }
  }

  std::string text = out.str();
  std::ifstream old(argv[2]);
  std::stringstream oldText;
  oldText << old.rdbuf();
  if (old && oldText.str() == text) return 0;
  std::ofstream write(argv[2]);
  write << text;
  if (!write) {
    std::cerr << "hh_header_contracts: cannot write " << argv[2] << '\n';
    return 73;
  }
  return 0;
}
