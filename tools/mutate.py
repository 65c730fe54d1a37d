#!/usr/bin/env python3
"""Mutation testing of one C++ source file against the test binaries that cover it.

  mutate.py FILE [--lines A-B] [--max N] [--seed S] [--tests F1,F2] [--timeout SECONDS]
            [--jobs N] [--build-dir DIR] [--list]

Each mutant changes one line (a swap of if/else branches changes the two branch lines):
  bound    a literal bound of <, <=, >, >= moved by one        x < 5  ->  x < 6, x < 4
  compare  <  <=, >  >=, ==  != swapped                         x < n  ->  x <= n
  negate   the condition of an if or while negated              if (c) ->  if (!(c))
  const    an integer literal moved by one                      0x10   ->  0x11, 0x0F
  delete   a whole-line assignment or call statement removed    x = f(); ->  {}
  swap     the branches of a one-statement if/else exchanged (in place of negating its
           condition, which is the same program)
Comments, string literals, preprocessor lines, assertions, logging calls (and the lines
they continue on), declarations without an initialiser and function headers are left
alone.

The mutants are drawn with random.Random(SEED) from all candidates of the file (of the
LINES range), so a seed always draws the same ones. Each is written into the file in
place, the test binaries covering the file are rebuilt with ninja and their CTest entries
run under scripts/with-xvfb; the original bytes go back after every mutant, also when the
run is interrupted. A copy of the original stays in build/mutate/ while a run is on; a run
that finds one left by a killed run puts the original back and stops.
"""

import argparse
import fcntl
import hashlib
import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from fnmatch import fnmatch

# ---------------------------------------------------------------------------------------
# The mutant generator: a line-based reading of C++ that knows comments, literals,
# brace scopes and statement starts well enough to avoid mutants that cannot build or
# that change nothing.

# Calls whose only effect is a line on a log; a line calling one is no place for mutants.
LOG_CALL = re.compile(
    r'(?<![\w.>])(?:std::)?(?:PendingCall|f?printf|f?puts|perror|SDL_Log\w*'
    r'|q(?:Debug|Info|Warning|Critical)|\w*Log(?:Once|Warn|Info|Error|Debug)|Log[A-Z]\w*'
    r'|(?:Say|Warn|Note|Tell)Once|Report[A-Z]\w*)\s*\('
    r'|\bstd::(?:cerr|cout|clog)\b')
ASSERT_CALL = re.compile(r'(?<![\w.>])(?:static_assert|assert)\s*\(')

# Statement starts that are never a declaration, a call statement or an assignment.
KEYWORDS = {'return', 'delete', 'throw', 'goto', 'case', 'default', 'else', 'do', 'new', 'if',
            'for', 'while', 'switch', 'break', 'continue', 'co_return', 'co_yield', 'co_await',
            'sizeof', 'try', 'catch', 'static_cast', 'reinterpret_cast', 'const_cast',
            'dynamic_cast'}
# Lines that only declare: nothing in them runs.
DECLARATION_LINE = re.compile(
    r'(?:template\b|using\b|typedef\b|friend\b|namespace\b|(?:public|private|protected)\s*:'
    r'|(?:class|struct|union|enum)\b|extern\s+"\s*"\s*\{?$)')

INT_LITERAL = re.compile(r"(?<![\w.'])(0[xX][0-9A-Fa-f']+|0[bB][01']+|\d[\d']*)([uUlL]*)(?![\w.'])")
COMPARISON = re.compile(r'(?<=\s)(<=|>=|==|!=|<|>)(?=\s)')
SWAPPED = {'<': '<=', '<=': '<', '>': '>=', '>=': '>', '==': '!=', '!=': '=='}
CONDITION = re.compile(r'\b(if|while)\s*\(')
ASSIGNING = re.compile(r'(?<![=!<>+\-*/%&|^])=(?!=)')
LVALUE = re.compile(r'\**[A-Za-z_][\w:.\[\]>-]*(?:\s*(?:[-+*/%&|^]|<<|>>))?')
INCREMENT = re.compile(r'(?:\+\+|--)[A-Za-z_][\w:.\[\]>-]*;|[A-Za-z_][\w:.\[\]>-]*(?:\+\+|--);')
NAME = re.compile(r'(?:::)?[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*')
WORD = re.compile(r'[A-Za-z_]\w*')
CASE_LABEL = re.compile(r"\bcase\s+(0[xX][0-9A-Fa-f']+|0[bB][01']+|\d[\d']*)[uUlL]*\s*:")
CALLEE = re.compile(r'[A-Za-z_][\w:.\[\]>-]*')


@dataclass
class Mutant:
    line: int              # 1-based line the change is reported at
    kind: str
    edits: tuple           # ((0-based line index, new line text), ...)
    change: str            # what changes, for the report


