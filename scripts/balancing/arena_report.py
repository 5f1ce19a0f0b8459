"""The arena's part of the report: the parts every mode has, and kills, waves, money and the coin loss at
death."""

from balancing import plots, report_parts
from balancing.report_parts import (SHORTEST_RATED_RUN, ads_section, afford_section, by_skill, coins_section,
                                    finished_runs, no_run_ended, runs_section, total_section)
from balancing.stats import median

summary = report_parts.summary


def per_minute(group, field):
    return [run[field] / (run["seconds"] / 60.0) for game in group for run in game["runs"]
            if run["seconds"] >= SHORTEST_RATED_RUN]


def rate_section(grouped, field, title, unit):
    rates = {skill: per_minute(group, field) for skill, group in grouped.items()}
    reading = "; ".join(f"{skill} runs: a median {median(values):.1f} {unit} a minute" for skill, values in
                        rates.items() if values) or f"No run lasted the {SHORTEST_RATED_RUN:.0f} s it takes to rate"
    picture = plots.histograms(rates, f"{unit} a minute of a run (runs of {SHORTEST_RATED_RUN:.0f} s or more)")
    return (title, picture, reading + ".")


def waves_section(grouped):
    shares, parts = {}, []
    for skill, group in grouped.items():
        waves = [run["waves"] for run in finished_runs(group)]
        counts = {}
        for value in waves:
            counts[str(value)] = counts.get(str(value), 0) + 1
        shares[skill] = {key: 100.0 * count / len(waves) for key, count in counts.items()} if waves else {}
        if waves:
            parts.append(f"{skill}: a median {median(waves):.0f} waves a run, "
                         f"{shares[skill].get('0', 0.0):.0f}% of runs end before the first")
    groups = sorted({key for values in shares.values() for key in values}, key=int)
    picture = plots.grouped_bars(shares, groups, list(shares), "% of runs")
    return ("Waves reached", picture, ("; ".join(parts) or no_run_ended(grouped)) + ".")


def loss_section(grouped):
    values, parts = {}, []
    for skill, group in grouped.items():
        overs = [run for run in finished_runs(group) if run["ending"] == "enemy"]
        values[skill] = [run["loss"] for run in overs]
        money = sum(run["money"] for game in group for run in game["runs"])
        lost = sum(run["loss"] for game in group for run in game["runs"])
        if overs:
            costly = sum(1 for run in overs if run["loss"] > 0)
            parts.append(f"{skill}: {100.0 * costly / len(overs):.0f}% of game overs cost coins, the losses "
                         f"take {100.0 * lost / money if money else 0.0:.0f}% of the money picked up")
    picture = plots.histograms(values, "coins lost at a game over", bins=10)
    return ("Coin loss at death", picture, ("; ".join(parts) or no_run_ended(grouped)) + ".")


def sections(games):
    grouped = by_skill(games)
    return [coins_section(grouped), runs_section(grouped), rate_section(grouped, "kills", "Kills per minute", "kills"),
            waves_section(grouped), rate_section(grouped, "money", "Money per minute", "coins picked up"),
            loss_section(grouped), ads_section(grouped), total_section(grouped), afford_section(grouped)]
