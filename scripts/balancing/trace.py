"""Reads a game's event trace (one JSON object a line) and the bot's account of its runs."""

import json
import re


class Trace:
    """The events of one game, with each event's time of play in real (unscaled) minutes."""

    def __init__(self, path):
        self.events = [json.loads(line) for line in open(path, encoding="utf-8") if line.strip()]
        summary = self.events[-1] if self.events and self.events[-1]["event"] == "summary" else None
        if summary is None:
            raise ValueError(f"{path}: the trace has no summary line (the game did not finish)")
        self.summary = summary
        # Game time stands still while the time scale is 0; play time is frames of the fixed frame time.
        self.frame_seconds = summary["realSeconds"] / summary["frames"] if summary["frames"] else 0.0
        self.minutes = summary["realSeconds"] / 60.0

    def minute(self, event):
        return event["frame"] * self.frame_seconds / 60.0

    def of(self, kind):
        return [event for event in self.events if event["event"] == kind]

    def coin_totals(self):
        """(minute, total) for every write of the coin total, from 0 at the start (a fresh store)."""
        series = [(0.0, 0)]
        for event in self.of("store.write"):
            if event["key"] == "Coins":
                series.append((self.minute(event), event["value"]))
        return series

    def ad_requests(self):
        """How many times each placement was asked for."""
        counts = {}
        for event in self.of("ad.request"):
            counts[event["placement"]] = counts.get(event["placement"], 0) + 1
        return counts

    def scene_starts(self, scene):
        """The minutes at which `scene` was loaded."""
        return [self.minute(event) for event in self.of("scene.load") if event["name"] == scene]


ACCOUNT_LINE = re.compile(r"run (\d+): (.*), (?:ended by (.+)|(still running)) after ([0-9.]+) s$")


def read_account(path):
    """The runner bot's runs: number, the fields it reports (`distance 12`, `coins +5`, `kills 3`), how the run
    ended ("cut off" for the one the game's end interrupted) and its length in seconds."""
    runs = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line.startswith("run "):  # another mode's bot speaks in lines of its own
            continue
        match = ACCOUNT_LINE.match(line)
        if not match:
            raise ValueError(f"{path}:{number}: not a line of the bot's account: {line!r}")
        fields = {}
        for part in match.group(2).split(", "):
            name, _, value = part.partition(" ")
            number_text = re.match(r"[+-]?\d+", value)
            if number_text:
                fields[name] = int(number_text.group(0))
        runs.append({
            "number": int(match.group(1)),
            "fields": fields,
            "ending": match.group(3) or "cut off",
            "seconds": float(match.group(5)),
        })
    return runs
