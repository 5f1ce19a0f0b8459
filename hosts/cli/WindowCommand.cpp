/*
 * Turns the words of a windowed start into DesktopOptions and hands them to the desktop host.
 * runWindowCommand first has readWindowRequest use up the words, with parseSize for the window's
 * sides, then checks that the input script loads and that a display can be expected, and only then
 * calls runDesktop. A command line or script it cannot accept leaves as a thrown UsageError, while
 * a machine or build without a window gives a message on `err` and exit code 2.
 */
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <stdexcept>

#include "engine/core/QuotedText.h"
#include "hosts/cli/Arguments.h"
#include "hosts/cli/Commands.h"
#include "hosts/cli/OutputGuard.h"
#include "hosts/common/InputScript.h"
#include "hosts/common/Recording.h"

// Read also where no window can open, so that the same command line is refused the same way.
#include "hosts/desktop/DesktopHost.h"

namespace dash {

namespace {

// "WxH" in pixels, each side from 100 to 8192.
void parseSize(const std::string& option, const std::string& text, int& width, int& height) {
    // The first `x` splits the text: in `1080x1920` it is at 4, and each stoi must use 4
    // characters. In `1080x1920x3` the second part is `1920x3`, of which stoi uses 4 of 6, so the
    // check below refuses it.
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    std::size_t usedW = 0, usedH = 0;
    try {
        if (x != std::string::npos) {
            w = std::stoi(text.substr(0, x), &usedW);
            h = std::stoi(text.substr(x + 1), &usedH);
        }
    } catch (const std::exception&) {
        // stoi throws for a side without a number and for one past int's range; the zero sends
        // both to the refusal below.
        usedW = 0;
    }
    // The order matters: the counts prove that both sides hold text before text[0] and text[x + 1]
    // are read. The digit tests refuse what stoi would take, a leading blank or sign as in
    // `+800x600`.
    if (x == std::string::npos || usedW != x || usedH != text.size() - x - 1 || usedW == 0 || usedH == 0 ||
        !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[x + 1])))
        throw UsageError(option + " expects WIDTHxHEIGHT in pixels, such as 1080x1920, got " +
                         quotedText(text));
    if (w < 100 || h < 100 || w > 8192 || h > 8192)
        throw UsageError(option + " sides must be 100 to 8192 pixels, got " + text);
    // Written only once both sides have passed, so a refusal leaves the caller's values as they
    // were.
    width = w;
    height = h;
}

DesktopOptions readWindowRequest(Arguments& args) {
    DesktopOptions request;
    while (!args.done()) {
        const std::string word = args.take();
        if (word == "--scene")
            request.session.scene = args.value(word);
        else if (word == "--seed")
            request.session.seed = parseSeed(word, args.value(word));
        else if (word == "--input")
            request.inputFile = args.value(word);
        else if (word == "--screenshot")
            request.screenshot = args.value(word);
        else if (word == "--at")
            request.screenshotAt = parseSeconds(word, args.value(word));
        else if (word == "--frames")
            request.frames = parseCount(word, args.value(word));
        else if (word == "--seconds")
            request.seconds = parseSeconds(word, args.value(word));
        else if (word == "--data-dir")
            request.session.dataDir = args.value(word);
        else if (word == "--size")
            parseSize(word, args.value(word), request.width, request.height);
        else if (word == "--trace")
            request.session.tracePath = args.value(word);
        else if (word == "--record")
            request.recordFile = args.value(word);
        else if (word == "--profile") {
            args.once(word);
            request.profile = true;
        } else if (word == "--bot") {
            args.once(word);
            request.bot = true;
        } else if (word == "--headless" || word == "--dt" || word == "--bot-lapses")
            throw UsageError(word + " belongs to `dashfield play --headless`");
        else if (isOption(word))
            throw UsageError("unknown option " + word + " (see dashfield --help)");
        else
            throw UsageError("unexpected word \"" + word + "\" (see dashfield --help)");
    }
    // Checked after the loop because the two options may come in either order. A negative
    // screenshotAt stands for no --at, so 0 counts as a real time.
    if (!request.screenshot.empty() && request.screenshotAt < 0)
        throw UsageError("--screenshot needs --at SECONDS: when to take it");
    if (request.screenshot.empty() && request.screenshotAt >= 0)
        throw UsageError("--at needs --screenshot FILE: where to put the picture");
    // These wait for the end of the loop as well: --data-dir may follow the output options, and
    // each call takes its final value.
    refuseOutputOverStore("--trace", request.session.tracePath, request.session.dataDir);
    refuseOutputOverStore("--record", request.recordFile, request.session.dataDir);
    refuseOutputOverStore("--screenshot", request.screenshot, request.session.dataDir);
    return request;
}

}  // namespace

int runWindowCommand(Arguments& args, std::ostream& out, std::ostream& err) {
    (void)out;
    const DesktopOptions request = readWindowRequest(args);
    if (!request.inputFile.empty()) {
        // A malformed script is refused before a window opens.
        std::string error;
        // Loaded here only to be checked: the request carries just the file's name on to
        // runDesktop.
        const std::optional<InputScript> script = InputScript::load(request.inputFile, error);
        if (!script) throw UsageError(error);
        // A window cannot keep to another run's frame times.
        if (Recording::describes(*script))
            throw UsageError(request.inputFile +
                             " is a recording: replay it with `dashfield play --headless --input " +
                             request.inputFile + "`");
    }
#ifdef DASH_HAS_DESKTOP
#if defined(__linux__) && !defined(__ANDROID__)
    // On a Linux desktop a window needs X or Wayland, unless SDL is told to draw elsewhere
    // (SDL_VIDEODRIVER=offscreen, kmsdrm): said at once instead of SDL's own failure. A phone has no
    // such variables and its own driver.
    const auto unset = [](const char* name) {
        // A variable set to an empty text counts as unset.
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        err << "dashfield: no display to open a window on (DISPLAY is not set; SDL_VIDEODRIVER=offscreen "
               "draws without one); try `dashfield play --headless`\n";
        return 2;
    }
#endif
    return runDesktop(request);
#else
    err << "dashfield: this build has no window; try `dashfield play --headless`\n";
    return 2;
#endif
}

}  // namespace dash
