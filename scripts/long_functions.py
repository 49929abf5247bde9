#!/usr/bin/env python3
"""Finds the functions in src/ longer than the limit and fails when there is one.

A function's length is the count of lines from the first line of its head to its closing
brace, lambdas within it included. Tables of data written as one function are let through by
name (TABLES). The functions still to be split (TO_SPLIT) may not grow past the length they
have; one that has come under the limit is named so that it can leave the list.

    scripts/long_functions.py [--limit N]    lists the long functions, fails when any
"""
import os
import re
import sys

from cppsource import strip_code

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
LIMIT = 120
# Data, not steps: the schema's tables and the data module's datasets.
TABLES = {("db/SchemaTables.cpp", "tables"), ("app/kavoDM.cpp", "TkavoDMForm::TkavoDMForm")}
# Still to be split, with their present length (none now; a function may be listed here only
# for the time it takes to split it).
TO_SPLIT = {}
SCOPE_RE = re.compile(r"\b(namespace|class|struct|union|enum)\b[^()]*$|\bextern\s+$")
HEAD_RE = re.compile(r"([~\w:]+(?:<[^()]*>)?|operator\s*[^\s(]+)\s*\([^;]*\)[^()]*$", re.S)
INIT_RE = re.compile(r"\)[\s\w]*:(?!:)")
NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"}


def functions(path):
    """(name, first line, line count) of every function defined in the file."""
    code = strip_code(open(path, encoding="utf-8").read())
    found, scopes, start = [], [], 0  # scopes: the transparent braces open around us
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if c in ";}":
            if c == "}" and scopes:
                scopes.pop()
            start = i + 1
        elif c == "{":
            head = code[start:i]
            if SCOPE_RE.search(head.strip()) or head.strip().endswith('extern ""'):
                scopes.append(i)
                start = i + 1
            else:
                end = matching(code, i)
                init = INIT_RE.search(head)  # a constructor's member initialisers
                m = HEAD_RE.search(head[:init.start() + 1] if init else head)
                name = m.group(1) if m else None
                if name and name.split("::")[-1] not in NOT_FUNCTIONS and "=" not in head.split("(")[0]:
                    first = code.count("\n", 0, start + len(head) - len(head.lstrip())) + 1
                    last = code.count("\n", 0, end) + 1
                    found.append((name, first, last - first + 1))
                i = end
                start = i + 1
        i += 1
    return found


def matching(code, i):
    depth = 0
    for j in range(i, len(code)):
        if code[j] == "{":
            depth += 1
        elif code[j] == "}":
            depth -= 1
            if depth == 0:
                return j
    return len(code) - 1


def main():
    limit = LIMIT
    if "--limit" in sys.argv:
        limit = int(sys.argv[sys.argv.index("--limit") + 1])
    long, split = [], []
    for base, _, names in os.walk(SRC):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(base, name)
            rel = os.path.relpath(path, SRC)
            for function, line, count in functions(path):
                pending = TO_SPLIT.get((rel, function))
                if pending is not None and count <= limit:
                    split.append((rel, line, function))
                elif count > max(limit, pending or 0) and (rel, function) not in TABLES:
                    long.append((count, rel, line, function))
    for count, rel, line, function in sorted(long, reverse=True):
        print(f"src/{rel}:{line}: {function} is {count} lines (limit {limit})")
    for rel, line, function in split:
        print(f"src/{rel}:{line}: {function} is short now: take it off TO_SPLIT")
    return 1 if long else 0


if __name__ == "__main__":
    sys.exit(main())
