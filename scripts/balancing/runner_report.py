"""The runner's part of the report: the parts every mode has, and the obstacle interval over a run."""

from balancing import plots, report_parts
from balancing.report_parts import (ads_section, afford_section, by_skill, coins_section, finished_runs,
                                    runs_section, total_section)
from balancing.stats import median

summary = report_parts.summary


def interval_section(grouped):
    points = {skill: [(seconds, value) for game in group for _, seconds, value in game["obstacle_intervals"]]
              for skill, group in grouped.items()}
    everything = [value for values in points.values() for _, value in values]
    if not everything:
        return ("Obstacle interval over a run", plots.steps_over_time(points, "s", "s"),
                "No run passed a speed-up trigger.")
    floor = min(everything)
    parts = []
    for skill, group in grouped.items():
        reached = {}
        for game in group:
            for run, seconds, value in game["obstacle_intervals"]:
                if value <= floor and (game["seed"], run) not in reached:
                    reached[(game["seed"], run)] = seconds
        runs = len(finished_runs(group)) + sum(1 for g in group for r in g["runs"] if r["ending"] == "cut off")
        if reached:
            parts.append(f"{skill} runs reach it after a median {median(list(reached.values())):.0f} s "
                         f"({len(reached)} of {runs} runs get there)")
        else:
            parts.append(f"no {skill} run gets there")
    reading = (f"The interval read at each speed-up trigger falls from {max(everything):.2f} s to its floor "
               f"{floor:.2f} s; " + "; ".join(parts) + ".")
    picture = plots.steps_over_time(points, "seconds since the run began", "obstacle interval (s)")
    return ("Obstacle interval over a run", picture, reading)



def income_section(grouped):
    rates = {}
    for skill, group in grouped.items():
        minutes = sum(game["minutes"] for game in group)
        rates[skill] = {}
        for game in group:
            for source, amount in game["income"].items():
                rates[skill][source] = rates[skill].get(source, 0.0) + amount / minutes
    parts = sorted({source for values in rates.values() for source in values},
                   key=lambda source: -max(abs(values.get(source, 0.0)) for values in rates.values()))
    reading = "; ".join(f"{skill}: " + ", ".join(f"{source} {round(values[source]):+d}" for source in parts
                                                 if source in values) + " coins a minute"
                        for skill, values in rates.items())
    picture = plots.stacked_bars(rates, parts, "coins a minute of play, by where they came from")
    return ("Where the coins come from", picture, reading + ".")


def sections(games):
    grouped = by_skill(games)
    return [coins_section(grouped), income_section(grouped), runs_section(grouped), interval_section(grouped),
            ads_section(grouped), total_section(grouped), afford_section(grouped)]
