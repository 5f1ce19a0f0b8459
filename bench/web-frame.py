#!/usr/bin/python3
"""Load time and frame time of the browser build (build/web/, from scripts/web) in Debian's headless
chromium with software WebGL 2 (SwiftShader), the browser held to two cores (taskset -c 0,1) and its
frame rate unlocked, so that the frame rate is what the two cores can give. The runner is played by
the bot, seeded, for a while; bench/desktop-frame.sh times the window host the same way.
  bench/web-frame.py [--scene Runner|Arena] [--size WxH] [--seconds S] [PAGE_FOLDER]"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Browser, PageServer  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("--scene", default="Runner")
parser.add_argument("--size", default="450x800")
parser.add_argument("--seconds", type=float, default=20)
parser.add_argument("page", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
options = parser.parse_args()
width, height = (int(n) for n in options.size.split("x"))
if not os.path.exists(os.path.join(options.page, "index.html")):
    sys.exit("web-frame: no page in %s (run scripts/web first)" % options.page)

server = PageServer(options.page)
browser = Browser(width, height, extra_flags=["--disable-gpu-vsync", "--disable-frame-rate-limit"],
                  prefix=["taskset", "-c", "0,1"])
try:
    opened = time.time()
    browser.open(server.url + "?seed=3&bot=1&scene=" + options.scene)
    browser.wait_for("document.getElementById('cover').dataset.ready === '1'", 120)
    ready_ms = browser.evaluate("Module.dashReadyAt")
    ready_wall = time.time() - opened
    browser.tap(width / 2, height / 2)
    browser.wait_for("dashfield.state().frames > 0")
    tapped_to_frame = browser.evaluate("Module.dashFirstFrame") - ready_ms
    # The page's own clock between animation frames, gathered in the page.
    browser.evaluate("window.benchGaps = []; (function gap(last) { requestAnimationFrame(function(now) {"
                     " if (last) benchGaps.push(now - last); gap(now); }); })(0)")
    before = browser.evaluate("dashfield.state()")
    browser.pump(options.seconds)
    after = browser.evaluate("dashfield.state()")
    gaps = sorted(browser.evaluate("benchGaps"))
    frames = after["frames"] - before["frames"]
    work = (after["workMs"] - before["workMs"]) / max(frames, 1)
    print("web-frame: %s at %dx%d, chromium %s, two cores" % (options.scene, width, height,
          browser.evaluate("navigator.userAgent").split("Chrome/")[-1].split(" ")[0]))
    print("  load to \"tap to start\": %.0f ms by the page's clock, %.1f s from asking" % (ready_ms, ready_wall))
    print("  tap to first frame: %.0f ms" % tapped_to_frame)
    print("  %d frames in %.1f s: %.1f frames a second" % (frames, options.seconds, frames / options.seconds))
    print("  frame to frame: median %.1f ms, 99th percentile %.1f ms, worst %.1f ms" % (
        statistics.median(gaps), gaps[int(len(gaps) * 0.99) - 1], gaps[-1]))
    print("  the game's work a frame on the page's thread: mean %.2f ms, worst %.1f ms" % (work, after["workMostMs"]))
    if browser.errors:
        print("  console errors: %s" % browser.errors[:3])
finally:
    browser.close()
    server.close()
