// The level timer on a small scene through the frame loop: one total of seconds that ends at
// 0:00, the label as M:SS at every tick, time-up exactly once, and what stops the clock.

#include <gmock/gmock.h>

#include "flow/TimeCounter.h"
#include "missions/MissionFixture.h"
#include "ui/Text.h"

namespace hh::test {
namespace {

const char* const kScene = R"({ "objects": [
  { "name": "Outcome", "components": [{ "type": "LevelOutcome" }] },
  { "name": "Timer", "components": [{ "type": "Text", "text": "from the scene" },
      { "type": "TimeCounter", "TimerText": "Timer", "timeup": "TimeUp" }] },
  { "name": "TimeUp", "active": false },
  { "name": "All Audio Sources", "components": [{ "type": "AudioSource" }] }
] })";

class TimeCounterTest : public MissionTest {
 protected:
  TimeCounter& timer() { return get<TimeCounter>("Timer"); }
  std::string label() { return get<Text>("Timer").text; }
  // A timer set to M:S on its first frame, as a mission manager does.
  void setUpTimer(float minutes, float seconds, bool start = true) {
    load(kScene);
    timer().Minutes = minutes;
    timer().Seconds = seconds;
    steps(1);
    if (start) timer().StartTime();
  }
  // "4:05" -> 245
  static int secondsOf(const std::string& shown) {
    std::size_t colon = shown.find(':');
    return std::stoi(shown.substr(0, colon)) * 60 + std::stoi(shown.substr(colon + 1));
  }
  int countDowns() {
    int n = 0;
    for (const std::string& l : debugLines())
      n += l == "Enter Count Down";
    return n;
  }
};

// The values the managers write are one total; every tick takes a second from it and writes
// it back as minutes and seconds 0..59.
TEST_F(TimeCounterTest, TheFieldsCountDownAsOneTotal) {
  struct Case {
    float minutes, seconds;
    const char* first;     // the label before the first tick
    const char* afterOne;  // after one tick
    float minutesAfterOne, secondsAfterOne;
  };
  const Case cases[] = {
      {5, 60, "6:00", "5:59", 5, 59}, {3, 60, "4:00", "3:59", 3, 59},
      {4, 30, "4:30", "4:29", 4, 29}, {2, 0, "2:00", "1:59", 1, 59},
      {0, 10, "0:10", "0:09", 0, 9},  {5, 9, "5:09", "5:08", 5, 8},
      {2, -1, "1:59", "1:58", 1, 58}, {15, 7, "15:07", "15:06", 15, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + ":" + std::to_string(c.seconds));
    fresh();
    setUpTimer(c.minutes, c.seconds);
    EXPECT_EQ(label(), c.first);
    runFor(0.5);
    EXPECT_EQ(label(), c.first);
    runFor(0.6);
    EXPECT_EQ(label(), c.afterOne);
    EXPECT_EQ(timer().Minutes, c.minutesAfterOne);
    EXPECT_EQ(timer().Seconds, c.secondsAfterOne);
  }
}

// 4:30 runs for 270 s of game time, showing every second on the way, and ends at 0:00 with the
// time-up screen, the level's sounds off and the game stopped, once.
TEST_F(TimeCounterTest, RunsToZeroShowingEveryTickAndTimesUpOnce) {
  setUpTimer(4, 30);
  debugLines();
  std::vector<std::string> shown{label()};
  runFor(0.5);  // samples half-way between ticks
  for (int s = 0; s < 270; ++s) {
    runFor(1);
    shown.push_back(label());
    if (s < 269) {
      EXPECT_FALSE(active("TimeUp")) << "after " << s + 1 << " s";
    }
  }
  EXPECT_EQ(shown[1], "4:29");
  EXPECT_EQ(shown[30], "4:00");
  EXPECT_EQ(shown[31], "3:59");
  EXPECT_EQ(shown[265], "0:05");
  EXPECT_EQ(shown.back(), "0:00");
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_EQ(secondsOf(shown[i - 1]) - secondsOf(shown[i]), 1) << shown[i - 1] << " " << shown[i];
  }
  EXPECT_EQ(countDowns(), 270);
  EXPECT_TRUE(active("TimeUp"));
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_FALSE(active("All Audio Sources"));
  EXPECT_EQ(timer().tempgameobject.get(), &at("All Audio Sources"));
  EXPECT_EQ(timer().Minutes, 0);
  EXPECT_EQ(timer().Seconds, 0);
  EXPECT_TRUE(timer().timedOut());

  // Nothing times up again, even with the clock running and the timer asked to start.
  at("TimeUp").setActive(false);
  engine.setTimeScale(1);
  timer().StartTime();
  timer().CountDown();
  runFor(5);
  EXPECT_FALSE(active("TimeUp"));
  EXPECT_EQ(countDowns(), 0);
  EXPECT_EQ(label(), "0:00");
}

TEST_F(TimeCounterTest, NeverStartedNeverTimesOut) {
  setUpTimer(0, 2, false);
  runFor(10);
  EXPECT_FALSE(active("TimeUp"));
  EXPECT_EQ(label(), "0:02");
}

TEST_F(TimeCounterTest, PausedTimeDoesNotCount) {
  setUpTimer(0, 5);
  runFor(2.5);
  EXPECT_EQ(label(), "0:03");
  engine.setTimeScale(0);
  runFor(30);
  EXPECT_EQ(label(), "0:03");
  engine.setTimeScale(1);
  runFor(2);
  EXPECT_EQ(label(), "0:01");
  EXPECT_FALSE(active("TimeUp"));
  runFor(1);
  EXPECT_TRUE(active("TimeUp"));
}

TEST_F(TimeCounterTest, StopTimerTimesUpAtTheNextTick) {
  setUpTimer(3, 0);
  runFor(1.5);
  timer().StopTimer();
  EXPECT_EQ(label(), "2:59");  // the label follows at the next frame
  steps(1);
  EXPECT_EQ(label(), "0:00");
  EXPECT_FALSE(active("TimeUp"));
  runFor(0.5);
  EXPECT_TRUE(active("TimeUp"));
}

TEST_F(TimeCounterTest, ASecondStartDoesNotDoubleTheSpeed) {
  setUpTimer(1, 0);
  timer().StartTime();
  runFor(10.5);
  EXPECT_EQ(label(), "0:50");
}

// A manager that writes the timer later (the horse cut scene's 2:40) shows at the next frame.
TEST_F(TimeCounterTest, TheLabelFollowsAWriteAtOnce) {
  setUpTimer(1, 30);
  runFor(3.5);
  EXPECT_EQ(label(), "1:27");
  timer().Minutes = 2;
  timer().Seconds = 40;
  steps(1);
  EXPECT_EQ(label(), "2:40");
  runFor(1);
  EXPECT_EQ(label(), "2:39");
}

TEST_F(TimeCounterTest, ACompletedLevelStopsTheClock) {
  setUpTimer(0, 3);
  runFor(1.5);
  LevelOutcome::completeLevel(engine, nullptr);
  runFor(5);
  EXPECT_EQ(label(), "0:02");
  EXPECT_FALSE(active("TimeUp"));
  EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(TimeCounterTest, TimeUpWithoutLevelSoundsStillStopsTheGame) {
  setUpTimer(0, 1);
  engine.destroy(at("All Audio Sources"));
  runFor(1.5);
  EXPECT_TRUE(active("TimeUp"));
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_FALSE(timer().tempgameobject);
}

}  // namespace
}  // namespace hh::test
