"""Small statistics the report quotes."""


def quantile(values, share):
    ordered = sorted(values)
    if not ordered:
        return None
    at = share * (len(ordered) - 1)
    low = int(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


def median(values):
    return quantile(values, 0.5)


def hours_text(minutes):
    """A duration for a reader: minutes below two hours, else hours; "never" for None."""
    if minutes is None:
        return "never"
    if minutes < 120:
        return f"{minutes:.0f} min"
    return f"{minutes / 60.0:.1f} h"
