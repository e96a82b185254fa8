#include "render/ClipLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

#include "audio/AudioSource.h"

namespace hh {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = ClipLibrary::kSampleRate;

// Deterministic white noise in -1..1.
class Noise {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_ = 12345;
};

using Voice = std::function<float(float t)>;

std::vector<float> render(float seconds, const Voice& voice) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = std::clamp(voice(static_cast<float>(i) / kRate), -1.0f, 1.0f);
  }
  return out;
}

// Attack-decay envelope: rises over `attack`, then falls exponentially with time constant `decay`.
float envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float saw(float phase) {
  return 2 * (phase - std::floor(phase)) - 1;
}

// A sweep's phase: frequency moving linearly from f0 to f1 over `length` seconds.
float sweepPhase(float t, float f0, float f1, float length) {
  return f0 * t + (f1 - f0) * t * t / (2 * length);
}

std::vector<float> engineHum() {
  // Whole cycles per second, so the loop joins without a click.
  return render(1.0f, [](float t) {
    float wobble = 1 + 0.15f * std::sin(kTau * 6 * t);
    return 0.35f * wobble *
           (0.6f * std::sin(kTau * 55 * t) + 0.3f * saw(110 * t) + 0.1f * std::sin(kTau * 165 * t));
  });
}

std::vector<float> footsteps() {
  Noise noise;
  return render(0.5f, [noise](float t) mutable {
    float local = std::fmod(t, 0.25f);
    return 0.5f * envelope(local, 0.004f, 0.03f) * (0.5f * noise.next() + std::sin(kTau * 90 * t));
  });
}

std::vector<float> rise() {
  return render(0.6f, [](float t) {
    return 0.4f * envelope(t, 0.02f, 0.25f) * std::sin(kTau * sweepPhase(t, 300, 900, 0.6f));
  });
}

std::vector<float> kick() {
  Noise noise;
  return render(0.3f, [noise](float t) mutable {
    return 0.8f * envelope(t, 0.003f, 0.08f) *
           (std::sin(kTau * sweepPhase(t, 160, 45, 0.3f)) + 0.2f * noise.next());
  });
}

std::vector<float> click() {
  return render(0.05f, [](float t) {
    return 0.5f * envelope(t, 0.001f, 0.008f) * std::sin(kTau * 1800 * t);
  });
}

// The clock's last seconds: a dry wooden tick.
std::vector<float> tick() {
  return render(0.06f, [](float t) {
    return 0.6f * envelope(t, 0.0005f, 0.006f) *
           (std::sin(kTau * 2600 * t) + 0.5f * std::sin(kTau * 5200 * t));
  });
}

std::vector<float> coin() {
  return render(0.35f, [](float t) {
    float f = t < 0.08f ? 988.f : 1319.f;
    float local = t < 0.08f ? t : t - 0.08f;
    float tone = std::sin(kTau * f * t) > 0 ? 1.f : -1.f;
    return 0.25f * envelope(local, 0.002f, 0.12f) * tone;
  });
}

std::vector<float> typewriter() {
  Noise noise;
  return render(0.12f, [noise](float t) mutable {
    return 0.45f * envelope(t, 0.001f, 0.01f) * (noise.next() + std::sin(kTau * 2400 * t));
  });
}

// A voiced call: a pitch contour with vibrato through a saw, softened by a sine.
std::vector<float> call(float seconds, float f0, float f1, float vibrato, float rough) {
  Noise noise;
  return render(seconds, [=](float t) mutable {
    float f = f0 + (f1 - f0) * t / seconds;
    float phase = f * t + vibrato * std::sin(kTau * 7 * t) / kTau;
    float shape = std::sin(kTau * 0.5f * std::min(1.f, t / seconds));  // swells and fades
    float body = 0.5f * saw(phase) + 0.5f * std::sin(kTau * phase) + rough * noise.next();
    return 0.45f * std::abs(shape) * body;
  });
}

std::vector<float> bark() {
  std::vector<float> one = call(0.18f, 520, 380, 0, 0.3f);
  std::vector<float> out(static_cast<std::size_t>(0.5f * kRate), 0.f);
  for (std::size_t i = 0; i < one.size(); ++i) {
    out[i] += one[i];
    out[i + static_cast<std::size_t>(0.26f * kRate)] += one[i];
  }
  return out;
}

// Hooves on hard ground: two woody knocks a stride, the second softer.
std::vector<float> hooves() {
  return render(0.6f, [](float t) {
    float local = std::fmod(t, 0.3f);
    float loud = std::fmod(t, 0.6f) < 0.3f ? 1.0f : 0.7f;
    float knock = std::sin(kTau * 420 * local) + 0.5f * std::sin(kTau * 910 * local);
    return 0.4f * loud * envelope(local, 0.002f, 0.025f) * knock;
  });
}

