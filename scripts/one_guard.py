#!/usr/bin/env python3
"""Puts a window's error guard at the connect: one form, shieldedSlot(prompter, handler).

Rewrites, in every file under src/ (src/app/Action.h, where the guard is written, aside):

  1. A slot lambda whose last statement guards the rest of its work,
         connect(b, &QPushButton::clicked, this, [this] { shielded(p, [&] { Save(); }); });
     becomes the guarded slot itself:
         connect(b, &QPushButton::clicked, this, shieldedSlot(p, [this] { Save(); }));
  2. A handler whose body ends in a guard, void Form::Save() { shielded(p, [&] { ... }); },
     loses it and takes it where it is connected in its own file (a member pointer handed to
     connect, or a slot lambda that only calls it); a handler called from anywhere else (its
     header's other users, the tests) keeps its guard for a hand edit.

Idempotent: a second run changes nothing. Run from anywhere:

    scripts/one_guard.py           rewrites the tree and lists what it left for a hand edit
    scripts/one_guard.py --check   rewrites nothing; fails when a guard other than shieldedSlot
                                   is used outside the files of STILL_INSIDE, or when one of
                                   those files has more (or fewer) guards than listed, or when
                                   failedAsResult is used outside the logic libraries

A window's opening step (prepare(), an Open... entry) carries no guard of its own: a failed read
ends it there and the guard of the entry that opened it (Desk::frontDesk, the gateway's button)
shows the message once. A save step that disables its button holds it with DisabledWhile
(src/app/kit/Busy.h), so the button comes back however the step ends. Logic whose callers and
tests read a failure in its result takes the named form failedAsResult, in the files of
lanxi_add_logic libraries only.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
TESTS = os.path.join(ROOT, "tests")
HOME = os.path.join("app", "Action.h")  # where the guard is written
GUARD_RE = re.compile(r"(?<![\w.])(?<!->)(shielded|guarded)\s*\(")
LOGIC_FORM_RE = re.compile(r"(?<![\w.])(?<!->)(failedAsResult)\s*\(")
# Guards still inside a step, each for its reason. They may not grow in number and leave the
# list as they move to the connect.
STILL_INSIDE = {
    # The recharge offered after a committed settlement: a failure there is told and the
    # settlement stays done (unguarded, it would reach the settlement's own guard as a refusal).
    "members/MembersDesk.cpp": 1,
    # The list's drop-down hook answers whether to open the list: false after a failed read.
    "reservations/yddj.cpp": 1,
}


def mask(text):
    """The text with comments and literals blanked to spaces, every offset kept."""
    out, i, n = list(text), 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            blank(i + 1, j - 1)
            i = j
        elif text[i] in "\"'":
            q, j = text[i], i + 1
            while j < n and text[j] != q and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, j)
            i = j + 1
        elif text[i] == "#" and (i == 0 or text[i - 1] == "\n"):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        else:
            i += 1
    return "".join(out)


PAIRS = {"(": ")", "[": "]", "{": "}"}


def close_of(code, i):
    """The offset of the bracket closing the one at i."""
    stack = []
    for j in range(i, len(code)):
        c = code[j]
        if c in PAIRS:
            stack.append(PAIRS[c])
        elif c in ")]}":
            if not stack or stack.pop() != c:
                return -1
            if not stack:
                return j
    return -1


def open_of(code, i):
    """The offset of the bracket opening the block that holds i (-1 at file level)."""
    depth = 0
    for j in range(i - 1, -1, -1):
        c = code[j]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return j
            depth -= 1
    return -1


def split_args(code, a, b):
    """The top-level comma-separated spans of code[a:b]."""
    spans, start, depth = [], a, 0
    for j in range(a, b):
        c = code[j]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            spans.append((start, j))
            start = j + 1
    spans.append((start, b))
    return spans


def strip_span(code, a, b):
    while a < b and code[a].isspace():
        a += 1
    while b > a and code[b - 1].isspace():
        b -= 1
    return a, b


LAMBDA_HEAD_RE = re.compile(r"\s*(\[[^\[\]]*\])\s*(\([^()]*\))?\s*(mutable\s*)?(->\s*[\w:<>]+\s*)?\{", re.S)


def lambda_at(code, a, b):
    """(body open, body close) when code[a:b] is exactly one lambda, else None."""
    m = LAMBDA_HEAD_RE.match(code, a)
    if not m or m.end() > b:
        return None
    ob = m.end() - 1
    cb = close_of(code, ob)
    if cb < 0 or code[cb + 1:b].strip():
        return None
    return ob, cb


def guard_calls(code):
    """(start, args open, args close) of each shielded(...) call statement."""
    for m in re.finditer(r"(?<![\w.>:])shielded\s*\(", code):
        op = m.end() - 1
        cp = close_of(code, op)
        if cp >= 0:
            yield m.start(), op, cp


def dedent(body):
    return re.sub(r"\n    ", "\n", body)


def guarded_tail(text, code, s, op, cp):
    """For a guard that is the last statement of its block: (block open, block close,
    prompter text, new body text) with the guarded work moved into the block; else None."""
    rest = cp + 1
    while rest < len(code) and code[rest].isspace():
        rest += 1
    if rest >= len(code) or code[rest] != ";":
        return None
    ob = open_of(code, s)
    if ob < 0 or code[ob] != "{":
        return None
    cb = close_of(code, ob)
    if code[rest + 1:cb].strip():
        return None
    # Only a statement of the block itself (not of an if or a loop without braces).
    before = code[ob + 1:s].rstrip()
    if before and before[-1] not in ";{}":
        return None
    args = split_args(code, op + 1, cp)
    if len(args) != 2:
        return None
    pa, pb = strip_span(code, *args[0])
    la, lb = strip_span(code, *args[1])
    body = lambda_at(code, la, lb)
    if not body:
        return None
    inner = text[body[0] + 1:body[1]]
    work = dedent(inner).strip() if "\n" in inner else inner.strip()
    new_body = text[ob + 1:s] + work + text[rest + 1:cb]
    return ob, cb, text[pa:pb], new_body


def rewrite_slot_lambda(text, code):
    """Rule 1, once; the new text or None."""
    for s, op, cp in guard_calls(code):
        tail = guarded_tail(text, code, s, op, cp)
        if not tail:
            continue
        ob, cb, prompter, body = tail
        # The block is a lambda's body: find its head.
        head_end = ob
        j = ob - 1
        while j >= 0 and code[j].isspace():
            j -= 1
        if j >= 0 and code[j] == ")":
            j = _open_paren(code, j) - 1
        while j >= 0 and code[j].isspace():
            j -= 1
        if j < 0 or code[j] != "]":
            continue
        lb = _open_square(code, j)
        if lb < 0:
            continue
        prev = code[:lb].rstrip()
        if not prev or prev[-1] not in ",(=" and not prev.endswith("return"):
            continue
        if prev.endswith("shieldedSlot(") or re.search(r"shieldedSlot\s*\([^,()]*,\s*$", prev):
            continue
        head = text[lb:head_end].rstrip()
        new = "shieldedSlot(%s, %s {%s})" % (prompter, head, body)
        return text[:lb] + new + text[cb + 1:]
    return None


def _open_paren(code, j):
    depth = 0
    for k in range(j, -1, -1):
        if code[k] == ")":
            depth += 1
        elif code[k] == "(":
            depth -= 1
            if depth == 0:
                return k
    return -1


def _open_square(code, j):
    depth = 0
    for k in range(j, -1, -1):
        if code[k] == "]":
            depth += 1
        elif code[k] == "[":
            depth -= 1
            if depth == 0:
                return k
    return -1


FUNC_HEAD_RE = re.compile(r"(?:^|[;}\n])\s*void\s+(\w+)::(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?$")


def handler_refs_elsewhere(path, cls, name):
    """Whether another file (a caller, a test) names the handler of that class."""
    header = os.path.splitext(os.path.basename(path))[0] + ".h"
    word = re.compile(r"\b%s\b" % re.escape(name))
    for top in (SRC, TESTS):
        for d, _, files in os.walk(top):
            for f in files:
                p = os.path.join(d, f)
                if os.path.samefile(p, path) or not f.endswith((".cpp", ".h")):
                    continue
                if f == header and os.path.dirname(p) == os.path.dirname(path):
                    continue
                t = open(p, encoding="utf-8").read()
                if word.search(t) and (cls in t or header in t):
                    return True
    return False


SLOT_ONLY_CALL_RE = r"\[[^\[\]]*\]\s*(?:\([^()]*\))?\s*\{\s*(?:return\s+)?%s\s*\([^;{}]*\)\s*;\s*\}"


def rewrite_handler(path, text, code, left):
    """Rule 2, once; the new text or None."""
    for s, op, cp in guard_calls(code):
        tail = guarded_tail(text, code, s, op, cp)
        if not tail:
            continue
        ob, cb, prompter, body = tail
        m = FUNC_HEAD_RE.search(code[:ob].rstrip())
        if not m:
            continue
        cls, name = m.group(1), m.group(2)
        # Every other mention in this file must be a connect site we can guard.
        sites = []
        ok = True
        word = re.compile(r"\b%s\b" % re.escape(name))
        for w in word.finditer(code):
            if w.start() == m.start(2):
                continue  # the definition's own head
            pre = code[:w.start()]
            if re.search(r"shieldedSlot\s*\([^()]*,\s*this\s*,\s*&\s*%s::\s*$" % re.escape(cls), pre):
                continue  # already guarded at its connect
            ptr = re.search(r"&\s*%s::\s*$" % re.escape(cls), pre)
            if ptr:
                call = open_of(code, w.start())
                if call > 0 and re.search(r"\bconnect\s*$", code[:call]):
                    sites.append(("ptr", ptr.start(), w.end()))
                    continue
                ok = False
                break
            lam = None
            for lm in re.finditer(SLOT_ONLY_CALL_RE % re.escape(name), code):
                if lm.start() <= w.start() < lm.end():
                    lam = lm
            if lam:
                prev = code[:lam.start()].rstrip()
                if re.search(r"shieldedSlot\s*\([^,()]*,\s*$", prev):
                    continue
                call = open_of(code, lam.start())
                if call > 0 and code[call] == "(" and re.search(r"\b(connect|onEnter)\s*$", code[:call]):
                    sites.append(("lambda", lam.start(), lam.end()))
                    continue
            ok = False
            break
        if not ok or not sites or handler_refs_elsewhere(path, cls, name):
            left.append("%s: %s::%s" % (os.path.relpath(path, ROOT), cls, name))
            continue
        new = text[:ob + 1] + body + text[cb:]
        for kind, a, b in sorted(sites, reverse=True):
            if kind == "ptr":
                new = new[:a] + "shieldedSlot(%s, this, %s)" % (prompter, text[a:b]) + new[b:]
            else:
                new = new[:a] + "shieldedSlot(%s, %s)" % (prompter, text[a:b]) + new[b:]
        return new
    return None


def sources():
    for d, _, files in sorted(os.walk(SRC)):
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                p = os.path.join(d, f)
                if os.path.relpath(p, SRC) != HOME:
                    yield p


def rewrite():
    left = []
    for path in sources():
        text = open(path, encoding="utf-8").read()
        original = text
        while True:
            code = mask(text)
            new = rewrite_slot_lambda(text, code)
            if new is None:
                new = rewrite_handler(path, text, code, [])
            if new is None:
                break
            text = new
        if text != original:
            open(path, "w", encoding="utf-8").write(text)
    for path in sources():
        text = open(path, encoding="utf-8").read()
        code = mask(text)
        for m in GUARD_RE.finditer(code):
            line = code.count("\n", 0, m.start()) + 1
            left.append("%s:%d: %s" % (os.path.relpath(path, ROOT), line, m.group(1)))
    for l in left:
        print("left for a hand edit:", l)


def logic_files():
    """The source files of the lanxi_add_logic libraries, relative to src/."""
    files = set()
    for d, _, names in os.walk(SRC):
        if "CMakeLists.txt" not in names:
            continue
        text = re.sub(r"#[^\n]*", "", open(os.path.join(d, "CMakeLists.txt"), encoding="utf-8").read())
        for m in re.finditer(r"\blanxi_add_logic\s*\(([^)]*)\)", text):
            for name in m.group(1).split()[1:]:
                files.add(os.path.relpath(os.path.join(d, name), SRC))
    return files


def check():
    counts, failed = {}, False
    logic = logic_files()
    for path in sources():
        code = mask(open(path, encoding="utf-8").read())
        rel = os.path.relpath(path, SRC)
        if rel not in logic:
            for m in LOGIC_FORM_RE.finditer(code):
                line = code.count("\n", 0, m.start()) + 1
                print("src/%s:%d: failedAsResult(...) is for logic whose callers read its result; "
                      "guard a window's handler at its connect with shieldedSlot(prompter, ...)"
                      % (rel, line))
                failed = True
        for m in GUARD_RE.finditer(code):
            counts[rel] = counts.get(rel, 0) + 1
            if rel not in STILL_INSIDE:
                line = code.count("\n", 0, m.start()) + 1
                print("src/%s:%d: %s(...): guard a window's handler at its connect with "
                      "shieldedSlot(prompter, ...)" % (rel, line, m.group(1)))
                failed = True
    for rel, allowed in sorted(STILL_INSIDE.items()):
        if counts.get(rel, 0) > allowed:
            print("src/%s: %d guards inside a step, %d allowed" % (rel, counts[rel], allowed))
            failed = True
        elif counts.get(rel, 0) < allowed:
            print("src/%s: %d guards inside a step now, lower its entry from %d" %
                  (rel, counts.get(rel, 0), allowed))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if "--check" in sys.argv[1:]:
        sys.exit(check())
    rewrite()
