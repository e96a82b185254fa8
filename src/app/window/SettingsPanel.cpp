/*
 * Draws the settings button and its panel anew each frame, and keeps only whether the panel is
 * open and where the controls landed. A changed switch goes to the preferences first; sound and
 * fullscreen are then applied by reading the stored value back.
 */
#include "app/window/SettingsPanel.h"

#include <imgui.h>

#include "core/Preferences.h"
#include "render/AudioMixer.h"
#include "render/Window.h"

namespace hh {
namespace {

// Refers to the item submitted last, so it must be called directly after the widget it measures.
UiRect lastItemRect() {
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace

void SettingsPanel::applySound() {
  mixer_.setMuted(prefs_.getInt(kSoundKey) == 1);
}

bool SettingsPanel::toggle(const char* label, const char* key, int index) {
  // The switch shows "on" for an absent or 0 key, except fullscreen, which is on at 1.
  bool onMeansOne = std::string(key) == kFullscreenKey;
  // Stored 1 gives off for "Sound" (true == false) and on for "Fullscreen" (true == true). The
  // write below inverts the same comparison.
  bool on = (prefs_.getInt(key) == 1) == onMeansOne;
  bool changed = ImGui::Checkbox(label, &on);
  switches_[index] = lastItemRect();
  if (changed) prefs_.setInt(key, on == onMeansOne ? 1 : 0);
  return changed;
}

void SettingsPanel::draw(const std::string& scene, float scale) {
  // Cleared first, so that no old button position is reported on other screens.
  button_ = {};
  if (scene != kScene) {
    open_ = false;
    return;
  }
  ImGui::GetIO().FontGlobalScale = scale;
  ImGuiWindowFlags bare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                          ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
  // Top-left: the menu's own controls keep the other corners.
  // Bottom centre: the menu's corners belong to the coin counter and the scene's buttons.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y - 24 * scale), ImGuiCond_Always,
                          ImVec2(0.5f, 1.0f));
  if (ImGui::Begin("##settings-button", nullptr, bare)) {
    if (ImGui::Button("Settings")) open_ = !open_;
    button_ = lastItemRect();
  }
  // ImGui requires End() even when Begin() returned false, so it stays outside the if.
  ImGui::End();
  if (!open_) return;
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGuiWindowFlags panel = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  // Passing `open_` gives the panel a title-bar cross that clears it, as the "Close" button does.
  if (ImGui::Begin("Settings", &open_, panel)) {
    if (toggle("Sound", kSoundKey, 0)) applySound();
    toggle("Music (engine sound)", kMusicKey, 1);
    if (toggle("Fullscreen", kFullscreenKey, 2)) {
      window_.setFullscreen(prefs_.getInt(kFullscreenKey) == 1);
    }
    if (ImGui::Button("Close")) open_ = false;
  }
  ImGui::End();
}

}  // namespace hh
