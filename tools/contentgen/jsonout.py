"""Deterministic, readable JSON: numbers rounded, short arrays and objects kept on one line."""

import json

WIDTH = 100


def clean(value):
    """Rounds floats to 4 decimals (integral ones become ints, -0 becomes 0), recursively."""
    if isinstance(value, bool) or value is None or isinstance(value, str):
        return value
    if isinstance(value, (int, float)):
        r = round(float(value), 4)
        if r == int(r):
            return int(r)
        return r
    if isinstance(value, (list, tuple)):
        return [clean(v) for v in value]
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items()}
    raise TypeError("cannot write %r" % (value,))


def _one_line(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def _write(value, indent, out, lead=0):
    """`lead`: characters already on the line after the indent (a key)."""
    flat = _one_line(value)
    if not isinstance(value, (list, dict)) or indent + lead + len(flat) < WIDTH:
        out.append(flat)
        return
    pad = " " * (indent + 2)
    if isinstance(value, list):
        out.append("[\n")
        for i, item in enumerate(value):
            out.append(pad)
            _write(item, indent + 2, out)
            out.append(",\n" if i + 1 < len(value) else "\n")
        out.append(" " * indent + "]")
    else:
        out.append("{\n")
        items = list(value.items())
        for i, (key, item) in enumerate(items):
            prefix = json.dumps(key) + ": "
            out.append(pad + prefix)
            _write(item, indent + 2, out, len(prefix))
            out.append(",\n" if i + 1 < len(items) else "\n")
        out.append(" " * indent + "}")


def dumps(value):
    out = []
    _write(clean(value), 0, out)
    return "".join(out) + "\n"
