/*
 * Steps a Session in-process through two small scenes and checks what it leaves behind: the JSON
 * trace, the saved values, scripted tilt and the errors on a refused opening. The fixture puts the
 * data directory and the trace file in one temporary directory, and the tests call frames by hand
 * and read the trace back as JSON events. What the player component does in its start is what the
 * tests later count, so a save or log added there changes their numbers. The tilt it sees gathers
 * in a static vector, which outlives a session and has to be cleared before use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneList.h"
#include "engine/ui/TextLabel.h"
#include "hosts/common/Session.h"
#include "tests/hosts/RunDashfield.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// The music of the opening scene: it keeps itself through scene loads.
class SessionTestMusic : public Behaviour {
    DASH_COMPONENT(SessionTestMusic, Behaviour)
    void onCreate() override { world().persist(object()); }
};

// What a play scene does that the trace must show: saves, logs, text, random draws, reading tilt.
class SessionTestPlayer : public Behaviour {
    DASH_COMPONENT(SessionTestPlayer, Behaviour)
    inline static std::vector<float> tiltSeen;
    void onStart() override {
        store().writeInt("Coins", 5);
        store().writeString("ControllsChoice", "Slider");
        // The quotes and the newline force the trace to escape the message, or one event would
        // spread over two lines. The drawn number is what makes traces of different seeds differ.
        log("hello \"player\"\n" + std::to_string(random().range(0, 1000000)));
        // The scene function creates this label after it adds the component, so the lookup relies
        // on onStart running once the whole scene is built.
        object().child("Score")->get<TextLabel>()->setText("Score: 1");
    }
    // Adds one entry for each frame the player lives through, so index 0 is the player's first
    // frame and not the session's.
    void onFrame() override { tiltSeen.push_back(world().service<Input>().tiltX()); }
};

std::shared_ptr<SceneList> testScenes() {
    auto scenes = std::make_shared<SceneList>();
    // The opening scene is the list's choice, not its first entry.
    scenes->add("Game", [](World& world) {
        Object& player = world.create("Player");
        player.add<SessionTestPlayer>();
        world.create("Score", &player).add<TextLabel>();
    });
    scenes->add("Opening", [](World& world) { world.create("Music").add<SessionTestMusic>(); });
    // Indices count from zero: "Game" is 0 and "Opening" is 1, the index the trace test expects in
    // its first load.
    scenes->setOpening(1);
    return scenes;
}

class SessionRun : public ::testing::Test {
protected:
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; callers
    // therefore assert the pointer before using it. Every call in one test shares the same data
    // directory and trace path.
    std::unique_ptr<Session> open(const std::string& scene, std::uint32_t seed = 1) {
        SessionOptions options;
        options.scene = scene;
        options.seed = seed;
        options.dataDir = dir_ / "data";
        options.tracePath = (dir_ / "trace.jsonl").string();
        options.scenes = testScenes();
        std::string error;
        std::unique_ptr<Session> session = Session::open(options, error);
        EXPECT_TRUE(session) << error;
        return session;
    }
    std::vector<Json> trace() const {
        std::vector<Json> events;
        for (const std::string& line : linesOf(readWhole(dir_ / "trace.jsonl"))) {
            // With exceptions turned off, a line that is not JSON becomes a discarded value, so
            // the check below can show the text of that line.
            events.push_back(Json::parse(line, nullptr, false));
            EXPECT_FALSE(events.back().is_discarded()) << line;
        }
        return events;
    }
    // Keeps the events in trace order, which lets the tests index the result. An object without an
    // "event" key counts as "" and is left out.
    static std::vector<Json> named(const std::vector<Json>& events, const std::string& name) {
        std::vector<Json> found;
        for (const Json& event : events)
            if (event.value("event", "") == name) found.push_back(event);
        return found;
    }
    TempDir dir_;
};

TEST_F(SessionRun, TraceIsOneJsonObjectPerLineEndingWithTheSummary) {
    auto session = open("Game");
    ASSERT_TRUE(session);
    for (int i = 0; i < 30; ++i)
        session->frame(1.f / 60.f);
    session->finish();
    session->finish();  // once only

    const std::vector<Json> events = trace();
    ASSERT_FALSE(events.empty());
    for (const Json& event : events) {
        EXPECT_TRUE(event["t"].is_number()) << event;
        EXPECT_TRUE(event["frame"].is_number_integer()) << event;
        EXPECT_TRUE(event["scene"].is_string()) << event;
        EXPECT_TRUE(event["event"].is_string()) << event;
    }

    // The named scene is reached the way a player reaches it: the opening scene first.
    const std::vector<Json> loads = named(events, "scene.load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["name"], "Opening");
    EXPECT_EQ(loads[0]["index"], 1);
    EXPECT_EQ(loads[0]["frame"], 1);
    EXPECT_EQ(loads[1]["name"], "Game");
    EXPECT_EQ(loads[1]["frame"], 2);
    // Music was created in the opening scene, so finding it after the load of "Game" shows that
    // persist() held.
    EXPECT_NE(session->world().find("Music"), nullptr);

    const std::vector<Json> writes = named(events, "store.write");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["key"], "Coins");
    EXPECT_TRUE(writes[0]["value"].is_number_integer());
    EXPECT_EQ(writes[0]["value"], 5);
    EXPECT_EQ(writes[0]["scene"], "Game");
    EXPECT_EQ(writes[1]["value"], "Slider");

    const std::vector<Json> logs = named(events, "log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_THAT(logs[0]["message"].get<std::string>(), HasSubstr("hello \"player\"\n"));
    EXPECT_EQ(logs[0]["object"], "Player");
    ASSERT_EQ(named(events, "ui.text").size(), 1u);
    EXPECT_EQ(named(events, "ui.text")[0]["text"], "Score: 1");

    const Json& summary = events.back();
    EXPECT_EQ(summary["event"], "summary");
    EXPECT_EQ(named(events, "summary").size(), 1u);
    EXPECT_EQ(summary["frames"], 30);
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), session->world().time());
    EXPECT_DOUBLE_EQ(summary["realSeconds"].get<double>(), session->world().unscaledTime());
    EXPECT_EQ(summary["finalScene"], "Game");
    EXPECT_EQ(summary["counts"]["store.write"], 2);
    EXPECT_EQ(summary["counts"]["scene.load"], 2);
}

// Each line is on disk when its event happens: a run that is killed keeps everything up to its last event.
TEST_F(SessionRun, LinesAreOnDiskAsTheyHappen) {
    auto session = open("Game");
    ASSERT_TRUE(session);
    // Two frames are needed: the first loads "Opening", the second loads "Game" and starts the
    // player, which saves twice. Without finish() there is no summary yet.
    session->frame(0.1f);
    session->frame(0.1f);
    const std::vector<Json> soFar = trace();
    EXPECT_EQ(named(soFar, "store.write").size(), 2u);
    EXPECT_TRUE(named(soFar, "summary").empty());
    EXPECT_EQ(session->store().readInt("Coins", 0), 5);
}

TEST_F(SessionRun, UnknownSceneIsRefusedWithTheSceneNames) {
    SessionOptions options;
    options.scene = "Arena";
    options.dataDir = dir_ / "data";
    options.scenes = testScenes();
    std::string error;
    EXPECT_FALSE(Session::open(options, error));
    EXPECT_EQ(error, "unknown scene \"Arena\"; scenes: Game, Opening");
    // The refusal has to come before the data directory is created.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data"));
}

TEST_F(SessionRun, StartsInTheOpeningSceneByDefault) {
    auto session = open("");
    ASSERT_TRUE(session);
    for (int i = 0; i < 3; ++i)
        session->frame(0.1f);
    EXPECT_EQ(session->world().sceneName(), "Opening");
    EXPECT_EQ(session->eventCounts().at("scene.load"), 1);
}

// A line at T lands in the frame whose end reaches T (times count unscaled seconds from the start).
TEST_F(SessionRun, ScriptLinesLandInTheFrameThatReachesTheirTime) {
    auto session = open("Game");
    ASSERT_TRUE(session);
    std::string error;
    auto script = InputScript::parse("0.7 tilt 0.4\n", "in", error);
    ASSERT_TRUE(script) << error;
    session->setScript(std::move(*script));
    // Tests that ran earlier in this process may have left entries in the static vector.
    SessionTestPlayer::tiltSeen.clear();
    // Eight frames of 0.1 s make 0.8 s unscaled but 0.4 s of game time, so a script that followed
    // game time would not reach 0.7 here.
    session->world().setTimeScale(0.5f);  // game time runs slower; the script does not
    for (int i = 0; i < 8; ++i)
        session->frame(0.1f);
    // The player starts in frame 2, so its frames are 2..8; frame 7 ends at 0.7 s.
    EXPECT_EQ(SessionTestPlayer::tiltSeen, (std::vector<float>{0, 0, 0, 0, 0, 0.4f, 0.4f}));
}

TEST_F(SessionRun, SameSeedReplaysTheSameRun) {
    std::vector<std::string> runs;
    for (std::uint32_t seed : {7u, 7u, 8u}) {
        auto session = open("Game", seed);
        ASSERT_TRUE(session);
        for (int i = 0; i < 5; ++i)
            session->frame(1.f / 60.f);
        session->finish();
        // The session is closed before the next one opens the same trace file. The data directory
        // stays, so the second run starts with the first one's saves and must still give the same
        // trace.
        session.reset();
        runs.push_back(readWhole(dir_ / "trace.jsonl"));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST_F(SessionRun, TraceThatCannotBeWrittenIsRefused) {
    SessionOptions options;
    options.dataDir = dir_ / "data";
    options.tracePath = (dir_ / "no" / "such" / "dir" / "trace.jsonl").string();
    options.scenes = testScenes();
    std::string error;
    EXPECT_FALSE(Session::open(options, error));
    EXPECT_THAT(error, HasSubstr("cannot write the trace to"));
}

}  // namespace
}  // namespace dash::test
