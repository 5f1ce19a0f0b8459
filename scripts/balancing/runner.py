"""The runner's figures for one game, from its trace and the bot's account."""

from balancing import figures
from balancing.scene import SceneFile
from balancing.trace import Trace, read_account

ENDINGS = {
    "an obstacle": "obstacle",
    "a fall": "fall",
    "watching the rewarded video": "rewarded video",
    "a scene reload": "reload",
    "cut off": "cut off",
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


# Which sound tells what a change of the coin total came from, most telling first.
SOURCES = [("obstacleHitSound", "obstacle penalties"), ("misteryBoxCollectionSound", "mystery boxes"),
           ("moneyCollectionSound", "money bundles"), ("coinCollectSound", "coins")]


def income(trace, scene_file):
    """Coins gained or lost by source over the game: each change of the total is put down to the pickup
    whose sound played in its frame, or to the rewarded video that finished in it."""
    scene = SceneFile(scene_file)
    sounds = [(scene.referenced("PlayerMovement", field), source) for field, source in SOURCES]
    by_frame = {}
    for event in trace.events:
        if event["event"] in ("sound.play", "ad.finished"):
            by_frame.setdefault(event["frame"], []).append(event)
    totals, previous = {}, 0
    for event in trace.of("store.write"):
        if event["key"] != "Coins":
            continue
        change, previous = event["value"] - previous, event["value"]
        heard = by_frame.get(event["frame"], [])
        source = "other"
        for names, name in sounds:
            if any(e["event"] == "sound.play" and e["object"] in names for e in heard):
                source = name
                break
        else:
            if any(e["event"] == "ad.finished" and e["placement"] == "rewardedVideo" for e in heard):
                source = "rewarded videos"
        totals[source] = totals.get(source, 0) + change
    return totals


def game_figures(game, scene_file):
    trace = Trace(game.trace)
    runs = [{"seconds": run["seconds"], "ending": ENDINGS.get(run["ending"], run["ending"]),
             "coins": run["fields"].get("coins", 0)} for run in read_account(game.account)]
    result = figures.game_figures(game, trace, runs)
    speed_ups = SceneFile(scene_file).carriers("IncreaseObstacleSpawner")
    result["obstacle_intervals"] = obstacle_intervals(trace, game.scene, speed_ups)
    result["income"] = income(trace, scene_file)
    return result