@dataclass
class LineInfo:
    code: str = ''         # the line with comments and literal contents blanked
    skip: bool = True      # no mutant touches this line
    start: int = 0         # columns before this one are left alone (a header, a type)
    statement: bool = False  # a statement of a function body starts on this line
    scope: str = 'ns'      # what the innermost brace around the line opened
    block: int = 0         # which brace that is (case labels of one switch share it)


def mask(lines):
    """The lines with comments blanked and string and character literals emptied (their
    quotes kept), columns unchanged."""
    out = []
    in_comment = False
    for line in lines:
        chars = list(line)
        i, n = 0, len(line)
        while i < n:
            if in_comment:
                end = line.find('*/', i)
                stop = n if end < 0 else end + 2
                chars[i:stop] = ' ' * (stop - i)
                in_comment = end < 0
                i = stop
                continue
            if line.startswith('//', i):
                chars[i:] = ' ' * (n - i)
                break
            if line.startswith('/*', i):
                chars[i:i + 2] = '  '
                in_comment = True
                i += 2
                continue
            c = line[i]
            separator = c == "'" and 0 < i < n - 1 and line[i - 1].isalnum() and line[i + 1].isalnum()
            if c in '"\'' and not separator:
                j = i + 1
                while j < n and line[j] != c:
                    j += 2 if line[j] == '\\' else 1
                j = min(j, n - 1)
                chars[i + 1:j] = ' ' * max(0, j - i - 1)
                i = j + 1
                continue
            i += 1
        out.append(''.join(chars))
    return out


def matching(code, open_at):
    """The column of the bracket closing the one at open_at, or -1 when not on the line."""
    pairs = {'(': ')', '[': ']', '{': '}'}
    opener, closer = code[open_at], pairs[code[open_at]]
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == opener:
            depth += 1
        elif code[i] == closer:
            depth -= 1
            if depth == 0:
                return i
    return -1


def brace_kind(before, scope):
    """What a brace opens, from the code before it: 'ns' (namespace, extern "C"),
    'class', 'enum', 'init' (an initialiser list) or 'block' (a function body or a
    statement block)."""
    p = before.rstrip()
    if re.search(r'\bnamespace\b', p) or re.search(r'\bextern\s+"\s*"$', p):
        return 'ns'
    if re.search(r'\benum\b', p):
        return 'enum'
    if re.search(r'\b(class|struct|union)\b', p) and not p.endswith(')'):
        return 'class'
    if scope in ('init', 'enum'):
        return 'init'
    if not p or p[-1] in ')]:;}':
        return 'block'
    if re.search(r'\b(else|do|try|const|override|final|noexcept|mutable)$', p):
        return 'block'
    if ')' in p and re.search(r'->\s*[\w:<>*& ]+$', p):
        return 'block'  # a lambda's return type
    return 'init'


def head_end(code, start):
    """Where the head of a statement ends (the first =, ( , { or ; outside template
    arguments) and the head with template arguments left out: ('=', column, head)."""
    head = []
    angle = 0
    i = start
    while i < len(code):
        c = code[i]
        if c == '<' and i > 0 and (code[i - 1].isalnum() or code[i - 1] in '_:'):
            angle += 1
        elif c == '>' and angle > 0 and code[i - 1] != '-':
            angle -= 1
        elif angle == 0:
            compound = not head or head[-1] not in '=!<>' or ''.join(head[-2:]) in ('<<', '>>')
            if c == '=' and code[i + 1:i + 2] != '=' and compound:
                return '=', i, ''.join(head)
            if c in '({;':
                return c, i, ''.join(head)
            if c == '[':
                close = matching(code, i)
                if close < 0:
                    break
                head.append(code[i:close + 1])
                i = close + 1
                continue
            head.append(c)
        i += 1
    return '', len(code), ''.join(head)


def template_arguments(code):
    """The spans of template argument lists on a line (a < right after a name: the code
    spaces its comparisons)."""
    spans = []
    for m in re.finditer(r'(?<=[\w])<', code):
        depth = 0
        for j in range(m.start(), len(code)):
            if code[j] == '<':
                depth += 1
            elif code[j] == '>' and code[j - 1] != '-':
                depth -= 1
                if depth == 0:
                    spans.append((m.start(), j + 1))
                    break
            elif code[j] in ';{}':
                break
    return spans


def is_declaration(head):
    """A statement head naming a type and then a variable or function: two or more names
    apart by spaces, * or &, led by no statement keyword."""
    if re.search(r'(?:&|\bauto)\s*\[', head):
        return True  # structured binding
    pieces = [p for p in re.split(r'[\s*&]+', head.strip()) if p]
    return (len(pieces) >= 2 and pieces[0] not in KEYWORDS
            and all(NAME.fullmatch(p) or p.startswith('[[') or p.endswith(']') for p in pieces))