// Soft pads on grass: low thuds with a brush of noise.
std::vector<float> paws() {
  Noise noise;
  return render(0.5f, [noise](float t) mutable {
    float local = std::fmod(t, 0.125f);
    return 0.35f * envelope(local, 0.006f, 0.03f) *
           (0.6f * std::sin(kTau * 120 * local) + 0.4f * noise.next());
  });
}

// A looping tune: notes laid on a loop of whole beats, each note's tail wrapping round to the
// start, so the loop's end runs into its beginning without a seam.
struct Note {
  float beat, beats;  // start and length in beats
  float hz;           // 0: a rest
  float level;
};

float noteHz(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

std::vector<float> tune(float bpm, int beats, const std::vector<Note>& notes, float brightness) {
  float beat = 60.0f / bpm;
  auto length = static_cast<std::size_t>(static_cast<float>(beats) * beat * kRate);
  std::vector<float> out(length, 0.0f);
  for (const Note& n : notes) {
    if (n.hz <= 0) continue;
    auto start = static_cast<std::size_t>(n.beat * beat * kRate);
    float seconds = n.beats * beat;
    auto count = static_cast<std::size_t>((seconds + 0.25f) * kRate);
    for (std::size_t i = 0; i < count; ++i) {
      float t = static_cast<float>(i) / kRate;
      float body = std::sin(kTau * n.hz * t) + brightness * std::sin(kTau * 2 * n.hz * t) +
                   0.5f * brightness * std::sin(kTau * 3 * n.hz * t);
      float release = t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.05f);
      out[(start + i) % length] += n.level * envelope(t, 0.01f, seconds * 0.8f) * release * body;
    }
  }
  for (float& v : out)
    v = std::clamp(v, -1.0f, 1.0f);
  return out;
}

// The menus' theme: a bright tune in C major over a walking bass, 120 beats a minute.
std::vector<float> menuTheme() {
  // Semitones from A4: C5 = 3, D5 = 5, E5 = 7, F5 = 8, G5 = 10, A5 = 12; C3 = -21, F2 = -28,
  // G2 = -26, A2 = -24.
  const int melody[] = {3, 7, 10, 7, 8, 12, 10, 7, 5, 8, 7, 5, 3, 5, 7, 3};
  const int bass[] = {-21, -21, -28, -28, -26, -26, -21, -21};
  std::vector<Note> notes;
  for (int i = 0; i < 16; ++i)
    notes.push_back({static_cast<float>(i), 0.9f, noteHz(melody[i]), 0.10f});
  for (int i = 0; i < 8; ++i)
    notes.push_back({static_cast<float>(2 * i), 1.8f, noteHz(bass[i]), 0.14f});
  return tune(120, 16, notes, 0.35f);
}

// The levels' music: a slower, softer country tune in G over the open fields, with birdsong.
std::vector<float> levelTheme() {
  // G4 = -2, A4 = 0, B4 = 2, D5 = 5, E5 = 7; G2 = -26, D3 = -19, C3 = -21.
  const int melody[] = {-2, 2, 5, 2, 0, 2, -2, -2, 5, 7, 5, 2, 0, -2, 0, 2};
  const int bass[] = {-26, -19, -21, -19, -26, -19, -21, -26};
  std::vector<Note> notes;
  for (int i = 0; i < 16; ++i)
    notes.push_back({static_cast<float>(i), 0.95f, noteHz(melody[i]), 0.07f});
  for (int i = 0; i < 8; ++i)
    notes.push_back({static_cast<float>(2 * i), 1.9f, noteHz(bass[i]), 0.12f});
  for (float at : {3.5f, 3.75f, 11.25f, 11.5f})
    notes.push_back({at, 0.12f, noteHz(27), 0.03f});  // a bird, two octaves up
  return tune(96, 16, notes, 0.15f);
}

// A won level: a rising arpeggio, C E G and the high C held.
std::vector<float> fanfare() {
  std::vector<Note> notes;
  const int steps[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    notes.push_back({0.5f * static_cast<float>(i), i == 3 ? 2.5f : 0.45f, noteHz(steps[i]), 0.22f});
    notes.push_back(
        {0.5f * static_cast<float>(i), i == 3 ? 2.5f : 0.45f, noteHz(steps[i] - 12), 0.12f});
  }
  std::vector<float> out = tune(240, 16, notes, 0.45f);  // 4 s, the last note rings out
  return out;
}

// A lost level: two falling notes, the second bent down.
std::vector<float> failure() {
  return render(1.1f, [](float t) {
    float f = t < 0.35f ? noteHz(-2) : noteHz(-6) * (1 - 0.06f * (t - 0.35f));
    float local = t < 0.35f ? t : t - 0.35f;
    float tone = std::sin(kTau * f * t) + 0.3f * saw(f * t);
    return 0.3f * envelope(local, 0.01f, t < 0.35f ? 0.2f : 0.35f) * tone;
  });
}

std::vector<float> blip() {
  return render(
      0.15f, [](float t) { return 0.3f * envelope(t, 0.005f, 0.05f) * std::sin(kTau * 660 * t); });
}

