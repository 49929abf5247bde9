#!/usr/bin/env python3
"""Counts the includes between the folders of src/ and fails when they form a cycle.

A file in src/<a>/ that includes "<b>/..." is one include from folder a to folder b. The
folders must stand in layers: no folder may reach itself again through such includes.

    scripts/folder_cycles.py            prints the counts and the cycles, fails on a cycle
    scripts/folder_cycles.py --quiet    prints the cycles only
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def includes():
    """{(from, to): [file, ...]} for every include from one folder of src/ into another."""
    folders = {d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d))}
    edges = {}
    for folder in sorted(folders):
        for base, _, names in os.walk(os.path.join(SRC, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for target in INCLUDE_RE.findall(text):
                    if target in folders and target != folder:
                        edges.setdefault((folder, target), []).append(os.path.relpath(path, SRC))
    return edges


def cycles(edges):
    """The groups of folders that reach each other (strongly connected, more than one)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def main():
    quiet = "--quiet" in sys.argv[1:]
    edges = includes()
    if not quiet:
        for (a, b), files in sorted(edges.items()):
            print(f"{a} -> {b}: {len(files)}")
    groups = cycles(edges)
    for group in groups:
        print("cycle among " + ", ".join(group) + ":", file=sys.stderr)
        for (a, b), files in sorted(edges.items()):
            if a in group and b in group:
                print(f"  {a} -> {b}: " + ", ".join(sorted(set(files))), file=sys.stderr)
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
