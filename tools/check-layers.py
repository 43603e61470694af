#!/usr/bin/python3
"""Checks the include structure of src/.

1. The folders of src/ include one another without a cycle: the export
   shims on top, then the library core's folders, the platform at the
   bottom. A quoted include is resolved as the build resolves it (the
   including file's folder, src/, and the platform's include, core and
   fonts folders); an angle include of a platform header counts too.
2. The glyph walk and the device writer read the same on every system:
   no _WIN32 test in them (the platform's differences live in
   src/platform/fast_paths.h).
3. The platform library orders no start-up code: no init_priority and no
   constructor attribute (its state is made on first use).
4. A header for tests only (NAME_p.h) stays private, in the library core
   and the platform library alike: in src/ only the sources of its own
   folder include it, no header does.

Prints each cycle or test found and exits 1 when there is one; with
--graph, first prints which folders each folder includes.
"""
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
root = os.path.normpath(root)
search = [root] + [os.path.join(root, "platform", d) for d in ("include", "core", "fonts")]
include = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
sources = (".h", ".hpp", ".cpp", ".c", ".inc")


def folder(path):
    return os.path.relpath(os.path.dirname(path), root)


def resolve(path, kind, name):
    places = ([os.path.dirname(path)] if kind == '"' else []) + search
    for place in places:
        candidate = os.path.normpath(os.path.join(place, name))
        if os.path.isfile(candidate) and candidate.startswith(root + os.sep):
            return candidate
    return None


edges = {}  # folder -> {folder: an example "file -> header"}
private_uses = []  # (including file, private header)
for directory, _, files in os.walk(root):
    for name in sorted(files):
        if not name.endswith(sources):
            continue
        path = os.path.join(directory, name)
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = include.match(line)
                if not m:
                    continue
                target = resolve(path, m.group(1), m.group(2))
                if target and target.endswith("_p.h"):
                    private_uses.append((path, target))
                if not target or folder(target) == folder(path):
                    continue
                edges.setdefault(folder(path), {}).setdefault(
                    folder(target), "%s -> %s" % (os.path.relpath(path, root), os.path.relpath(target, root)))

if "--graph" in sys.argv[1:]:
    for node in sorted(edges):
        print("%s -> %s" % (node, ", ".join(sorted(edges[node]))))

problems = []

# Every cycle shows as a back edge of a depth-first search.
state = {}


def visit(node, trail):
    state[node] = "open"
    for nxt in sorted(edges.get(node, {})):
        if state.get(nxt) == "open":
            cycle = trail[trail.index(nxt):] + [node, nxt] if nxt in trail else [node, nxt]
            steps = [edges[a][b] for a, b in zip(cycle, cycle[1:])]
            problems.append("include cycle %s: %s" % (" -> ".join(cycle), "; ".join(steps)))
        elif nxt not in state:
            visit(nxt, trail + [node])
    state[node] = "done"


for node in sorted(edges):
    if node not in state:
        visit(node, [])

for name in ("layout/glyph_walk.cpp", "raster/device_writer.cpp"):
    with open(os.path.join(root, name), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if "_WIN32" in line:
                problems.append("%s:%d tests _WIN32: %s" % (name, number, line.strip()))

for directory, _, files in os.walk(os.path.join(root, "platform")):
    for name in sorted(files):
        path = os.path.join(directory, name)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if re.search(r"init_priority|__attribute__\s*\(\(\s*constructor", line):
                    problems.append("%s:%d orders start-up code: %s" % (os.path.relpath(path, root), number,
                                                                         line.strip()))

for path, header in private_uses:
    if path.endswith(".h") or folder(path) != folder(header):
        problems.append("%s includes %s, a header for tests only" % (os.path.relpath(path, root),
                                                                    os.path.relpath(header, root)))

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
