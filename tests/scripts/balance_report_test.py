#!/usr/bin/python3
"""The balancing report, made from a short run: its page is whole and its figures are the traces' own.

Reads the traces with nothing but json, so that a fault in the report's reading shows as a mismatch.
usage: balance_report_test.py DASHFIELD_BINARY
"""

import base64
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = None


def events(trace):
    return [json.loads(line) for line in trace.read_text(encoding="utf-8").splitlines() if line.strip()]


class BalanceReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.out = pathlib.Path(cls.dir.name)
        cls.done = subprocess.run(
            [sys.executable, str(ROOT / "scripts" / "balance"), "--runs", "2", "--minutes", "0.5", "--jobs", "2",
             "--careless", "30", "--out", str(cls.out), "--dashfield", BINARY],
            capture_output=True, text=True, timeout=600, check=False)
        cls.page = (cls.out / "report.html").read_text(encoding="utf-8") if cls.done.returncode == 0 else ""
        found = re.search(r'<script type="application/json" id="figures">(.*?)</script>', cls.page, re.S)
        cls.figures = json.loads(found.group(1).replace("<\\/", "</")) if found else {}

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_prints_the_path_and_a_line_per_mode_and_player(self):
        self.assertEqual(self.done.returncode, 0, self.done.stderr)
        lines = self.done.stdout.splitlines()
        self.assertEqual(lines[0], str(self.out / "report.html"))
        for mode in self.figures["summary"]:
            for skill in ("careless", "skilled"):
                self.assertTrue(any(line.startswith(f"{mode}, {skill}: ") for line in lines[1:]), lines)

    def test_page_stands_alone_with_a_reading_under_every_plot(self):
        self.assertNotRegex(self.page, r'src="(?!data:)')  # nothing fetched from elsewhere
        pictures = re.findall(r'<img alt="[^"]*" src="data:image/png;base64,([^"]+)">\s*<figcaption>([^<]+)<',
                              self.page)
        self.assertGreaterEqual(len(pictures), 6)
        for data, reading in pictures:
            self.assertTrue(base64.b64decode(data).startswith(b"\x89PNG\r\n\x1a\n"))
            self.assertRegex(reading, r"\d", "a reading quotes what the plot shows")

    def test_figures_agree_with_the_traces(self):
        games = self.figures["games"]
        self.assertEqual(len(games), 2 * 2 * len(self.figures["summary"]))
        for game in games:
            with self.subTest(game=game["folder"]):
                folder = self.out / game["folder"]
                lines = events(folder / "trace.jsonl")
                summary = lines[-1]
                self.assertEqual(summary["event"], "summary")
                coins = [e["value"] for e in lines if e["event"] == "store.write" and e["key"] == "Coins"]
                self.assertEqual(game["coins_final"], coins[-1] if coins else 0)
                self.assertAlmostEqual(game["minutes"], summary["realSeconds"] / 60.0, places=6)
                requests = {}
                for e in lines:
                    if e["event"] == "ad.request":
                        requests[e["placement"]] = requests.get(e["placement"], 0) + 1
                self.assertEqual(game["ad_requests"], requests)
                # Every run began with a load of the mode's scene.
                loads = [e for e in lines if e["event"] == "scene.load" and e["name"] != "MainMenu"]
                self.assertEqual(game["scene_starts"], len(loads))
                self.assertEqual(len(game["runs"]), len(loads))
                if game["mode"] == "runner":  # every coin is put down to one source
                    self.assertEqual(sum(game["income"].values()), game["coins_final"])
                if game["mode"] == "arena":  # the trace's kills and waves are what the bot saw
                    said = re.findall(r"^arena game \d+: [0-9.]+ s, (\d+) waves?, (\d+) kills?",
                                      (folder / "account.txt").read_text(encoding="utf-8"), re.M)
                    self.assertEqual([(run["waves"], run["kills"]) for run in game["runs"]],
                                     [(int(waves), int(kills)) for waves, kills in said])
                if game["mode"] == "runner":  # the runner's runs are the bot's account of them
                    account = (folder / "account.txt").read_text(encoding="utf-8").splitlines()
                    self.assertEqual(len(account), len(loads))
                    for run, line in zip(game["runs"], account):
                        self.assertIn(f"after {run['seconds']:.1f} s", line)

    def test_summary_is_made_of_the_games(self):
        for mode, rows in self.figures["summary"].items():
            for row in rows:
                mine = sorted(g["coins_final"] / g["minutes"] for g in self.figures["games"]
                              if g["mode"] == mode and g["skill"] == row["skill"])
                self.assertEqual(row["games"], len(mine))
                self.assertAlmostEqual(row["coins_per_minute"], (mine[0] + mine[1]) / 2.0)

    def test_seeds_differ_between_runs_and_players_meet_the_same_tracks(self):
        seeds = {}
        for game in self.figures["games"]:
            seeds.setdefault((game["mode"], game["skill"]), []).append(game["seed"])
        for found in seeds.values():
            self.assertEqual(len(set(found)), len(found))
        self.assertEqual(len({tuple(sorted(found)) for found in seeds.values()}), 1)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
