"""The arena's figures for one game, from its trace; the scene file says which objects to watch."""

from balancing import figures
from balancing.scene import SceneFile
from balancing.trace import Trace


class Watched:
    """The objects whose events tell the arena's story."""

    def __init__(self, scene_file):
        scene = SceneFile(scene_file)
        self.death_sounds = scene.referenced("EnemyHealth", "deathSound")
        self.wave_signs = scene.referenced("EnemySpawner", "waveSign")
        self.game_over_menus = scene.referenced("PlayerDie", "gameOverMenu")


def run_of(event, starts, trace):
    minute = trace.minute(event)
    return max((index for index, start in enumerate(starts) if start <= minute), default=None)


def arena_runs(trace, scene, watched):
    """One record a load of the arena: how long it lasted, how it ended, kills, waves, money and loss."""
    starts = trace.scene_starts(scene)
    runs = [{"start": start, "over": None, "kills": 0, "waves": 0, "money": 0, "loss": 0, "coins": 0,
             "rewarded": False} for start in starts]
    total = 0
    rewarded_frame = None
    for event in trace.events:
        kind = event["event"]
        index = run_of(event, starts, trace)
        run = runs[index] if index is not None else None
        if kind == "ad.finished" and event["placement"] == "rewardedVideo" and event["result"] == "Finished":
            rewarded_frame = event["frame"]
            if run:
                run["rewarded"] = True
        if kind == "store.write" and event["key"] == "Coins":
            change = event["value"] - total
            total = event["value"]
            if run:
                run["coins"] += change
                if change < 0:
                    run["loss"] -= change
                elif event["frame"] != rewarded_frame:  # the rewarded video's 50 is no money picked up
                    run["money"] += change
        if run is None or event["scene"] != scene:
            continue
        if kind == "sound.play" and event["object"] in watched.death_sounds:
            run["kills"] += 1
        if kind == "ui.active" and event["active"] and event["object"] in watched.wave_signs:
            run["waves"] += 1
        if kind == "ui.active" and event["active"] and event["object"] in watched.game_over_menus:
            run["over"] = run["over"] if run["over"] is not None else trace.minute(event)
    records = []
    for index, run in enumerate(runs):
        last = index == len(runs) - 1
        until = starts[index + 1] if not last else trace.minutes
        if run["over"] is not None:
            ending, until = "enemy", run["over"]
        else:
            ending = "rewarded video" if run["rewarded"] else "cut off" if last else "reload"
        records.append({"seconds": (until - run["start"]) * 60.0, "ending": ending, "coins": run["coins"],
                        "kills": run["kills"], "waves": run["waves"], "money": run["money"], "loss": run["loss"]})
    return records


def game_figures(game, scene_file):
    trace = Trace(game.trace)
    return figures.game_figures(game, trace, arena_runs(trace, game.scene, Watched(scene_file)))
