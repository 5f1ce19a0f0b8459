"""The report's plot kinds, drawn with matplotlib and returned as PNG bytes."""

import io

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the back end is chosen first)

from balancing.stats import median  # noqa: E402

COLOURS = {"careless": "#E07B39", "skilled": "#2E6DB4"}
WIDTH, HEIGHT = 9.0, 3.6


def colour(skill):
    return COLOURS.get(skill, "#777777")


def png(figure):
    buffer = io.BytesIO()
    figure.tight_layout()
    figure.savefig(buffer, format="png", dpi=100)
    plt.close(figure)
    return buffer.getvalue()


def histograms(values_by_skill, xlabel, bins=30):
    """Overlaid distributions, one per skill."""
    figure, axes = plt.subplots(figsize=(WIDTH, HEIGHT))
    everything = [value for values in values_by_skill.values() for value in values]
    if everything:
        low, high = min(everything), max(everything)
        edges = bins if high > low else 1
        for skill, values in values_by_skill.items():
            if values:
                # Shares, not counts: a careless player has many more (shorter) runs than a skilled one.
                weights = [1.0 / len(values)] * len(values)
                axes.hist(values, bins=edges, range=(low, high if high > low else low + 1), alpha=0.55,
                          weights=weights, color=colour(skill), label=f"{skill} ({len(values)} runs)")
    axes.set_xlabel(xlabel)
    axes.set_ylabel("share of runs")
    axes.legend()
    return png(figure)


def lengths_and_endings(lengths_by_skill, endings_by_skill, kinds):
    """Run lengths (left) and the share of runs each ending ended (right), one row per skill."""
    figure, (left, right) = plt.subplots(1, 2, figsize=(WIDTH, HEIGHT), gridspec_kw={"width_ratios": [3, 2]})
    everything = [value for values in lengths_by_skill.values() for value in values]
    high = max(everything) if everything else 1.0
    for skill, values in lengths_by_skill.items():
        if values:
            left.hist(values, bins=30, range=(0, high), alpha=0.55, weights=[1.0 / len(values)] * len(values),
                      color=colour(skill), label=skill)
    left.set_xlabel("run length (s)")
    left.set_ylabel("share of runs")
    left.legend()
    palette = ["#C0392B", "#8E44AD", "#27AE60", "#7F8C8D", "#BDC3C7", "#F1C40F"]
    skills = list(endings_by_skill)
    for row, skill in enumerate(skills):
        counts = endings_by_skill[skill]
        total = sum(counts.values()) or 1
        start = 0.0
        for index, kind in enumerate(kinds):
            share = counts.get(kind, 0) / total
            right.barh(row, share, left=start, color=palette[index % len(palette)],
                       label=kind if row == 0 else None)
            start += share
    right.set_yticks(range(len(skills)), skills)
    right.set_xlim(0, 1)
    right.set_xlabel("share of runs")
    right.legend(fontsize=7, loc="upper center", bbox_to_anchor=(0.5, -0.25), ncol=3)
    return png(figure)


def steps_over_time(points_by_skill, xlabel, ylabel):
    """Points of every run, with each skill's median in bins of the x axis."""
    figure, axes = plt.subplots(figsize=(WIDTH, HEIGHT))
    for skill, points in points_by_skill.items():
        if not points:
            continue
        xs = [x for x, _ in points]
        ys = [y for _, y in points]
        axes.scatter(xs, ys, s=6, alpha=0.25, color=colour(skill))
        middle_x, middle_y = binned_median(points)
        axes.plot(middle_x, middle_y, color=colour(skill), linewidth=2, label=f"{skill} (median)")
    axes.set_xlabel(xlabel)
    axes.set_ylabel(ylabel)
    axes.legend()
    return png(figure)


def binned_median(points, bins=25):
    high = max(x for x, _ in points)
    width = high / bins if high > 0 else 1.0
    grouped = {}
    for x, y in points:
        grouped.setdefault(min(int(x / width), bins - 1), []).append(y)
    keys = sorted(grouped)
    return [(key + 0.5) * width for key in keys], [median(grouped[key]) for key in keys]