def analyse(lines):
    """Per line: its masked code, whether mutants may touch it, from which column, and
    whether a function-body statement starts on it."""
    codes = mask(lines)
    infos = [LineInfo(code=c) for c in codes]
    stack = [('ns', 0, 0)]       # (brace kind, paren depth where it opened, brace number)
    braces = 0
    depth = 0                    # open parentheses
    continued = None             # (what, base depth) of a skipped statement going on
    preprocessor = False
    last_code = ''
    statement_next = True
    header = None                # base depth of an if/for/while/switch header being read
    for i, code in enumerate(codes):
        info = infos[i]
        s = code.strip()
        if preprocessor or s.startswith('#'):
            preprocessor = s.endswith('\\')
            continue
        if not s:
            continue
        scope = stack[-1][0]
        at_statement = statement_next and depth == stack[-1][1]
        before = depth
        info.statement = at_statement and scope == 'block'
        info.scope = scope
        info.block = stack[-1][2]
        info.skip = False
        lead = len(code) - len(code.lstrip())

        if continued:
            what, base = continued
            info.skip = True
            # The line closing a skipped function header may go on with the body.
            running = depth
            for col, c in enumerate(code):
                running += (c == '(') - (c == ')')
                if running <= base and c == ')':
                    continued = None
                    if what == 'header':
                        info.skip = False
                        info.start = col + 1
                    break
        elif LOG_CALL.search(code) or ASSERT_CALL.search(code):
            info.skip = True
        elif at_statement and scope in ('ns', 'class', 'block'):
            first = WORD.match(s)
            keyword = first.group(0) if first else ''
            if DECLARATION_LINE.match(s):
                info.skip = True
            elif scope != 'block' or (keyword not in KEYWORDS and is_declaration(head_end(code, lead)[2])):
                term, col, _ = head_end(code, lead)
                if term == '(':
                    close = matching(code, col)
                    if close < 0:
                        info.skip = True
                        continued = ('header', before)
                    elif re.match(r'\s*(?:\w+\s+)*=\s*(?:0|default|delete)\s*;', code[close + 1:]):
                        info.skip = True
                    else:
                        info.start = close + 1
                elif term in ('=', '{'):
                    info.start = col + 1 if term == '=' else col
                else:
                    info.skip = True  # declares without an initialiser
        if info.skip and not continued and (LOG_CALL.search(code) or ASSERT_CALL.search(code)):
            if code.count('(') > code.count(')'):
                continued = ('call', before)

        # Brackets and scopes, for the lines that follow.
        for col, c in enumerate(code):
            if c == '(':
                depth += 1
            elif c == ')':
                depth = max(0, depth - 1)
            elif c == '{':
                pre = code[:col]
                kind = brace_kind(pre if pre.strip() else last_code, stack[-1][0])
                braces += 1
                stack.append((kind, depth, braces))
            elif c == '}' and len(stack) > 1:
                stack.pop()
        if at_statement and re.match(r'(?:\}\s*)?(?:else\s+)?(?:if|for|while|switch)\s*\(', s):
            header = before
        ends = s[-1]
        statement_next = ends in ';{}:' or bool(re.search(r'\b(?:else|do)$|^template\b', s))
        if header is not None and depth <= header:
            statement_next = statement_next or ends == ')'
            header = None
        last_code = code
    return infos


def int_value(text):
    """(value, format) of an integer literal's digits; format rebuilds a literal."""
    digits = text.replace("'", '')
    if digits[:2] in ('0x', '0X'):
        width = len(digits) - 2
        upper = any(c in 'ABCDEF' for c in digits[2:]) or not any(c in 'abcdef' for c in digits[2:])
        style = f'0{width}{"X" if upper else "x"}'
        return int(digits, 16), lambda v: digits[:2] + format(v, style)
    if digits[:2] in ('0b', '0B'):
        width = len(digits) - 2
        return int(digits, 2), lambda v: digits[:2] + format(v, f'0{width}b')
    if len(digits) > 1 and digits[0] == '0':
        return int(digits, 8), lambda v: '0' + format(v, 'o')
    return int(digits), str


def literal_moves(match, taken=()):
    """The literals one above and (when not zero) one below the matched one, leaving out
    the values in `taken`."""
    value, rebuild = int_value(match.group(1))
    return [rebuild(v) + match.group(2) for v in (value + 1, value - 1)
            if v >= 0 and v not in taken]


def around(text, a, b, new):
    """`old -> new` for the span a:b of a line, with a word of context on each side."""
    left = re.search(r'\S*\s*$', text[:a]).group(0)
    right = re.match(r'\s*\S*', text[b:]).group(0)
    old_s = (left + text[a:b] + right).strip()
    new_s = (left + new + right).strip()
    return f'{old_s}  ->  {new_s}'


def short(text, width=60):
    text = ' '.join(text.split())
    return text if len(text) <= width else text[:width - 3] + '...'


