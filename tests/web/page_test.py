"""The browser build as a phone player meets it: build/web/ served on 127.0.0.1, opened in Debian's
chromium (headless, software WebGL 2) at a phone's size, touched through the DevTools protocol.

Run by scripts/web --test; DASH_WEB_PAGE names another page folder, DASH_WEB_SHOTS keeps the
screenshots (default: build/web-shots)."""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from devtools import Browser, PageServer  # noqa: E402
from picture import colours, read_png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PAGE = os.environ.get("DASH_WEB_PAGE") or os.path.join(ROOT, "build", "web")
SHOTS = os.environ.get("DASH_WEB_SHOTS") or os.path.join(ROOT, "build", "web-shots")
WIDTH, HEIGHT = 450, 800


def setUpModule():
    global server
    if not os.path.exists(os.path.join(PAGE, "index.html")):
        raise unittest.SkipTest("no page in %s: build it with scripts/web" % PAGE)
    os.makedirs(SHOTS, exist_ok=True)
    server = PageServer(PAGE)


def tearDownModule():
    server.close()


class PageTest(unittest.TestCase):
    def setUp(self):
        self.browser = Browser(WIDTH, HEIGHT)
        self.addCleanup(self.browser.close)

    # ---- what the tests share

    def open(self, query=""):
        self.browser.open(server.url + ("?" + query if query else ""))
        self.browser.wait_for("document.getElementById('cover') && "
                              "document.getElementById('cover').dataset.ready === '1'", 120)

    def start(self, query=""):
        """Opens the page and gives it the first tap, as a player does."""
        self.open(query)
        self.browser.tap(WIDTH / 2, HEIGHT / 2)
        self.wait_for_state(lambda s: s.get("frames", 0) >= 3, "the first frames")

    def state(self):
        return self.browser.evaluate("dashfield.state()")

    def look(self, name):
        return self.browser.evaluate("dashfield.look(%r)" % name)

    def wait_for_state(self, condition, what, seconds=60):
        deadline = time.time() + seconds
        state = None
        while time.time() < deadline:
            state = self.state()
            if state and condition(state):
                return state
            self.browser.pump(0.1)
        self.fail("the page never reached %s (last state %s; console %s)" %
                  (what, state, self.browser.console[-8:]))

    def wait_for_look(self, name, condition, what, seconds=60):
        deadline = time.time() + seconds
        look = None
        while time.time() < deadline:
            look = self.look(name)
            if look and condition(look):
                return look
            self.browser.pump(0.1)
        self.fail("%s never %s (last %s)" % (name, what, look))

    def tap_on(self, name):
        look = self.wait_for_look(name, lambda l: l["shown"] and "page" in l, "was on screen")
        self.browser.tap(look["page"]["x"], look["page"]["y"])

    def shot(self, name):
        """A screenshot kept for a person to look at; returns its pixels."""
        path = self.browser.screenshot(os.path.join(SHOTS, name + ".png"))
        with open(path, "rb") as data:
            return read_png(data.read())

    def assert_no_errors(self):
        self.assertEqual(self.browser.errors, [], "the console had errors")

    # ---- the tests

    def test_the_page_loads_and_draws_the_main_menu(self):
        self.open()
        _, _, cover = self.shot("cover")
        self.assertEqual(self.browser.evaluate("document.getElementById('cover-text').textContent"),
                         "tap to start")
        self.browser.tap(WIDTH / 2, HEIGHT / 2)
        state = self.wait_for_state(lambda s: s.get("frames", 0) >= 30, "30 frames")
        self.assertEqual(state["scene"], "MainMenu")
        self.assertFalse(state["storageFailed"])
        self.assertTrue(state["sound"], "the first tap did not start the sound")
        self.assertFalse([text for _, text in self.browser.console if "no sound device" in text],
                         "the sound fell back to silence: Web Audio did not open")
        self.assertTrue(self.look("PlayButton")["shown"])
        width, height, menu = self.shot("main-menu")
        self.assertEqual((width, height), (WIDTH, HEIGHT))
        # A drawn menu has a sky, a floor, a hero and lettered buttons: many colours, never one.
        self.assertGreater(colours(menu), 50, "the menu looks blank")
        self.assert_no_errors()

    def choose_the_slider(self):
        self.tap_on("SettingsButton")
        self.tap_on("SliderButton")
        self.shot("settings-slider")
        self.tap_on("BackButton")

    def test_a_touch_on_play_starts_the_runner_and_the_slider_dragged_steers(self):
        self.start()
        self.choose_the_slider()
        self.tap_on("PlayButton")
        self.wait_for_state(lambda s: s.get("scene") == "Runner", "the runner")
        stick = self.wait_for_look("Joystick", lambda l: l["shown"], "was shown")["page"]
        self.browser.pump(0.5)
        self.shot("runner")
        before = self.look("Player")["position"][0]
        # A thumb on the slider, dragged to the right and held there.
        x, y = stick["x"], stick["y"]
        self.browser.touch("touchStart", [(x, y, 1)])
        for step in range(1, 9):
            self.browser.pump(0.03)
            self.browser.touch("touchMove", [(x + step * stick["width"] / 16, y, 1)])
        self.browser.pump(0.6)
        after = self.look("Player")["position"][0]
        self.shot("runner-steered")
        self.browser.touch("touchEnd", [])
        self.assertGreater(after - before, 0.2, "the drag did not move the runner to the right")
        self.assert_no_errors()

    def test_tilting_the_phone_steers_the_runner(self):
        # Tilted to the right: the push that holds the phone up leans left.
        self.browser.tilt(-4.9, 8.5)
        self.start("scene=Runner")
        start = self.look("Player")["position"][0]
        self.browser.pump(1.0)
        self.assertGreater(self.look("Player")["position"][0] - start, 0.2,
                           "the runner did not follow the phone's tilt to the right")
        self.assert_no_errors()

    def test_two_thumbs_in_the_arena_turn_and_fire_at_once(self):
        self.start("scene=Arena")
        stick = self.wait_for_look("Joystick", lambda l: l["shown"], "was shown")["page"]
        fire = self.wait_for_look("FireButton", lambda l: l["shown"], "was shown")["page"]
        facing = self.look("MainCharacter")["yaw"]
        # The left thumb goes down on the stick and pushes it left; the right one holds FIRE.
        left = (stick["x"], stick["y"], 1)
        self.browser.touch("touchStart", [left])
        for step in range(1, 6):
            self.browser.pump(0.03)
            left = (stick["x"] - step * stick["width"] / 12, stick["y"], 1)
            self.browser.touch("touchMove", [left])
        right = (fire["x"], fire["y"], 2)
        self.browser.touch("touchStart", [left, right])
        held = self.wait_for_look("FireButton", lambda l: l.get("held"), "was held")
        self.browser.pump(1.0)
        turned = self.look("MainCharacter")["yaw"]
        bullets = self.look("Bullet")["shownAlike"]
        self.shot("arena-two-thumbs")
        self.browser.touch("touchEnd", [])
        self.assertTrue(held["held"])
        self.assertGreater(abs(turned - facing), 0.2, "the character did not turn while FIRE was held")
        self.assertGreater(bullets, 0, "no bullet in flight while FIRE was held")
        self.browser.pump(0.3)
        self.assertFalse(self.look("FireButton")["held"], "FIRE stayed held after the thumbs came up")
        self.assert_no_errors()

    def test_a_seeded_bot_run_gives_the_headless_hosts_trace(self):
        native = os.environ.get("DASH_NATIVE") or os.path.join(ROOT, "build", "release", "dashfield")
        if not os.access(native, os.X_OK):
            self.skipTest("no native build at %s to compare with" % native)
        seconds = 10
        # Every frame 1/60 s of play, as the headless host's (the float nearest 1/60).
        self.start("scene=Runner&seed=3&bot=1&dt=0.016666668&trace=1")
        self.wait_for_state(lambda s: s.get("realTime", 0) >= seconds, "%d s of play" % seconds, 180)
        page = [text for kind, text in self.browser.console if kind == "log" and text.startswith("{")]
        with tempfile.TemporaryDirectory() as scratch:
            trace = os.path.join(scratch, "trace.jsonl")
            subprocess.run([native, "play", "--headless", "--scene", "Runner", "--seed", "3", "--bot",
                            "--seconds", str(seconds), "--trace", trace, "--data-dir", scratch],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(trace) as lines:
                headless = [line.rstrip("\n") for line in lines if '"event":"summary"' not in line]
        # The page goes on while the test reads it: compare the frames both have.
        last = json.loads(headless[-1])["frame"]
        page = [line for line in page if json.loads(line)["frame"] <= last]
        for index, (theirs, ours) in enumerate(zip(headless, page)):
            self.assertEqual(ours, theirs, "the traces part at line %d" % (index + 1))
        self.assertEqual(len(page), len(headless))
        self.assertGreater(len(page), 50)

    def reload(self):
        # What the last frame wrote is copied into IndexedDB at once: wait for the copy to finish.
        self.browser.wait_for("Module.dashStorage.saves > 0 && !Module.dashStorage.busy")
        self.browser.open(server.url)
        self.browser.wait_for("document.getElementById('cover').dataset.ready === '1'", 120)
        self.browser.tap(WIDTH / 2, HEIGHT / 2)
        return self.wait_for_state(lambda s: s.get("frames", 0) >= 5, "frames after the reload")

    def test_coins_earned_and_the_controls_chosen_stay_after_a_reload(self):
        # The runner bot plays until it has picked up a coin.
        self.start("seed=7&bot=1&scene=Runner")
        earned = self.wait_for_state(lambda s: s.get("coins", 0) > 0, "a coin picked up", 120)["coins"]
        state = self.reload()
        self.assertEqual(state["scene"], "MainMenu")
        self.assertGreaterEqual(state["coins"], earned)
        label = self.wait_for_look("CoinsLabel", lambda l: l["shown"], "was shown")
        self.assertIn(str(state["coins"]), label["text"])
        self.shot("main-menu-after-reload")
        # A setting is kept the same way: the slider chosen, the page reloaded, the runner has it.
        self.choose_the_slider()
        self.reload()
        self.tap_on("PlayButton")
        self.wait_for_look("Joystick", lambda l: l["shown"], "was shown after the reload")
        self.assert_no_errors()

    def test_storage_the_browser_refuses_is_said_and_the_game_goes_on(self):
        # A private window or a full disk: IndexedDB refuses to open.
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "IDBFactory.prototype.open = function() { throw new DOMException('refused', 'QuotaExceededError'); };"))
        self.start()
        state = self.wait_for_state(lambda s: s.get("storageFailed"), "the failure said")
        self.assertEqual(state["scene"], "MainMenu")
        self.tap_on("PlayButton")
        self.wait_for_state(lambda s: s.get("scene") == "Runner", "the runner, unsaved")
        self.browser.pump(0.5)
        self.shot("storage-refused")
        self.assertEqual(self.browser.errors, [], "a refused store is a warning, not an error")

    def test_a_hidden_page_stops_the_runners_distance(self):
        self.start("scene=Runner")
        self.wait_for_state(lambda s: s.get("time", 0) > 1.0, "a second of running")
        self.browser.hide_page(True)
        self.browser.pump(0.3)
        hidden = self.state()
        self.assertFalse(hidden["shown"])
        self.browser.pump(1.5)
        still = self.state()
        self.assertEqual(still["time"], hidden["time"], "the game went on while the page was hidden")
        self.browser.hide_page(False)
        self.wait_for_state(lambda s: s["time"] > still["time"], "the game going on again")
        self.assert_no_errors()


if __name__ == "__main__":
    unittest.main()
