"""Parts of the report that every mode has: coins a minute, runs and their endings, advertisements, the
coin total and the time to afford each price."""

from balancing import economy, plots
from balancing.stats import hours_text, median, quantile


SHORTEST_RATED_RUN = 10.0  # seconds: a shorter run's coins a minute says more about chance than play
PLACEMENTS = [("video", "interstitial"), ("rewardedVideo", "rewarded video")]


def by_skill(games):
    grouped = {}
    for game in games:
        grouped.setdefault(game["skill"], []).append(game)
    return grouped


def median_time(entries):
    """The median of times that may be None (never): a median beyond the last game that gets there is
    never."""
    ordered = sorted(entries, key=lambda minutes: float("inf") if minutes is None else minutes)
    return ordered[len(ordered) // 2] if ordered else None


def afford_medians(games):
    return {name: median_time([game["afford"][name][0] for game in games]) for name, _ in economy.TIERS}


def run_rates(games):
    return [run["coins"] / (run["seconds"] / 60.0) for game in games for run in game["runs"]
            if run["seconds"] >= SHORTEST_RATED_RUN]


def finished_runs(games):
    return [run for game in games for run in game["runs"] if run["ending"] != "cut off"]


def no_run_ended(grouped):
    """The reading of a plot of finished runs when no run has finished."""
    played = sum(len(game["runs"]) for group in grouped.values() for game in group)
    return f"None of the {played} runs has ended yet"


def summary(games):
    """One row of headline figures per skill."""
    rows = []
    for skill, group in by_skill(games).items():
        runs = finished_runs(group)
        hours = sum(game["minutes"] for game in group) / 60.0
        rows.append({
            "skill": skill,
            "games": len(group),
            "minutes_each": group[0]["minutes"],
            "coins_per_minute": median([game["coins_per_minute"] for game in group]),
            "median_run_seconds": median([run["seconds"] for run in runs]),
            "interstitials_per_hour": sum(g["ad_requests"].get("video", 0) for g in group) / hours,
            "rewarded_per_hour": sum(g["ad_requests"].get("rewardedVideo", 0) for g in group) / hours,
            "afford_minutes": afford_medians(group),
        })
    return rows


def coins_section(grouped):
    rates = {skill: run_rates(group) for skill, group in grouped.items()}
    parts = []
    for skill, values in rates.items():
        if values:
            parts.append(f"{skill} runs earn a median {median(values):.0f} coins a minute "
                         f"(middle half {quantile(values, 0.25):.0f} to {quantile(values, 0.75):.0f})")
    whole = ", ".join(f"{skill} {median([g['coins_per_minute'] for g in group]):.0f}"
                      for skill, group in grouped.items())
    reading = "; ".join(parts) + f"; over whole games, net of penalties and pauses: {whole} coins a minute."
    picture = plots.histograms(rates, f"coins a minute of a run (runs of {SHORTEST_RATED_RUN:.0f} s or more)")
    return ("Coins per minute of play", picture, reading)


def runs_section(grouped):
    lengths = {skill: [run["seconds"] for run in finished_runs(group)] for skill, group in grouped.items()}
    endings = {}
    for skill, group in grouped.items():
        counts = {}
        for run in finished_runs(group):
            counts[run["ending"]] = counts.get(run["ending"], 0) + 1
        endings[skill] = counts
    kinds = sorted({kind for counts in endings.values() for kind in counts},
                   key=lambda kind: -sum(counts.get(kind, 0) for counts in endings.values()))
    parts = []
    for skill, values in lengths.items():
        if not values:
            continue
        total = sum(endings[skill].values())
        shares = ", ".join(f"{kind} {100.0 * count / total:.0f}%" for kind, count in
                           sorted(endings[skill].items(), key=lambda item: -item[1]))
        parts.append(f"{skill}: median run {median(values):.0f} s ({shares})")
    picture = plots.lengths_and_endings(lengths, endings, kinds)
    return ("Run length and what ended each run", picture, ("; ".join(parts) or no_run_ended(grouped)) + ".")


def ads_section(grouped):
    per_hour = {}
    for skill, group in grouped.items():
        hours = sum(game["minutes"] for game in group) / 60.0
        per_hour[skill] = {label: sum(g["ad_requests"].get(placement, 0) for g in group) / hours
                           for placement, label in PLACEMENTS}
    labels = [label for _, label in PLACEMENTS]
    reading = "; ".join(f"{skill}: " + ", ".join(f"{values[label]:.1f} {label} requests" for label in labels)
                        + " an hour" for skill, values in per_hour.items()) + "."
    picture = plots.grouped_bars(per_hour, labels, list(per_hour), "requests an hour of play")
    return ("Advertisement requests per hour of play", picture, reading)


def afford_section(grouped):
    tiers = [name for name, _ in economy.TIERS]
    entries = {skill: {tier: [tuple(game["afford"][tier]) for game in group] for tier in tiers}
               for skill, group in grouped.items()}
    parts = []
    for skill, group in grouped.items():
        medians = afford_medians(group)
        parts.append(f"{skill}: " + ", ".join(f"{tier} {hours_text(medians[tier])}" for tier in tiers))
    picture = plots.times_to_afford(entries, tiers)
    return ("Time to afford each price", picture, "Median time to afford: " + "; ".join(parts) + ".")


def total_section(grouped):
    series = {skill: [game["coin_series"] for game in group] for skill, group in grouped.items()}
    finals = ", ".join(f"{skill} {median([g['coins_final'] for g in group]):.0f}" for skill, group in grouped.items())
    minutes = next(iter(grouped.values()))[0]["minutes"]
    reading = f"Median coin total after {minutes:.0f} minutes of play from a fresh install: {finals}."
    picture = plots.lines_over_time({skill: [[(m, v) for m, v in s] for s in all_series]
                                     for skill, all_series in series.items()}, "minutes of play", "coin total")
    return ("Coin total over play", picture, reading)