def is_simple_statement(code):
    s = code.strip()
    first = WORD.match(s)
    return (s.endswith(';') and s.count(';') == 1 and '{' not in s and '}' not in s
            and s.count('(') == s.count(')')
            and not (first and first.group(0) in {'if', 'for', 'while', 'switch', 'do', 'else',
                                                   'case', 'default'}))


def branch_swap(lines, infos, i):
    """The edits exchanging the branches of a one-statement if/else whose if starts
    line i, or None."""
    info = infos[i]
    code = info.code
    m = re.match(r'\s*(?:\}\s*else\s+)?if\s*\(', code)
    if not m or not info.statement or info.skip or info.start:
        return None
    close = matching(code, m.end() - 1)
    if close < 0:
        return None
    rest = code[close + 1:].strip()

    def line_ok(k):
        return k < len(infos) and not infos[k].skip and infos[k].code.strip()

    def swapped(a, b):
        return ((a, lines[b]), (b, lines[a]))

    if rest == '{':
        ks = range(i + 1, i + 5)
        if all(line_ok(k) for k in ks) and is_simple_statement(infos[i + 1].code) \
                and infos[i + 2].code.strip() == '} else {' and is_simple_statement(infos[i + 3].code) \
                and infos[i + 4].code.strip() == '}':
            return swapped(i + 1, i + 3)
        return None
    if rest == '':
        if all(line_ok(k) for k in range(i + 1, i + 4)) and is_simple_statement(infos[i + 1].code) \
                and infos[i + 2].code.strip() == 'else' and is_simple_statement(infos[i + 3].code):
            return swapped(i + 1, i + 3)
        return None
    body = code.index(rest, close + 1)
    parts = re.fullmatch(r'(.*;)(\s*else\s+)(.*;)\s*', code[body:])
    if parts and is_simple_statement(parts.group(1)) and is_simple_statement(parts.group(3)):
        a_end = body + parts.end(1)
        b_start = body + parts.start(3)
        b_end = body + parts.end(3)
        text = lines[i]
        new = text[:body] + text[b_start:b_end] + text[a_end:b_start] + text[body:a_end] + text[b_end:]
        return ((i, new),)
    nxt = i + 1
    if is_simple_statement(rest) and line_ok(nxt):
        e = re.match(r'(\s*else\s+)(.*)$', infos[nxt].code)
        if e and is_simple_statement(e.group(2)):
            a_text = lines[i][body:]
            b_text = lines[nxt][e.end(1):]
            return ((i, lines[i][:body] + b_text), (nxt, lines[nxt][:e.end(1)] + a_text))
    return None


def generate(lines):
    """Every mutant of a file (its lines without line ends), in line order."""
    infos = analyse(lines)
    out = []
    seen = set()
    # A case label moved onto another label of its switch would not build.
    labels = {}
    for info in infos:
        for m in CASE_LABEL.finditer(info.code):
            labels.setdefault(info.block, set()).add(int_value(m.group(1))[0])

    def add(line, kind, edits, change):
        key = tuple(edits)
        if key not in seen and all(new != lines[k] for k, new in edits):
            seen.add(key)
            out.append(Mutant(line + 1, kind, key, change))

    for i, info in enumerate(infos):
        if info.skip:
            continue
        text, code, start = lines[i], info.code, info.start
        in_body = info.scope == 'block' or start > 0

        swap = branch_swap(lines, infos, i)
        swapped_if = None
        if swap:
            swapped_if = code.index('if')
            cond = code[swapped_if:matching(code, code.index('(', swapped_if)) + 1]
            add(i, 'swap', swap, f'{short(text[swapped_if:swapped_if + len(cond)], 50)}: '
                'its then and else statements exchanged')

        fixed = template_arguments(code)  # compile-time values: a change there rarely builds

        def in_template(col):
            return any(a < col < b for a, b in fixed)

        bounds = set()
        for m in COMPARISON.finditer(code, start):
            if in_template(m.start()):
                continue
            op = m.group(1)
            a, b = m.span(1)
            add(i, 'compare', ((i, text[:a] + SWAPPED[op] + text[b:]),), around(text, a, b, SWAPPED[op]))
            if op in ('==', '!='):
                continue
            right = INT_LITERAL.match(code, b + 1) if code[b:b + 1] == ' ' else None
            left = None
            for lm in INT_LITERAL.finditer(code, start, a):
                if code[lm.end():a].strip() == '':
                    left = lm
            for lit in (right, left):
                if lit:
                    bounds.add(lit.span())
                    for new in literal_moves(lit):
                        la, lb = lit.span()
                        add(i, 'bound', ((i, text[:la] + new + text[lb:]),), around(text, la, lb, new))

        for m in INT_LITERAL.finditer(code, start):
            if m.span() in bounds or in_template(m.start()):
                continue
            taken = labels.get(info.block, set()) if re.search(r'\bcase\s*$', code[:m.start()]) else set()
            for new in literal_moves(m, taken):
                a, b = m.span()
                add(i, 'const', ((i, text[:a] + new + text[b:]),), around(text, a, b, new))

        for m in CONDITION.finditer(code, start):
            if not in_body or m.start() == swapped_if:
                continue  # outside a function, or the same program as the branch swap
            open_at = m.end() - 1
            close = matching(code, open_at)
            if close < 0:
                continue
            cond = code[open_at + 1:close]
            if ';' in cond or ASSIGNING.search(cond):
                continue  # a declaration or an assignment in the condition
            ops = COMPARISON.findall(cond)
            if ops in (['=='], ['!=']) and not re.search(r'&&|\|\||\?', cond):
                continue  # the same program as the swapped comparison
            new = text[:open_at + 1] + '!(' + text[open_at + 1:close] + ')' + text[close:]
            add(i, 'negate', ((i, new),),
                f'{m.group(1)} ({short(text[open_at + 1:close], 50)})  ->  {m.group(1)} (!(...))')

        s = code.strip()
        if info.statement and start == 0 and is_simple_statement(code):
            first = WORD.match(s)
            term, col, head = head_end(code, len(code) - len(code.lstrip()))
            plain = not (first and first.group(0) in KEYWORDS) and not s.startswith('(') \
                and not is_declaration(head)
            call = term == '(' and CALLEE.fullmatch(head.strip()) and s.endswith(');')
            store = term == '=' and LVALUE.fullmatch(head.strip())
            if (plain and (call or store)) or INCREMENT.fullmatch(s):
                indent = text[:len(text) - len(text.lstrip())]
                add(i, 'delete', ((i, indent + '{}'),), f'deleted: {short(text.strip())}')
    return out


