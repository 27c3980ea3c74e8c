"""Content generators for the grey-box levels and the neighbour (see tools/make_levels.py)."""
