"""What a player's coin total means in the shop: the time it takes to afford each price."""

# The shop's prices: one skin at 500, one at 2000, eighteen at 6000; all twenty paid skins together.
TIERS = [("500", 500), ("2000", 2000), ("6000", 6000), ("all twenty", 500 + 2000 + 18 * 6000)]


def first_reached(series, amount):
    """The first minute at which the total is at least `amount`, or None."""
    for minute, total in series:
        if total >= amount:
            return minute
    return None


def late_rate(series, minutes):
    """Net coins a minute over the second half of a game: the early minutes, below the total from which
    an obstacle costs coins, earn faster than the rest of a player's life."""
    if minutes <= 0:
        return 0.0
    half = minutes / 2.0
    at_half = total_at(series, half)
    return (series[-1][1] - at_half) / (minutes - half)


def total_at(series, minute):
    total = 0
    for at, value in series:
        if at > minute:
            break
        total = value
    return total


def time_to_afford(series, minutes):
    """For each tier: (minutes, measured) — measured when the game reached it, else extrapolated from the
    late rate (None when the total does not grow). A player who spends on the way keeps earning at the
    same rate while the total stays above the penalty threshold, so the sum of all prices stands for
    all twenty skins."""
    rate = late_rate(series, minutes)
    final = series[-1][1]
    result = {}
    for name, amount in TIERS:
        reached = first_reached(series, amount)
        if reached is not None:
            result[name] = (reached, True)
        elif rate > 0:
            result[name] = (minutes + (amount - final) / rate, False)
        else:
            result[name] = (None, False)
    return result
