"""The one-object-a-line layout the level files are written in, shared by the level scripts.

Each object stands on a line of its own; an object with components has its header on one
line and each component on a line below it, so that a diff of a level names the component
that changed.
"""
import json


def dump(objs):
    lines = []
    for o in objs:
        comps = o.get("components")
        head = {k: v for k, v in o.items() if k != "components"}
        if not comps:
            lines.append("  " + json.dumps(o))
            continue
        h = json.dumps(head)[:-1]
        body = ",\n".join("     " + json.dumps(c) for c in comps)
        lines.append(f"  {h}, \"components\": [\n{body}]}}")
    return "{\"objects\": [\n" + ",\n".join(lines) + "\n]}\n"