// Keywords a scene's clip name may contain, tried in this order.
constexpr const char* kKeywords[][2] = {
    {"engine", "engine"},
    {"hum", "engine"},
    {"race", "engine"},
    {"walk", "walk"},
    {"step", "walk"},
    {"foot", "walk"},
    {"kick", "kick"},
    {"click", "click"},
    {"tick", "tick"},
    {"btn", "click"},
    {"button", "click"},
    {"coin", "coin"},
    {"typ", "typewriter"},
    {"horse", "horse"},
    {"neigh", "horse"},
    {"bear", "bear"},
    {"lion", "tiger"},
    {"tiger", "tiger"},
    {"roar", "tiger"},
    {"sheep", "sheep"},
    {"goat", "goat"},
    {"baa", "sheep"},
    {"camel", "camel"},
    {"cow", "cow"},
    {"moo", "cow"},
    {"deer", "camel"},
    {"dog", "dog"},
    {"bark", "dog"},
    {"bleat", "sheep"},
    {"fanfare", "fanfare"},
    {"win", "fanfare"},
    {"fail", "fail"},
    {"lose", "fail"},
    {"hoof", "hooves"},
    {"paw", "paws"},
    {"theme", "menu_theme"},
    {"ambience", "farm_ambience"},
    {"up", "up"},
};

// Each clip's loudness in the mix: what its sounding part (where it is not silent) measures,
// in decibels of full scale. Beds that run on (the tunes, the engine, footsteps, the typewriter)
// sit at least 6 dB under the calls and effects, the level's music lowest of all, so no loop
// masks a call, a coin or a button; docs/art.md lists them.
constexpr std::pair<const char*, float> kMix[] = {
    {"farm_ambience", -28}, {"menu_theme", -24}, {"engine", -26},     {"walk", -24},
    {"hooves", -24},        {"paws", -24},       {"typewriter", -24}, {"horse", -17},
    {"bear", -17},          {"tiger", -17},      {"sheep", -17},      {"goat", -17},
    {"camel", -17},         {"cow", -17},        {"dog", -17},        {"up", -18},
    {"kick", -18},          {"click", -18},      {"tick", -18},       {"coin", -16},
    {"fanfare", -16},       {"fail", -18},       {"blip", -20},
};

// Scales `samples` to `decibels` of sounding loudness, never past a peak of 0.98.
std::vector<float> levelled(std::vector<float> samples, float decibels) {
  float rms = ClipLibrary::soundingRms(samples), peak = 0;
  for (float v : samples)
    peak = std::max(peak, std::abs(v));
  if (rms <= 0) return samples;
  float gain = std::min(std::pow(10.0f, decibels / 20) / rms, 0.98f / peak);
  for (float& v : samples)
    v *= gain;
  return samples;
}

}  // namespace

float ClipLibrary::mixLevel(const std::string& clip) {
  for (const auto& [name, level] : kMix) {
    if (clip == name) return level;
  }
  return 0;
}

float ClipLibrary::soundingRms(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples)
    peak = std::max(peak, std::abs(v));
  double sum = 0;
  std::size_t count = 0;
  for (float v : samples) {
    if (std::abs(v) <= 0.01f * peak) continue;
    sum += static_cast<double>(v) * v;
    ++count;
  }
  return count ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

ClipLibrary::ClipLibrary() {
  auto add = [this](const std::string& name, std::vector<float> samples) {
    clips_[name] =
        std::make_shared<const std::vector<float>>(levelled(std::move(samples), mixLevel(name)));
  };
  add("engine", engineHum());
  add("walk", footsteps());
  add("up", rise());
  add("kick", kick());
  add("click", click());
  add("tick", tick());
  add("coin", coin());
  add("typewriter", typewriter());
  add("horse", call(0.9f, 700, 420, 40, 0.05f));
  add("bear", call(0.8f, 110, 80, 8, 0.35f));
  add("tiger", call(1.0f, 140, 90, 6, 0.5f));
  add("sheep", call(0.7f, 320, 300, 25, 0.05f));
  add("goat", call(0.6f, 420, 380, 35, 0.08f));
  add("camel", call(0.8f, 160, 120, 10, 0.25f));
  add("cow", call(1.1f, 140, 170, 3, 0.05f));
  add("dog", bark());
  add("hooves", hooves());
  add("paws", paws());
  add("menu_theme", menuTheme());
  add("farm_ambience", levelTheme());
  add("fanfare", fanfare());
  add("fail", failure());
  add("blip", blip());
}

ClipLibrary::Samples ClipLibrary::find(const std::string& name) const {
  if (Samples s = resolve(name)) return s;
  return clips_.at("blip");
}

ClipLibrary::Samples ClipLibrary::resolve(const std::string& name) const {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [keyword, clip] : kKeywords) {
    if (lower.find(keyword) != std::string::npos) return clips_.at(clip);
  }
  return nullptr;
}

void ClipLibrary::registerLengths() const {
  for (const auto& [name, samples] : clips_)
    AudioSource::setClipSeconds(name, seconds(*samples));
}

}  // namespace hh
