#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dash {

class Arguments;

/// Runs `dashfield` with its words after the program name; returns the exit code
/// (0 done, 1 the game or a tool failed, 2 the command line was refused).
int runCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

/// The text of `dashfield --help`.
const char* usageText();

/// `dashfield [options]`: the game in a window.
int runWindowCommand(Arguments& args, std::ostream& out, std::ostream& err);
/// `dashfield play --headless ...`.
int runPlayCommand(Arguments& args, std::ostream& out, std::ostream& err);
/// `dashfield settings list|get|set|reset ...`.
int runSettingsCommand(Arguments& args, std::ostream& out, std::ostream& err);
/// `dashfield check [DIR]`.
int runCheckCommand(Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace dash
