/*
 * Holds the help text and sends a command line to its command. Help is looked for first, over the
 * raw words; then the first word decides: none or an option means the windowed game, otherwise it
 * must name a command. Each command reads the rest from the same Arguments and returns the exit
 * code, and a UsageError thrown on the way ends here as one line on the error stream and code 2.
 */
#include "hosts/cli/Commands.h"

#include <ostream>

#include "hosts/cli/Arguments.h"

namespace dash {

const char* usageText() {
    // A raw string: its line breaks and indentation are printed exactly as they stand here.
    return R"(usage:
  dashfield [--scene NAME] [--seed N] [--input FILE] [--screenshot FILE --at SECONDS] [--frames N]
            [--seconds S] [--bot] [--profile] [--size WxH] [--data-dir DIR] [--trace FILE|-] [--record FILE]
      the game in a window, from the main menu (or from scene NAME); --record writes the run as
      an input script that play --headless --input replays to the same trace
  dashfield play --headless [--scene NAME] [--seconds S] [--seed N] [--dt SECONDS] [--bot [--bot-lapses N]]
                 [--input FILE] [--trace FILE|-] [--data-dir DIR]
      the game without a window: fixed frame time (default 1/60 s) for S seconds on the game's
      clock (default 10; the frames run as fast as the machine allows),
      scripted input or the bot (lapsing N times a minute, default 0.8), and an event trace of one
      JSON object per line ("-": standard output); it plays on a fresh store of its own, not the
      player's, unless --data-dir names one
  dashfield settings list|get KEY|set KEY VALUE|reset [--data-dir DIR]
      read and edit the saved settings
  dashfield check [DIR]
      validate every scene under DIR (default: the game's content directory)
  dashfield --help
controls in the window: steer with the arrow keys or A / D (or a gamepad's stick), drag the on-screen
  slider with the mouse, or tilt a device that has an accelerometer; click the buttons;
  Escape closes an open panel, else goes back (on the main menu it asks before quitting); F11 switches
  full screen
--screenshot FILE --at S saves a picture S seconds in and closes the window, unless --frames or --seconds
  says when to close; --seconds counts the game's unscaled clock (in a window, the time you watch)
exit codes: 0 done, 1 the game or a tool failed, 2 the command line was refused, 3 a game played to its end
  but the latest values of some keys could not be saved
)";
}

int runCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    try {
        for (const std::string& word : words) {
            // --help and -h win wherever they stand, even after a faulty option or in the place of
            // a value. Plain "help" counts only as the first word, which the address comparison
            // tests, so "check help" still names a directory.
            if (word == "--help" || word == "-h" || (word == "help" && &word == &words.front())) {
                out << usageText();
                return 0;
            }
        }
        Arguments args(words);
        const std::string* first = args.peek();
        // The word is only peeked at, so the window command still finds its first option in place.
        // A number is no option: "-5" goes on and is refused as an unknown command.
        if (first == nullptr || isOption(*first)) return runWindowCommand(args, out, err);
        const std::string command = args.take();
        if (command == "play") return runPlayCommand(args, out, err);
        if (command == "settings") return runSettingsCommand(args, out, err);
        if (command == "check") return runCheckCommand(args, out, err);
        throw UsageError("unknown command \"" + command + "\" (play, settings, check; see dashfield --help)");
    } catch (const UsageError& refused) {
        // Only refusals of the command line are caught; other exceptions pass through to the
        // caller.
        err << "dashfield: " << refused.what() << '\n';
        return 2;
    }
}

}  // namespace dash
