/*
 * Checks how input scripts are parsed, limited in size and played into a world. Parsing either
 * gives a whole script or refuses it with one line naming the file, the line number and the
 * reason. A parsed script is then driven by applyDue, which the test calls with rising times
 * between frames, and the built-in tilt, joystick, click and key take effect inside the next
 * runFrame. Verbs live in a registry shared by all scripts, so a verb added by one test is known
 * from then on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "hosts/common/InputScript.h"
#include "hosts/common/InputVerbs.h"
#include "tests/support/TempDir.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;

// Counts the clicks that reach it, so a test can tell one click from none or two.
class InputScriptClickTarget : public Behaviour {
    DASH_COMPONENT(InputScriptClickTarget, Behaviour)
    static void describe(Fields<InputScriptClickTarget>& f) {
        // The button's binding looks the method up by this name, so the string must match the one
        // given to onClick.
        f.op("Clicked", &InputScriptClickTarget::Clicked);
    }
    void Clicked() { ++clicks; }
    int clicks = 0;
};

// Each line is refused with the file, its own line number (comments and blanks count) and the reason.
TEST(InputScript, RefusesMalformedLinesWithLineAndReason) {
    // "inf" is refused as no number at all, while 1e38 is a number outside the range, so the two
    // get different messages. Once its comment is dropped, "2 # only a time" holds a time and no
    // verb.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"# start\n\n1 jump\n", "input.txt:3: \"jump\" is not an input (tilt, joystick, click, key"},
        {"0.5 tilt left", "input.txt:1: tilt expects a number, got \"left\""},
        {"0.5 tilt", "input.txt:1: tilt expects a number"},
        {"0.5 tilt 0.1 0.2", "input.txt:1: tilt expects one number, got \"0.1 0.2\""},
        {"0.5 tilt inf", "input.txt:1: tilt expects a number, got \"inf\""},
        {"0.5 tilt 1e38", "input.txt:1: tilt expects a number from -1 to 1, got 1e38"},
        {"0.5 tilt -1.5", "input.txt:1: tilt expects a number from -1 to 1, got -1.5"},
        {"1 joystick 2", "input.txt:1: joystick expects a number from -1 to 1, got 2"},
        {"1 joystick", "input.txt:1: joystick expects a number from -1 to 1"},
        {"1 click", "input.txt:1: click expects an object name"},
        {"1 key", "input.txt:1: key expects a key name"},
        {"1 key a b", "input.txt:1: key expects one key name, got \"a b\""},
        {"1 tilt 0.1\n0.5 key space", "input.txt:2: time 0.5 comes before the previous line's 1"},
        {"abc tilt 1", "input.txt:1: \"abc\" is not a time in seconds"},
        {"-1 tilt 0", "input.txt:1: time -1 is before the start"},
        {"2 # only a time", "input.txt:1: nothing to do at 2"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, "input.txt", error));
        EXPECT_THAT(error, HasSubstr(message));
        // The command line prints a refusal as a single line, so the reason must not bring a line
        // break of its own.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A refusal quotes a short stretch of what it refuses, control bytes escaped, whatever the line holds.
TEST(InputScript, RefusalQuotesAShortStretchOfTheLineSafely) {
    const std::string huge(10'000'000, '7');
    // The first 200 bytes, quoted.
    std::string cut(202, '7');
    // The string was made 202 long, so overwriting both ends with quotes leaves exactly 200 sevens
    // between them.
    cut.front() = cut.back() = '"';
    // The byte count in a message is that of the whole word: ten million sevens and an x make
    // 10000001. In "1 tilt 2" followed by the sevens, the 200 bytes shown are the 2 and 199
    // sevens.
    const std::vector<std::pair<std::string, std::string>> cases{
        {huge + "x tilt 0", cut + "... (10000001 bytes in all) is not a time"},
        {"\x1b[2J tilt 0", "\"\\x1b[2J\" is not a time in seconds"},
        {"1 \x07honk", "\"\\x07honk\" is not an input"},
        {"1 " + huge, cut + "... (10000000 bytes in all) is not an input"},
        {"1 tilt \x1b[31m", "tilt expects a number, got \"\\x1b[31m\""},
        {"1 tilt 2" + huge, "tilt expects a number, got \"2" + std::string(199, '7') + "\"..."},
        {"1 key a \x1b", "key expects one key name, got \"a \\x1b\""},
        {"1 ads " + huge, "got " + cut + "..."},
    };
    for (const auto& [text, message] : cases) {
        // Only the start of the text labels a failure, as some cases are ten million bytes long.
        SCOPED_TRACE(text.substr(0, 20));
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, "input.txt", error));
        EXPECT_THAT(error, HasSubstr(message));
        EXPECT_LT(error.size(), 600u);
        // Where char is signed, a byte from 0x80 up is negative and would count as a control byte
        // without the cast.
        EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20;
        })) << error;
    }
}

// Scripts and recordings have stated limits, so that no file can take the memory.
TEST(InputScript, FileBeyondTheLimitsIsRefusedWithTheLimit) {
    TempDir dir;
    const std::filesystem::path big = dir / "big.txt";
    // The unnamed stream closes the file at the end of this statement, so the text is on disk
    // before the file is resized.
    std::ofstream(big) << "0 key space\n";
    // Grows the file to one byte over the limit without writing the rest. Its only line of text is
    // valid, so the size alone must cause the refusal.
    std::filesystem::resize_file(big, InputScript::kMostBytes + 1);
    std::string error;
    EXPECT_FALSE(InputScript::load(big, error));
    EXPECT_THAT(error, HasSubstr("big.txt: cannot read the input script (it is longer than " +
                                 std::to_string(InputScript::kMostBytes) + " bytes)"));

    const std::filesystem::path many = dir / "many.txt";
    // kMostLines blank lines and one with input are one line too many: blank lines count towards
    // the limit.
    std::ofstream(many) << std::string(InputScript::kMostLines, '\n') << "1 key space\n";
    EXPECT_FALSE(InputScript::load(many, error));
    EXPECT_THAT(error, HasSubstr("many.txt: the input script has more than " +
                                 std::to_string(InputScript::kMostLines) + " lines"));

    // At the limits a script is read.
    std::ofstream(many) << std::string(InputScript::kMostLines - 1, '\n') << "1 key space\n";
    // Reopening the stream emptied the file first, so it now holds kMostLines - 1 blank lines and
    // one with input, exactly the limit.
    const auto script = InputScript::load(many, error);
    ASSERT_TRUE(script) << error;
    // Blank lines count towards the limit but are not kept.
    EXPECT_EQ(script->lines().size(), 1u);
}

TEST(InputScript, ReadsTimesVerbsAndArguments) {
    std::string error;
    // Mixes both kinds of line ending, a comment after an argument, two lines with the same time
    // and a last line without a line break.
    const auto script = InputScript::parse(
        "# a run\r\n0 tilt -0.25\r\n1.5 joystick 1   # full right\n1.5 click Play Button\n\n4 key space",
        "in", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->lines().size(), 4u);
    EXPECT_EQ(script->lines()[0].verb, "tilt");
    EXPECT_EQ(script->lines()[0].args, std::vector<std::string>{"-0.25"});
    EXPECT_EQ(script->lines()[1].time, 1.5);
    // A name with a space is split into two arguments here, so the click verb has to join them
    // again to find the object.
    EXPECT_EQ(script->lines()[2].args, (std::vector<std::string>{"Play", "Button"}));
    // The number is the line's place in the text, with the comment and the blank line counted, and
    // not its index among the four kept lines.
    EXPECT_EQ(script->lines()[3].lineNumber, 6);
}

TEST(InputScript, AppliesEachLineOnceWhenDue) {
    World world;
    Object& buttonObject = world.create("Play Button");
    auto& target = buttonObject.add<InputScriptClickTarget>();
    auto& button = buttonObject.add<Button>();
    button.onClick.push_back({Ref<InputScriptClickTarget>(target), "Clicked", {}});
    Object& stickObject = world.create("Stick");
    auto& stick = stickObject.add<Joystick>();
    Object& hidden = world.create("HiddenStick");
    auto& hiddenStick = hidden.add<Joystick>();
    hidden.setActive(false);

    std::string error;
    auto script = InputScript::parse(
        "0.5 tilt 0.4\n0.5 joystick -1\n1 click Play Button\n1 key space\n2 click Nobody\n", "in", error);
    ASSERT_TRUE(script) << error;

    // Nothing is due before 0.5. At 0.5 itself the lines are due, so the comparison includes the
    // line's own time.
    script->applyDue(world, 0.4);
    EXPECT_EQ(world.service<Input>().tiltX(), 0.f);
    script->applyDue(world, 0.5);
    EXPECT_EQ(world.service<Input>().tiltX(), 0.f) << "input reaches the game inside the frame";
    world.runFrame(0.5f);
    EXPECT_FLOAT_EQ(world.service<Input>().tiltX(), 0.4f);
    EXPECT_EQ(stick.horizontal(), -1.f);
    EXPECT_EQ(hiddenStick.horizontal(), 0.f);  // only joysticks on screen hear the player

    script->applyDue(world, 1.0);
    EXPECT_EQ(target.clicks, 0);  // the click happens inside the frame, not before it
    EXPECT_FALSE(world.service<Input>().keyDown("space"));
    world.runFrame(0.5f);
    EXPECT_EQ(target.clicks, 1);
    EXPECT_FALSE(world.service<Input>().keyDown("space"));  // a key press lasts one frame

    script->applyDue(world, 1.0);  // nothing is applied twice
    // The last line was due at 2 and is still applied at 5, so a jump in time loses no input. Its
    // missing object leads to a log entry, not to a failure.
    script->applyDue(world, 5.0);
    world.runFrame(0.5f);
    EXPECT_EQ(target.clicks, 1);
    EXPECT_TRUE(script->done());
    EXPECT_THAT(world.logLines().back(), HasSubstr("click \"Nobody\", but no active object has that name"));
}

// Another module adds its own verb from its own file; scripts then use it and errors list it.
TEST(InputScript, ModulesAddTheirOwnVerbs) {
    // Static, so the lambda can use it without a capture and it outlives the test along with the
    // registered verb.
    static std::vector<std::string> applied;
    // The first function judges the arguments while the script is parsed and returns the reason or
    // nullopt. The second runs when the line is due and may read args[0] unchecked, because
    // parsing has already refused any other count.
    InputVerbs::add("horn",
                    {[](const std::vector<std::string>& args) -> std::optional<std::string> {
                         if (args.size() != 1 || (args[0] != "short" && args[0] != "long"))
                             return "horn expects short|long";
                         return std::nullopt;
                     },
                     [](World&, const std::vector<std::string>& args) { applied.push_back(args[0]); }});
    std::string error;
    EXPECT_FALSE(InputScript::parse("1 horn loud", "in", error));
    EXPECT_EQ(error, "in:1: horn expects short|long");
    EXPECT_FALSE(InputScript::parse("1 honk", "in", error));
    // The list is left open after key because other modules may have added verbs of their own, so
    // horn is looked for separately.
    EXPECT_THAT(error, HasSubstr("(tilt, joystick, click, key, "));
    EXPECT_THAT(error, HasSubstr("horn"));

    auto script = InputScript::parse("1 horn long", "in", error);
    ASSERT_TRUE(script) << error;
    World world;
    // No frame is run here: applyDue calls the verb's function directly, and this one acts at
    // once.
    script->applyDue(world, 1.0);
    EXPECT_EQ(applied, std::vector<std::string>{"long"});
}

}  // namespace
}  // namespace dash::test
