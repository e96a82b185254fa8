#pragma once
// The headless demo: plays the steps of a demo script (JSON Lines, each a driver command with
// a "say" line for people) and prints what happens as readable lines.

#include <iosfwd>
#include <string>

namespace hh {

class HeadlessDriver;

// Returns the exit status: 0 when every step succeeded.
int runDemo(HeadlessDriver& driver, const std::string& scriptPath, std::ostream& out);

}  // namespace hh
