"""The runner's figures for one game, from its trace and the bot's account."""

import json

from balancing import economy
from balancing.trace import Trace, read_account

ENDINGS = {
    "an obstacle": "obstacle",
    "a fall": "fall",
    "watching the rewarded video": "rewarded video",
    "a scene reload": "reload",
    "cut off": "cut off",
}


def carriers(scene_file, component):
    """Names of the objects of a scene file that carry `component`."""
    scene = json.load(open(scene_file, encoding="utf-8"))
    return {
        item.get("name", "")
        for item in scene["objects"]
        if any(part.get("class") == component for part in item.get("components", []))
    }


def obstacle_intervals(trace, scene, speed_ups):
    """(run, seconds since the run began, interval) for each speed-up trigger passed, runs counted from 0:
    the trigger writes the obstacle interval it found to the log."""
    starts = trace.scene_starts(scene)
    points = []
    for event in trace.of("log"):
        if event.get("object") not in speed_ups or event["scene"] != scene:
            continue
        try:
            value = float(event["message"])
        except ValueError:
            continue
        minute = trace.minute(event)
        run = max((index for index, start in enumerate(starts) if start <= minute), default=0)
        points.append((run, (minute - starts[run]) * 60.0 if starts else minute * 60.0, value))
    return points


def game_figures(game, scene_file):
    trace = Trace(game.trace)
    runs = read_account(game.account)
    series = trace.coin_totals()
    hours = trace.minutes / 60.0
    requests = trace.ad_requests()
    return {
        "mode": game.mode,
        "skill": game.skill.name,
        "seed": game.seed,
        "minutes": trace.minutes,
        "coins_final": series[-1][1],
        "coins_per_minute": series[-1][1] / trace.minutes if trace.minutes else 0.0,
        "scene_starts": len(trace.scene_starts(game.scene)),
        "runs": [
            {
                "seconds": run["seconds"],
                "ending": ENDINGS.get(run["ending"], run["ending"]),
                "coins": run["fields"].get("coins", 0),
            }
            for run in runs
        ],
        "ad_requests": requests,
        "ad_per_hour": {placement: count / hours for placement, count in requests.items()} if hours else {},
        "obstacle_intervals": obstacle_intervals(trace, game.scene, carriers(scene_file, "IncreaseObstacleSpawner")),
        "coin_series": series,
        "afford": {name: list(value) for name, value in economy.time_to_afford(series, trace.minutes).items()},
    }
