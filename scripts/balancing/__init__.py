"""The balancing report: bot games played headless, read back from their traces, drawn as one page."""
