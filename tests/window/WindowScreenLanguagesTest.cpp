// The screenshots the metainfo lists (dist/com.herdandhaul.HerdHaul.metainfo.xml.in), made by
// the game's own --screenshot with the system locale set to each shipped language and kept in
// screenshots/ beside the test, where the release takes them from. Image names are
// SCREEN-LANGUAGE.png: the main menu, and horse level 1 once its loading panel has passed. In
// every language the labels are drawn (light letters on the play button, the mission text over
// the level), and in each language but English they differ from the English ones while the
// rest of the picture stays the same.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "render/PixelImage.h"
#include "render/Window.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

struct Box {
  int x0, y0, x1, y1;
};

// Share of the box's pixels that are light (letters), or that differ clearly between `a` and `b`.
double lightShare(const PixelImage& a, Box box) {
  long hits = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x, ++all) {
      PixelImage::Rgba p = a.at(x, y);
      hits += p.r > 215 && p.g > 215 && p.b > 215 ? 1 : 0;
    }
  }
  return static_cast<double>(hits) / static_cast<double>(all);
}
double changedShare(const PixelImage& a, const PixelImage& b, Box box) {
  long hits = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x, ++all) {
      PixelImage::Rgba p = a.at(x, y), q = b.at(x, y);
      hits += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
    }
  }
  return static_cast<double>(hits) / static_cast<double>(all);
}

struct Screen {
  std::string autoplay;  // --autoplay flags
  double after;
  Box label;  // where the screen's translated label is
  Box still;  // a part with no words on it
};

const std::map<std::string, Screen> kScreens = {
    {"main-menu",
     {R"(--autoplay '{"cmd":"prefs","set":{"PP":1}}' --autoplay '{"cmd":"load","scene":"MainMenu"}')",
      1,
      {520, 385, 760, 428},
      {0, 200, 400, 340}}},
    {"level",
     {R"(--autoplay '{"cmd":"prefs","set":{"PP":1,"MHorse":1,"HLevel":1}}')"
      R"( --autoplay '{"cmd":"load","scene":"Gameplay"}')",
      5,
      {380, 202, 900, 232},
      {1000, 300, 1280, 540}}},
};

// The screenshots' names in the metainfo: "main-menu-de" and the like.
std::vector<std::string> listedScreenshots() {
  std::ifstream in(HH_METAINFO_SOURCE);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  std::vector<std::string> names;
  std::regex image("<image>[^<]*/([a-z-]+-[a-z]{2})\\.png</image>");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), image); it != std::sregex_iterator();
       ++it)
    names.push_back((*it)[1]);
  return names;
}

std::string localeOf(const std::string& language) {
  if (language == "en") return "C.UTF-8";
  std::string country = language;
  for (char& c : country)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return language + "_" + country + ".UTF-8";
}

TEST(WindowScreenLanguages, TheMetainfoScreenshotsShowEachScreenInEachLanguage) {
  if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  std::vector<std::string> names = listedScreenshots();
  ASSERT_GE(names.size(), 6u) << "a main menu and a level in English and two other languages";
  fs::create_directories("screenshots");
  // One game per screenshot, all at once: each is its own process on the fixed clock.
  std::vector<std::pair<std::string, FILE*>> runs;
  for (const std::string& name : names) {
    std::string screen = name.substr(0, name.size() - 3), language = name.substr(name.size() - 2);
    ASSERT_TRUE(kScreens.count(screen)) << name << ": no such screen";
    const Screen& s = kScreens.at(screen);
    std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + localeOf(language) +
                          " " HH_HERDHAUL_BINARY " --screenshot screenshots/" + name +
                          ".png --after " + std::to_string(s.after) + " " + s.autoplay +
                          " > /dev/null 2>&1; echo $?";
    runs.emplace_back(name, popen(command.c_str(), "r"));
  }
  for (auto& [name, pipe] : runs) {
    ASSERT_NE(pipe, nullptr);
    char status[16] = "";
    EXPECT_TRUE(std::fgets(status, sizeof status, pipe));
    pclose(pipe);
    EXPECT_STREQ(status, "0\n") << name;
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string screen = name.substr(0, name.size() - 3);
    const Screen& s = kScreens.at(screen);
    PixelImage shot = PixelImage::readPng("screenshots/" + name + ".png");
    PixelImage english = PixelImage::readPng("screenshots/" + screen + "-en.png");
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(english.width(), 1280);
    EXPECT_GT(lightShare(shot, s.label), 0.02) << "the label is drawn";
    EXPECT_LT(changedShare(shot, english, s.still), 0.01) << "the same screen as in English";
    if (name.substr(name.size() - 2) != "en") {
      EXPECT_GT(changedShare(shot, english, s.label), 0.05) << "the label is not the English one";
    }
  }
}

}  // namespace
}  // namespace hh
