#!/usr/bin/env python3
"""Writes the map of the program's windows (docs/units.md) from the sources.

Every window is a class T<unit>Form in src/ (the data module TkavoDMForm is no window). For
each one the map gives its unit, its caption, the line of purpose from the comment above the
class, the entry points of its logic (the public functions of <unit>Logic.h beside it, or of
the file's own logic header) and the test files that include the window or its logic.

    scripts/units.py            prints the map
    scripts/units.py --write    rewrites docs/units.md
    scripts/units.py --check    fails when docs/units.md is not what the sources give
"""
import os
import re
import sys

from cppsource import strip_code

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
TESTS = os.path.join(ROOT, "tests")
MAP = os.path.join(ROOT, "docs", "units.md")
NOT_WINDOWS = {"TkavoDMForm"}
# A window class: T<unit>Form, or a T… class built on a window base.
CLASS_RE = re.compile(r"^class\s+(T\w+Form)\b[^;]*$"
                      r"|^class\s+(T\w+)\b[^;]*public\s+(?:QDialog|QWidget|QMainWindow)\b")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


ACCESS_RE = re.compile(r"\b(public|private|protected|signals|Q_SIGNALS)\s*(?:slots\s*)?:(?!:)")
SKIP_START = re.compile(r"^\s*(using|typedef|friend|return|static_assert|Q_\w+|enum)\b")


def function_name(statement, class_name):
    """The name a declaration declares when it is a function, else None."""
    s = re.sub(r"^\s*template\s*<[^;{]*?>\s*", "", statement).strip()
    if not s or SKIP_START.match(s) or "(" not in s:
        return None
    paren = s.index("(")
    if "=" in s[:paren]:
        return None
    m = re.search(r"(~?\w+)\s*$", s[:paren])
    if not m or "operator" in s[:paren]:
        return None
    name = m.group(1)
    if name.startswith("~") or name == class_name:
        return None
    before = s[:m.start()].rstrip()
    if not before or before.endswith("<"):  # a call, or a function type as a template argument
        return None
    return name


def entry_points(header):
    """The public functions of each class and the free functions of a logic header, as
    (scope, [names]) in the order they stand; namespaces of texts (…Text) are left out."""
    text = strip_code(read(header))
    scopes = [("namespace", "", "public")]
    found, order = {}, []
    statement = ""

    def note(scope, name):
        if scope not in found:
            found[scope] = []
            order.append(scope)
        if name not in found[scope]:
            found[scope].append(name)

    def visible():
        return all(not (k == "namespace" and n.endswith("Text")) for k, n, _ in scopes) and \
            scopes[-1][0] in ("namespace", "class") and scopes[-1][2] == "public"

    def declared(stmt):
        kind, name, _ = scopes[-1]
        if not visible():
            return
        fn = function_name(stmt, name if kind == "class" else None)
        if fn:
            note(name if kind == "class" else "", fn)

    for c in text:
        if c == "{":
            head = statement
            m = re.search(r"\bnamespace\s*([\w:]*)\s*$", head)
            k = re.search(r"\b(class|struct)\s+(\w+)[^(]*$", head)
            if m:
                scopes.append(("namespace", m.group(1), "public"))
            elif k and not re.search(r"\benum\b", head):
                scopes.append(("class", k.group(2), "private" if k.group(1) == "class" else "public"))
            else:
                declared(head)
                scopes.append(("other", "", ""))
            statement = ""
        elif c == "}":
            if len(scopes) > 1:
                scopes.pop()
            statement = ""
        elif c == ";":
            declared(statement)
            statement = ""
        else:
            statement += c
            if scopes[-1][0] == "class" and c == ":":
                m = ACCESS_RE.search(statement)
                if m:
                    kind, name, _ = scopes[-1]
                    scopes[-1] = (kind, name, "public" if m.group(1) == "public" else "private")
                    statement = statement[m.end():]
    return [(scope, found[scope]) for scope in order]


def leading_comment(lines, index):
    """The // comment lines above line `index` (forward declarations between them and the
    class are passed over), joined."""
    got = []
    i = index - 1
    while i >= 0 and (not lines[i].strip() or re.match(r"^class\s+\w+;$", lines[i].strip())):
        i -= 1
    while i >= 0 and lines[i].strip().startswith("//"):
        got.insert(0, lines[i].strip()[2:].strip())
        i -= 1
    return " ".join(got)


def caption_in_source(cpp, cls):
    """The literal caption the class's constructor sets, if it sets one."""
    if not os.path.exists(cpp):
        return ""
    text = read(cpp)
    start = text.find(f"{cls}::{cls}(")
    if start < 0:
        return ""
    nxt = re.search(r"\n\w[\w:<> ]*::~?\w+\(", text[start + 1:])
    body = text[start: start + 1 + nxt.start()] if nxt else text[start:]
    m = re.search(r'setWindowTitle\(QStringLiteral\("([^"]+)"\)\)', body)
    return m.group(1) if m else ""


def purpose_and_caption(comment):
    """Splits a class comment: `"手牌状态": frees …` or `消费转单: moves …` gives caption and
    purpose; otherwise the first quoted caption and the first sentence."""
    m = re.match(r'^"?([^":(]*[\u4e00-\u9fff][^":]*?)"?\s*(?:\(([^)]*)\))?\s*:\s*(.*)$', comment)
    if m:
        purpose = m.group(3)
        if m.group(2):
            purpose = f"({m.group(2)}) {purpose}"
        return m.group(1).strip(), first_sentence(purpose)
    q = re.search(r'"([^"]*[\u4e00-\u9fff][^"]*)"', comment)
    return (q.group(1) if q else ""), first_sentence(comment)