def grouped_bars(values, groups, series, ylabel):
    """values[series][group] as bars, groups side by side."""
    figure, axes = plt.subplots(figsize=(WIDTH, HEIGHT))
    width = 0.8 / max(1, len(series))
    for index, name in enumerate(series):
        xs = [group + (index - (len(series) - 1) / 2) * width for group in range(len(groups))]
        heights = [values[name].get(group, 0.0) for group in groups]
        bars = axes.bar(xs, heights, width=width, color=colour(name), label=name)
        if len(groups) <= 8:  # beyond that the numbers cover each other
            axes.bar_label(bars, labels=[f"{h:.1f}" if h else "" for h in heights], fontsize=8)
    axes.set_xticks(range(len(groups)), groups)
    axes.set_ylabel(ylabel)
    axes.legend()
    return png(figure)


def times_to_afford(afford_by_skill, tiers):
    """Hours to afford each tier: one dot a game (hollow: extrapolated), a bar at each skill's median."""
    figure, axes = plt.subplots(figsize=(WIDTH, HEIGHT))
    skills = list(afford_by_skill)
    step = 0.8 / max(1, len(skills))
    for index, skill in enumerate(skills):
        for row, tier in enumerate(tiers):
            y = row + (index - (len(skills) - 1) / 2) * step
            entries = [entry for entry in afford_by_skill[skill].get(tier, []) if entry[0] is not None]
            for minutes, measured in entries:
                axes.scatter(minutes / 60.0, y, s=18, color=colour(skill) if measured else "none",
                             edgecolors=colour(skill))
            if entries:
                axes.plot([median([m for m, _ in entries]) / 60.0] * 2, [y - step / 2, y + step / 2],
                          color=colour(skill), linewidth=3, label=skill if row == 0 else None)
    axes.set_xscale("log")
    axes.set_yticks(range(len(tiers)), [f"{tier} coins" if tier[0].isdigit() else f"{tier} skins"
                                        for tier in tiers])
    axes.set_xlabel("hours of play (log scale; hollow: extrapolated from the game's late earning rate)")
    axes.grid(axis="x", which="both", alpha=0.3)
    axes.legend()
    return png(figure)


def lines_over_time(series_by_skill, xlabel, ylabel):
    """One thin line a game."""
    figure, axes = plt.subplots(figsize=(WIDTH, HEIGHT))
    for skill, all_series in series_by_skill.items():
        for index, series in enumerate(all_series):
            axes.step([x for x, _ in series], [y for _, y in series], where="post", linewidth=0.8,
                      alpha=0.6, color=colour(skill), label=skill if index == 0 else None)
    axes.set_xlabel(xlabel)
    axes.set_ylabel(ylabel)
    axes.legend()
    return png(figure)



def stacked_bars(values_by_row, parts, xlabel):
    """values_by_row[row][part] as one horizontal bar a row, parts side by side; negative parts go left."""
    figure, axes = plt.subplots(figsize=(WIDTH, HEIGHT))
    palette = ["#27AE60", "#F1C40F", "#8E44AD", "#2E86C1", "#C0392B", "#7F8C8D"]
    rows = list(values_by_row)
    for row, name in enumerate(rows):
        right, left = 0.0, 0.0
        for index, part in enumerate(parts):
            value = values_by_row[name].get(part, 0.0)
            start = right if value >= 0 else left + value
            axes.barh(row, abs(value), left=start, color=palette[index % len(palette)],
                      label=part if row == 0 else None)
            if value >= 0:
                right += value
            else:
                left += value
    lowest = min([0.0] + [sum(v for v in row.values() if v < 0) for row in values_by_row.values()])
    highest = max([0.0] + [sum(v for v in row.values() if v > 0) for row in values_by_row.values()])
    axes.set_xlim(lowest * 1.08, highest * 1.08 or 1.0)
    axes.axvline(0, color="#333333", linewidth=0.8)
    axes.set_yticks(range(len(rows)), rows)
    axes.set_xlabel(xlabel)
    axes.legend(fontsize=8, loc="upper center", bbox_to_anchor=(0.5, -0.22), ncol=len(parts))
    return png(figure)
