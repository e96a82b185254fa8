// Test entry point: registers every type once and keeps the log echo off stderr.

#include <gtest/gtest.h>

#include "core/Log.h"

namespace hh {
void registerGameTypes();
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  hh::registerGameTypes();
  hh::Log::setEcho(false);
  return RUN_ALL_TESTS();
}
