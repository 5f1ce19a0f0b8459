"""The report as one self-contained HTML page: pictures inline, the figures it quotes as JSON."""

import base64
import html
import json

from balancing import economy
from balancing.stats import hours_text

STYLE = """
body { font-family: DejaVu Sans, Helvetica, Arial, sans-serif; margin: 2em auto; max-width: 960px;
       color: #222; }
h1 { margin-bottom: 0.2em; } .meta { color: #666; font-size: 0.9em; }
table { border-collapse: collapse; margin: 1em 0; font-size: 0.9em; }
th, td { border: 1px solid #ccc; padding: 0.3em 0.6em; text-align: right; }
th:first-child, td:first-child { text-align: left; }
figure { margin: 1.5em 0; } figure img { width: 100%; }
figcaption { font-size: 0.95em; margin-top: 0.3em; }
"""


def summary_table(rows_by_mode):
    tiers = [name for name, _ in economy.TIERS]
    head = ("<tr><th>mode, player</th><th>games × minutes</th><th>coins/min</th><th>median run</th>"
            "<th>interstitials/h</th><th>rewarded/h</th>"
            + "".join(f"<th>to afford {html.escape(tier)}</th>" for tier in tiers) + "</tr>")
    body = []
    for mode, rows in rows_by_mode.items():
        for row in rows:
            cells = [f"{mode}, {row['skill']}", f"{row['games']} × {row['minutes_each']:.0f}",
                     f"{row['coins_per_minute']:.0f}", f"{row['median_run_seconds'] or 0:.0f} s",
                     f"{row['interstitials_per_hour']:.1f}", f"{row['rewarded_per_hour']:.1f}"]
            cells += [hours_text(row["afford_minutes"][tier]) for tier in tiers]
            body.append("<tr>" + "".join(f"<td>{html.escape(cell)}</td>" for cell in cells) + "</tr>")
    return "<table>" + head + "".join(body) + "</table>"


def render(title, meta, sections_by_mode, rows_by_mode, figures):
    parts = [f"<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>{html.escape(title)}</title>",
             f"<style>{STYLE}</style></head><body>", f"<h1>{html.escape(title)}</h1>",
             f"<p class=\"meta\">{html.escape(meta)}</p>", "<h2>Summary</h2>", summary_table(rows_by_mode),
             "<p class=\"meta\">Times to afford are medians over games, in play time from a fresh install; "
             "a median that no game reached is extrapolated from the game's late earning rate.</p>"]
    for mode, sections in sections_by_mode.items():
        parts.append(f"<h2>{html.escape(mode.capitalize())}</h2>")
        for heading, picture, reading in sections:
            data = base64.b64encode(picture).decode("ascii")
            parts.append(f"<figure><h3>{html.escape(heading)}</h3>"
                         f"<img alt=\"{html.escape(heading)}\" src=\"data:image/png;base64,{data}\">"
                         f"<figcaption>{html.escape(reading)}</figcaption></figure>")
    # The figures the page quotes, for tools and tests; "</" cannot end the script block early.
    blob = json.dumps(figures, sort_keys=True).replace("</", "<\\/")
    parts.append(f"<script type=\"application/json\" id=\"figures\">{blob}</script></body></html>")
    return "\n".join(parts)