def parse_lines(text):
    m = re.fullmatch(r'(\d+)(?:-(\d+))?', text or '')
    if not m:
        raise argparse.ArgumentTypeError(f'LINES must be A-B or A, not {text!r}')
    first = int(m.group(1))
    return first, int(m.group(2) or first)


def draw(mutants, count, seed, lines=None):
    """`count` mutants of those in the line range, the same ones for the same seed."""
    pool = [m for m in mutants if lines is None or lines[0] <= m.line <= lines[1]]
    picked = random.Random(seed).sample(range(len(pool)), min(count, len(pool)))
    return [pool[k] for k in sorted(picked)], len(pool)


def apply(lines, ends, mutant):
    new = list(lines)
    for k, text in mutant.edits:
        new[k] = text
    return ''.join(t + e for t, e in zip(new, ends)).encode('utf-8', 'surrogateescape')


def split(data):
    text = data.decode('utf-8', 'surrogateescape')
    raw = re.findall(r'[^\n]*\n|[^\n]+$', text)
    lines = [r.rstrip('\r\n') for r in raw]
    ends = [r[len(t):] for r, t in zip(raw, lines)]
    return lines, ends


# ---------------------------------------------------------------------------------------
# Which tests cover a source file: CTest entries are named <folder>.<part>, after the
# tests/<folder> their binary is built from.

# The first pattern a file matches names the folders; a file that matches none is
# covered by the folders whose tests include a header of its own folder.
COVERAGE = [
    # Both binaries test sources of this folder, and neither keeps to a part of it.
    ('src/game/battle/*', ['battle', 'battle_menu']),
    ('src/ui/picture_paths.cpp', ['ui', 'screens']),  # the screens' tests check every picture path
    ('src/game/battle_display/anim_scripts/*', ['battle_anim']),
    ('src/game/battle_display/anim_player/*', ['battle_player']),
    ('src/game/battle_display/*', ['battle_display', 'battle_effects']),
    ('src/game/demos/*', ['demos']),
    ('src/game/ending/*', ['ending']),
    ('src/game/events/*', ['events']),
    ('src/game/objects/*', ['objects']),
    ('src/game/field/*', ['game']),
    ('src/game/maps/*', ['game']),
    ('src/game/worldmap/*', ['game']),
    ('src/game/save/*', ['save', 'host', 'menus']),  # the packing's own tests, achievements, the save menus
    ('src/launcher/*', ['launcher']),
    ('src/app/state_report.cpp', ['host', 'screens', 'e2e']),  # the field window tests and the end-to-end runs read the report
    ('src/app/machine_bridges.cpp', ['startup', 'host', 'machine']),  # every test binary installs the bridges
    ('src/app/*', ['startup', 'host']),  # they start the built game program
    ('src/store/*', ['host']),
] + [(f'src/{d}/*', [d]) for d in ('battle_ui', 'host', 'machine', 'menus', 'native', 'platform',
                                   'render', 'screens', 'sound', 'ui')]


