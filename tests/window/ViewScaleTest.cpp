// The 3D view's resolution follows the measured frame time: down when frames miss the budget,
// back up when they have room, never below the floor, and a fixed choice holds.

#include "render/ViewScale.h"

#include <gtest/gtest.h>

namespace hh {
namespace {

constexpr double kBudget = 1.0 / 60;

// Feeds `windows` full windows of frames of `seconds` each.
void feed(ViewScale& v, double seconds, int windows = 1) {
  for (int i = 0; i < windows * ViewScale::kWindow; ++i)
    v.noteFrame(seconds);
}

TEST(ViewScale, SlowFramesLowerTheResolutionToWhatMeetsTheBudget) {
  ViewScale v(kBudget);
  EXPECT_FLOAT_EQ(v.scale(), 1);
  feed(v, kBudget * 0.9);
  EXPECT_FLOAT_EQ(v.scale(), 1) << "inside the budget: stays sharp";
  feed(v, kBudget * 2);  // twice too slow: the pixels must halve, the scale drop to ~0.67
  EXPECT_NEAR(v.scale(), 0.67f, 0.02f);
  feed(v, kBudget * 10, 5);
  EXPECT_FLOAT_EQ(v.scale(), ViewScale::kMinimum) << "never below the floor";
}

TEST(ViewScale, RoomToSpareClimbsBackStepByStepOnlyWhereTheStepStillFits) {
  ViewScale v(kBudget);
  feed(v, kBudget * 10);
  float low = v.scale();
  feed(v, kBudget * 0.5);
  EXPECT_NEAR(v.scale(), low + ViewScale::kStep, 1e-5f) << "one step a window";
  ViewScale tight(kBudget);
  feed(tight, kBudget * 10);
  float floor = tight.scale();
  // 0.78 of the budget at 0.5 predicts 1.13 of it at 0.6: the step would miss, so it waits.
  feed(tight, kBudget * 0.78, 3);
  EXPECT_FLOAT_EQ(tight.scale(), floor);
}

TEST(ViewScale, OneStallInAWindowChangesNothingAndAFixedChoiceHolds) {
  ViewScale v(kBudget);
  for (int i = 0; i < ViewScale::kWindow; ++i)
    v.noteFrame(i == 3 ? 2.0 : kBudget * 0.9);  // a level loading in one frame
  EXPECT_FLOAT_EQ(v.scale(), 1);

  ViewScale fixed(kBudget);
  fixed.setFixed(0.75f);
  feed(fixed, kBudget * 10, 3);
  EXPECT_FLOAT_EQ(fixed.scale(), 0.75f);
  fixed.setFixed(0.2f);
  EXPECT_FLOAT_EQ(fixed.scale(), ViewScale::kMinimum);
  fixed.setFixed(0);
  EXPECT_TRUE(fixed.automatic());
}

}  // namespace
}  // namespace hh