def first_sentence(text):
    m = re.match(r"^(.*?[.!?])(\s|$)", text)
    s = (m.group(1) if m else text).strip()
    return s[0].upper() + s[1:] if s else s


def includes_of(path, cache):
    if path not in cache:
        cache[path] = re.findall(r'^\s*#\s*include\s+"([^"]+)"', read(path), re.M)
    return cache[path]


def test_files():
    """Each test source with the src headers it reaches through the headers of tests/."""
    cache, result = {}, {}
    local = {}
    for d, _, files in os.walk(TESTS):
        for f in files:
            if f.endswith(".h"):
                local.setdefault(f, []).append(os.path.join(d, f))
    for d, _, files in os.walk(TESTS):
        for f in sorted(files):
            if not f.endswith(".cpp"):
                continue
            path = os.path.join(d, f)
            reached, todo, seen = set(), [path], set()
            while todo:
                p = todo.pop()
                if p in seen:
                    continue
                seen.add(p)
                for inc in includes_of(p, cache):
                    reached.add(inc)
                    here = os.path.join(os.path.dirname(p), inc)
                    if os.path.exists(here) and here.startswith(TESTS):
                        todo.append(here)
                    elif "/" not in inc and inc in local and p.startswith(TESTS):
                        todo.extend(local[inc])
            result[os.path.relpath(path, ROOT)] = reached
    return result


def windows():
    rows = []
    for d, _, files in sorted(os.walk(SRC)):
        for f in sorted(files):
            if not f.endswith(".h"):
                continue
            header = os.path.join(d, f)
            lines = read(header).splitlines()
            for i, line in enumerate(lines):
                m = CLASS_RE.match(line)
                cls = m and (m.group(1) or m.group(2))
                if not cls or cls in NOT_WINDOWS:
                    continue
                rows.append((header, cls, leading_comment(lines, i)))
    return rows


def unit_of(header, cls):
    folder, base = os.path.dirname(header), os.path.basename(header)[:-2]
    name = re.sub(r"Form$", "", cls[1:]).lower()
    for f in sorted(os.listdir(folder)):
        stem = f[:-2] if f.endswith(".h") else ""
        if stem.lower() in (name, name + "logic"):
            return stem[:-5] if stem.lower().endswith("logic") and stem.lower() != name else stem
    return base


def logic_header(header, unit):
    folder, base = os.path.dirname(header), os.path.basename(header)[:-2]
    for candidate in (unit, base):
        path = os.path.join(folder, candidate + "Logic.h")
        if os.path.exists(path):
            return path
    return None


def cell(text):
    return text.replace("|", "\\|")


def build():
    tests = test_files()
    out = [
        "# The windows and their units",
        "",
        "Generated by `scripts/units.py --write` from the sources (the comment above each window",
        "class, its caption, its logic header and the tests that include them); the test",
        "`units_map` fails when this file is not what the sources give. One row per window: the",
        "unit's short name (the name the venue's documents use), its class and caption, what it",
        "does, the entry points of its logic (class: public functions; free functions alone) and",
        "the test files that reach the window or its logic.",
        "",
        "| Unit | Window | Caption | What it does | Logic entry points | Tests |",
        "|---|---|---|---|---|---|",
    ]
    for header, cls, comment in windows():
        unit = unit_of(header, cls)
        rel = os.path.relpath(header, SRC)
        folder = os.path.dirname(rel)
        caption, purpose = purpose_and_caption(comment)
        literal = caption_in_source(header[:-2] + ".cpp", cls)
        if literal:
            caption = literal
        logic = logic_header(header, unit)
        points = []
        if logic:
            for scope, names in entry_points(logic):
                listed = ", ".join(f"`{n}`" for n in names)
                points.append(f"`{scope}`: {listed}" if scope else listed)
        wanted = {rel}
        if logic:
            wanted.add(os.path.relpath(logic, SRC))
        users = sorted(t for t, reached in tests.items() if reached & wanted)
        logic_cell = f"`{os.path.relpath(logic, SRC)}` " + "; ".join(points) if logic else "—"
        out.append("| " + " | ".join([
            f"**{unit}** (`{folder}`)",
            f"`{cls}`",
            cell(caption) or "—",
            cell(purpose) or "—",
            cell(logic_cell),
            "<br>".join(f"`{os.path.relpath(u, 'tests')}`" for u in users) or "—",
        ]) + " |")
    return "\n".join(out) + "\n"


def main(argv):
    text = build()
    if "--write" in argv:
        os.makedirs(os.path.dirname(MAP), exist_ok=True)
        with open(MAP, "w", encoding="utf-8") as f:
            f.write(text)
    elif "--check" in argv:
        have = read(MAP) if os.path.exists(MAP) else ""
        if have != text:
            sys.stderr.write("docs/units.md is not what the sources give; "
                             "run scripts/units.py --write and commit it.\n")
            import difflib
            sys.stderr.writelines(difflib.unified_diff(
                have.splitlines(True), text.splitlines(True), "docs/units.md", "generated"))
            return 1
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