def covering_folders(root, path):
    for pattern, folders in COVERAGE:
        if fnmatch(path, pattern):
            return folders, 'table'
    folder = os.path.dirname(path)
    include = folder[4:] if folder.startswith('src/') else folder
    found = []
    tests = os.path.join(root, 'tests')
    wanted = re.compile(r'#include\s+"' + re.escape(include) + r'/[^/"]+"')
    for name in sorted(os.listdir(tests)):
        d = os.path.join(tests, name)
        if not os.path.isdir(d) or name == 'data':
            continue
        for dirpath, _, files in os.walk(d):
            if any(wanted.search(read(os.path.join(dirpath, f)).decode('utf-8', 'replace'))
                   for f in files if f.endswith(('.cpp', '.h'))):
                found.append(name)
                break
    return found, 'includes'


def ctest_entries(build_dir, folders):
    """The CTest entries of the folders and the binaries they run."""
    out = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build_dir, capture_output=True,
                         text=True, check=True).stdout
    entries, binaries = [], set()
    for test in json.loads(out).get('tests', []):
        if test['name'].split('.', 1)[0] in folders:
            entries.append(test['name'])
            binaries.add(os.path.basename(test['command'][-1]))
    return entries, sorted(binaries)


# ---------------------------------------------------------------------------------------
# Running.

class Interrupted(Exception):
    def __init__(self, signum):
        super().__init__(signum)
        self.signum = signum


_stopping = []


def on_signal(signum, frame):
    # Only the first signal stops the run; later ones must not cut the restore short.
    if not _stopping:
        _stopping.append(signum)
        raise Interrupted(signum)


STOP_SIGNALS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}


class Quiet:
    """Holds SIGINT, SIGTERM and SIGHUP back while the original bytes are written."""

    def __enter__(self):
        signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS)

    def __exit__(self, *exc):
        signal.pthread_sigmask(signal.SIG_UNBLOCK, STOP_SIGNALS)


def run(cmd, cwd, timeout=None, env=None, log=None):
    """Runs cmd in a process group of its own; returns (exit status, or None when it ran
    out of time, and seconds). The time limit or an interruption ends the whole group."""
    began = time.monotonic()
    out = open(log, 'wb') if log else subprocess.DEVNULL
    try:
        proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=out, stderr=subprocess.STDOUT,
                                start_new_session=True)
        try:
            status = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            end_group(proc)
            status = None
        except BaseException:
            end_group(proc)
            raise
        return status, time.monotonic() - began
    finally:
        if log:
            out.close()


def end_group(proc):
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        pass
    # Whatever is left of the group (a test whose parent ended first) goes now.
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    proc.wait()


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def sha(data):
    return hashlib.sha256(data).hexdigest()


class InPlace:
    """The file's original bytes, kept in build/mutate/ while mutants are written over
    the file: claim() takes the checkout's mutation lock and undoes a killed run,
    begin() keeps the copy, restore() puts the original back, close() drops the copy."""

    def __init__(self, root, path):
        self.root = root
        self.rel = path
        self.path = os.path.join(root, path)
        self.folder = os.path.join(root, 'build', 'mutate')
        self.copy = os.path.join(self.folder, 'original')
        self.state = os.path.join(self.folder, 'state.json')
        self.original = None
        self.lock = None

    @staticmethod
    def _write(target, data):
        # A whole new file renamed over the old one: no reader ever sees half of it.
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(target), prefix='.mutate-')
        with os.fdopen(fd, 'wb') as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        mode = os.stat(target).st_mode if os.path.exists(target) else 0o644
        os.chmod(tmp, mode & 0o7777)
        os.replace(tmp, target)

    def _save_state(self, mutant):
        data = json.dumps({'file': self.rel, 'original': sha(self.original), 'mutant': mutant})
        self._write(self.state, data.encode())

    def retarget(self, path):
        """The next file of the run; the lock stays taken."""
        assert self.original is None
        self.rel = path
        self.path = os.path.join(self.root, path)

    def claim(self):
        os.makedirs(self.folder, exist_ok=True)
        self.lock = open(os.path.join(self.folder, 'lock'), 'w')
        try:
            fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            if os.path.exists(self.state):
                self.recover()
        except BaseException as e:
            self.lock.close()
            if isinstance(e, BlockingIOError):
                sys.exit('mutate: another mutation run is going on in this checkout')
            raise

    def recover(self):
        """A backup left by a run that was killed: put the original back and stop."""
        with open(self.state) as f:
            state = json.load(f)
        original = read(self.copy)
        target = os.path.join(self.root, state['file'])
        for name in os.listdir(os.path.dirname(target)):
            if name.startswith('.mutate-'):
                os.remove(os.path.join(os.path.dirname(target), name))  # a write cut short
        if sha(original) != state['original']:
            sys.exit(f'mutate: the backup in {self.folder} is damaged; check {state["file"]} '
                     'with git diff, then remove that folder')
        current = read(target) if os.path.exists(target) else None
        if current == original:
            os.remove(self.state)
            os.remove(self.copy)
            print(f'mutate: removed a backup left by an earlier run ({state["file"]} was intact)')
            return
        if current is not None and sha(current) == state.get('mutant'):
            with Quiet():
                self._write(target, original)
                os.remove(self.state)
                os.remove(self.copy)
            sys.exit(f'mutate: an earlier run was interrupted with a mutant in {state["file"]}; '
                     'its original bytes are back. Check `git status`, then start again.')
        sys.exit(f'mutate: an earlier run was interrupted, and {state["file"]} is neither its '
                 f'original nor its mutant; the original is in {self.copy}. Sort it out, then '
                 f'remove {self.state}.')

    def begin(self, original):
        if read(self.path) != original:
            sys.exit(f'mutate: {self.rel} changed while the unmutated tests ran; start again')
        self.original = original
        with Quiet():
            self._write(self.copy, original)
            self._save_state(None)

    def write(self, data):
        with Quiet():
            self._save_state(sha(data))
            self._write(self.path, data)

    def restore(self):
        if self.original is None:
            return
        with Quiet():
            if read(self.path) != self.original:
                self._write(self.path, self.original)
            self._save_state(None)

    def close(self):
        """Puts the original back (again, in case a signal cut the last restore short) and
        drops the copy; the lock goes with the process."""
        if self.original is None:
            return
        self.restore()
        with Quiet():
            os.remove(self.state)
            os.remove(self.copy)
            self.original = None


