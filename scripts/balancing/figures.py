"""The figures every mode has for one game: its coin total over play, its runs and its advertisements."""

from balancing import economy


def game_figures(game, trace, runs):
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
        "runs": runs,
        "ad_requests": requests,
        "ad_per_hour": {placement: count / hours for placement, count in requests.items()} if hours else {},
        "coin_series": series,
        "afford": {name: list(value) for name, value in economy.time_to_afford(series, trace.minutes).items()},
    }
