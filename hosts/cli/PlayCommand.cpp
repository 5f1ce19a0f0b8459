/*
 * Reads the options of a headless run into one HeadlessOptions and hands it to runHeadless, whose
 * result becomes the exit code. Words are taken in any order; rules that span several options are
 * checked after the loop, when all are known, and the trace path is checked against the stores
 * before the run starts.
 */
#include <ostream>

#include "hosts/cli/Arguments.h"
#include "hosts/cli/Commands.h"
#include "hosts/cli/OutputGuard.h"
#include "hosts/headless/HeadlessRun.h"

namespace dash {

int runPlayCommand(Arguments& args, std::ostream& out, std::ostream& err) {
    HeadlessOptions options;
    bool headless = false;
    bool lapsesGiven = false;
    while (!args.done()) {
        const std::string word = args.take();
        // Keeps only the first such option as typed: "--dt 0.01 --seed 4" leaves "--dt" here.
        // --input, --trace and --bot-lapses do not count.
        if (options.shapingOption.empty() && (word == "--seed" || word == "--scene" || word == "--dt" ||
                                              word == "--seconds" || word == "--data-dir" || word == "--bot"))
            options.shapingOption = word;
        if (word == "--headless") {
            // Flags take no value, so they must call once themselves; for the other options value
            // does it.
            args.once(word);
            headless = true;
        } else if (word == "--bot") {
            args.once(word);
            options.bot = true;
        } else if (word == "--bot-lapses") {
            options.botSkill.lapsesPerMinute = parseRate(word, args.value(word));
            lapsesGiven = true;
        } else if (word == "--scene") {
            options.session.scene = args.value(word);
        } else if (word == "--seconds") {
            options.seconds = parseSeconds(word, args.value(word));
        } else if (word == "--seed") {
            options.session.seed = parseSeed(word, args.value(word));
        } else if (word == "--dt") {
            options.dt = parseFrameTime(word, args.value(word));
        } else if (word == "--input") {
            options.inputFile = args.value(word);
        } else if (word == "--trace") {
            options.session.tracePath = args.value(word);
        } else if (word == "--data-dir") {
            options.session.dataDir = args.value(word);
        } else if (isOption(word)) {
            throw UsageError("unknown option " + word + " for play (see dashfield --help)");
        } else {
            // A flag written with a value ends here as well: "--bot=1" is split into "--bot" and
            // "1", and the "1" is refused.
            throw UsageError("unexpected word \"" + word + "\" after play (see dashfield --help)");
        }
    }
    if (!headless) throw UsageError("play needs --headless (the game in a window is plain `dashfield`)");
    // Tested only now, so that --bot-lapses may stand before --bot.
    if (lapsesGiven && !options.bot) throw UsageError("--bot-lapses needs --bot: it says how the bot plays");
    refuseOutputOverStore("--trace", options.session.tracePath, options.session.dataDir);
    // With the trace on standard output, the bot's account goes beside the errors instead.
    std::ostream& account = options.session.tracePath == "-" ? err : out;
    return runHeadless(options, account, err);
}

}  // namespace dash
