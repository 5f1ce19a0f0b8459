"""Plans the bot games of a report and plays them headless, in parallel processes."""

import concurrent.futures
import dataclasses
import os
import pathlib
import subprocess


@dataclasses.dataclass(frozen=True)
class Skill:
    """A kind of player: how often the bot's attention lapses."""

    name: str
    lapses_per_minute: float


@dataclasses.dataclass(frozen=True)
class Game:
    """One bot game: a mode's scene played from a fresh store for a number of minutes."""

    mode: str
    scene: str
    skill: Skill
    seed: int
    minutes: float
    folder: pathlib.Path

    @property
    def trace(self):
        return self.folder / "trace.jsonl"

    @property
    def account(self):
        return self.folder / "account.txt"


def plan(modes, skills, runs, minutes, out_dir):
    """Every game of the report; seeds differ between runs and are the same for every skill, so that the
    skills meet the same tracks."""
    games = []
    for mode, scene in modes:
        for skill in skills:
            for run in range(runs):
                folder = pathlib.Path(out_dir) / "games" / f"{mode}-{skill.name}-{run + 1}"
                games.append(Game(mode, scene, skill, 1001 + run, minutes, folder))
    return games


def command(dashfield, game):
    return [
        str(dashfield), "play", "--headless", "--scene", game.scene, "--bot",
        "--bot-lapses", repr(game.skill.lapses_per_minute), "--seconds", repr(game.minutes * 60.0),
        "--seed", str(game.seed), "--trace", str(game.trace), "--data-dir", str(game.folder / "data"),
    ]


def play_one(dashfield, game, content):
    game.folder.mkdir(parents=True, exist_ok=True)
    # A fresh store for every game: each one is a new player from installation on.
    for stale in (game.folder / "data").glob("*"):
        stale.unlink()
    environment = dict(os.environ, DASH_CONTENT_DIR=str(content))
    done = subprocess.run(command(dashfield, game), capture_output=True, text=True, check=False, env=environment)
    game.account.write_text(done.stdout)
    if done.returncode != 0:
        raise RuntimeError(f"{game.folder.name}: dashfield exited {done.returncode}: {done.stderr.strip()}")
    return game


def play_all(dashfield, games, jobs, content, progress=None):
    """Plays every game on `content`, `jobs` processes at a time; raises on the first game that fails."""
    jobs = max(1, jobs or os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play_one, dashfield, game, content) for game in games]
        for finished, future in enumerate(concurrent.futures.as_completed(futures), 1):
            future.result()
            if progress:
                progress(finished, len(games))
    return games