def git(root, *args):
    return subprocess.run(['git', *args], cwd=root, capture_output=True, text=True)


def tests_pass(args, regex, timeout, log, fail_fast=False):
    cmd = [os.path.join(args.root, 'scripts', 'with-xvfb'), 'ctest', '-R', regex, '-j', str(args.jobs)]
    env = None
    if fail_fast:
        # One failing test is enough to call a mutant caught: no more entries are started
        # after it, and a test binary stops at its first failure.
        cmd.append('--stop-on-failure')
        env = dict(os.environ, GTEST_FAIL_FAST='1')
    status, took = run(cmd, args.build_dir, timeout=timeout, env=env, log=log)
    if status is None:
        return 'timed out', took
    if status == 0:
        return 'survived', took
    text = read(log).decode('utf-8', 'replace')
    failed = re.findall(r'^\s*\d+ - (\S+) \((.*)\)$', text, re.M)
    if failed and all(why == 'Timeout' for _, why in failed):
        return 'timed out', took
    return 'caught', took


def build(args, binaries, log, env=None):
    return run(['ninja', '-C', args.build_dir, '-j', str(args.jobs), *binaries], args.root, env=env, log=log)


def mutate(args, data, mutants, total, backup):
    path = args.file
    regex = '^(' + '|'.join(re.escape(f) for f in args.folders) + r')\.'
    entries, binaries = ctest_entries(args.build_dir, args.folders)
    if not entries:
        sys.exit(f'mutate: no CTest entries for {", ".join(args.folders)} in {args.build_dir} '
                 '(run `make build-test`, or name the test folders with --tests)')
    logs = os.path.join(args.root, 'build', 'mutate')
    os.makedirs(logs, exist_ok=True)
    build_log, test_log = os.path.join(logs, 'build.log'), os.path.join(logs, 'test.log')

    print(f'{path}: {len(mutants)} of {total} mutants; tests {", ".join(binaries)} '
          f'({len(entries)} CTest entries)', flush=True)
    # Files checked by the same tests share one unmutated run (nothing else changes between them).
    key = tuple(args.folders)
    if key not in args.baselines:
        status, took = build(args, binaries, build_log)
        if status != 0:
            sys.exit(f'mutate: the unmutated tests do not build; see {build_log}')
        outcome, took = tests_pass(args, regex, None, test_log)
        if outcome != 'survived':
            sys.exit(f'mutate: the unmutated tests fail ({took:.0f} s), so every mutant would count '
                     f'as caught; fix them first. Output: {test_log}')
        args.baselines[key] = args.timeout or max(10.0, 3 * took)
        print(f'unmutated run: passed in {took:.1f} s; time limit per mutant run '
              f'{args.baselines[key]:.0f} s', flush=True)
    limit = args.baselines[key]

    counts = {k: 0 for k in ('caught', 'survived', 'timed out', 'did not build')}
    lines, ends = split(data)
    # Mutants are not worth a place in the shared compiler cache.
    env = dict(os.environ, CCACHE_DISABLE='1')
    began = time.monotonic()
    done = 0
    backup.begin(data)
    try:
        for n, m in enumerate(mutants, 1):
            tested = built = 0
            try:
                backup.write(apply(lines, ends, m))
                status, built = build(args, binaries, build_log, env=env)
                if status != 0:
                    outcome = 'did not build'
                else:
                    outcome, tested = tests_pass(args, regex, limit, test_log, fail_fast=True)
            finally:
                backup.restore()
            counts[outcome] += 1
            done = n
            print(f'[{n}/{len(mutants)}] {path}:{m.line}  {m.kind:7}  {m.change}  => {outcome} '
                  f'(build {built:.0f} s, tests {tested:.0f} s)', flush=True)
    finally:
        backup.close()
        spent = time.monotonic() - began
        print(f'drawn {len(mutants)}, run {done}: caught {counts["caught"]}, survived '
              f'{counts["survived"]}, timeout {counts["timed out"]}, no-build '
              f'{counts["did not build"]}' + (f'; {spent / done:.0f} s per mutant' if done else ''),
              flush=True)
    # The build folder gets the unmutated objects back (from the compiler cache).
    build(args, binaries, build_log)
    return counts


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('files', nargs='+', metavar='file',
                   help='the C++ sources to mutate, e.g. src/game/battle/hit_test.cpp; several '
                        'are taken one after the other')
    p.add_argument('--lines', type=parse_lines, help='only mutants on lines A-B')
    p.add_argument('--max', type=int, default=10, help='how many mutants to draw per file (default 10)')
    p.add_argument('--seed', type=int, default=1, help='seed of the draw (default 1)')
    p.add_argument('--tests', help='test folders to run, comma-separated (tests/<folder>, e.g. '
                                    'battle,battle_menu), instead of those the file maps to')
    p.add_argument('--timeout', type=float,
                   help='seconds one mutant\'s test run may take (default 3x the unmutated run)')
    p.add_argument('--jobs', type=int, default=3, help='parallel build and test jobs (default 3)')
    p.add_argument('--build-dir', default='build/test', help='the test build (default build/test)')
    p.add_argument('--list', action='store_true', help='print the drawn mutants and stop')
    args = p.parse_args(argv)

    root = None
    plans = []
    for name in args.files:
        source = os.path.abspath(name)
        if not os.path.isfile(source):
            sys.exit(f'mutate: no file {name}')
        top = git(os.path.dirname(source), 'rev-parse', '--show-toplevel').stdout.strip()
        if not top:
            sys.exit(f'mutate: {name} is not in a git checkout')
        if root is not None and top != root:
            sys.exit(f'mutate: {name} is not in the checkout of {args.files[0]}')
        root = top
        rel = os.path.relpath(source, root)
        data = read(source)
        lines, _ = split(data)
        mutants, total = draw(generate(lines), args.max, args.seed, args.lines)
        if args.list:
            for m in mutants:
                print(f'{rel}:{m.line}  {m.kind:7}  {m.change}')
            print(f'{len(mutants)} of {total} mutants')
            continue
        if not mutants:
            message = f'mutate: no mutants in {rel}' + (' on those lines' if args.lines else '')
            if len(args.files) == 1:
                sys.exit(message)
            print(message, flush=True)
            continue
        plans.append((rel, mutants, total))
    if args.list or not plans:
        return 0
    args.root = root
    args.build_dir = os.path.join(root, args.build_dir)
    args.baselines = {}

    # First undo what a killed run may have left, then look at the files.
    backup = InPlace(root, plans[0][0])
    backup.claim()
    for rel, _, _ in plans:
        if git(root, 'ls-files', '--error-unmatch', rel).returncode != 0:
            sys.exit(f'mutate: {rel} is not tracked by git; commit it first')
        if git(root, 'diff', '--quiet', 'HEAD', '--', rel).returncode != 0:
            sys.exit(f'mutate: {rel} has uncommitted changes; commit or stash them first')

    for sig in STOP_SIGNALS:
        signal.signal(sig, on_signal)
    status = 0
    totals = {}
    try:
        for rel, mutants, total in plans:
            args.file = rel
            if args.tests:
                args.folders = [f.strip() for f in args.tests.split(',') if f.strip()]
            else:
                args.folders, how = covering_folders(root, rel)
                if how == 'includes':
                    print(f'mutate: no table entry for {rel}; running the tests that include a '
                          f'header of its folder: {", ".join(args.folders) or "none"}')
                if not args.folders:
                    print(f'mutate: no tests found for {rel}; name them with --tests', flush=True)
                    status = 1
                    continue
            backup.retarget(rel)
            data = read(os.path.join(root, rel))
            for k, v in mutate(args, data, mutants, total, backup).items():
                totals[k] = totals.get(k, 0) + v
    except Interrupted as e:
        print(f'mutate: stopped by signal {e.signum}', file=sys.stderr)
        status = 128 + e.signum
    finally:
        backup.close()  # already done, unless the signal came in the middle of it
    if len(plans) > 1 and totals:
        print(f'all {len(plans)} files: caught {totals["caught"]}, survived {totals["survived"]}, '
              f'timeout {totals["timed out"]}, no-build {totals["did not build"]}', flush=True)
    for rel, _, _ in plans:
        if git(root, 'diff', '--quiet', 'HEAD', '--', rel).returncode != 0:
            print(f'mutate: {rel} differs from HEAD after the run; see build/mutate/original',
                  file=sys.stderr)
            return 2
    return status


if __name__ == '__main__':
    sys.exit(main())
