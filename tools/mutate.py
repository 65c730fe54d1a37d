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
  data     an integer constant of a data table moved by one: a constant inside the brace
           initialiser of a table (static const uint8_t kX[] = {1, 2, 3};, the rows of a
           table of structs); counted apart from the mutants of the rules above
Comments, string literals, preprocessor lines, assertions, logging calls (and the lines
they continue on), declarations without an initialiser and function headers are left
alone.

The mutants are drawn with random.Random(SEED) from all candidates of the file (of the
LINES range), so a seed always draws the same ones. Each is written into the file in
place, the test binaries that use the file (read from the test build, see "Which tests
cover a source file" below) are rebuilt with ninja and their CTest entries run under
scripts/with-xvfb; the original bytes go back after every mutant, also when the run is
interrupted. A copy of the original stays in build/mutate/ while a run is on; a run that
finds one left by a killed run puts the original back and stops.

A mutant is caught when a test fails (an assertion, a sanitizer's report, a crash inside
a test), survived when every test passed, timed out, did not build (a compile or link
error), or an error when its tests could not run: the display server, CTest or a test
program did not start, the unmutated tree does not build or its tests do not pass. An
error is never counted as caught; when the unmutated run has one, every mutant of the
file is reported as an error and the run ends with status 1. The survivors are listed
again at the end of the run.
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
    data: tuple = ()       # column spans (a, b) inside the initialiser of a data table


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


def data_table(parent, head):
    """Whether an initialiser brace opening after `head` (the statement's code before it)
    holds a data table's constants: a brace inside such a table (a row of it), the
    initialiser of a variable or member outside any function, or, in a function body,
    that of a static, const or constexpr array (a plain local array is working state, a
    single constant's braces hold an expression)."""
    kind, data = parent[0], parent[3]
    if kind in ('init', 'enum'):
        # A lambda's body in a row ([] { ... }, [](int a) -> int { ... }) is code.
        return data and not re.search(r'(?:[\])]|->\s*[\w:<>*& ]+)\s*$', head)
    if kind in ('ns', 'class'):
        return True
    if kind != 'block':
        return False
    head = re.split(r'[;{}]', head)[-1]
    term, col, name = head_end(head + '{', 0)
    name = name.strip()
    # The brace must be the initialiser itself, not one inside it (f({1, 2})).
    right_after = (head + '{')[col + 1:].strip() == '{' if term == '=' else col == len(head)
    return (term in ('=', '{') and right_after and is_declaration(name)
            and (name.endswith(']') or bool(re.search(r'\b(?:std::)?array$', name.rsplit(None, 1)[0])))
            and bool(re.search(r'\b(?:static|const|constexpr|constinit)\b', name)))


def analyse(lines):
    """Per line: its masked code, whether mutants may touch it, from which column, and
    whether a function-body statement starts on it."""
    codes = mask(lines)
    infos = [LineInfo(code=c) for c in codes]
    stack = [('ns', 0, 0, False)]  # (brace kind, paren depth where it opened, brace number,
    braces = 0                     #  whether it holds a data table's constants)
    statement = ''               # the code of the statement going on, up to this line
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
        if at_statement:
            statement = ''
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
        # A table's own constants: in its braces, not inside a call or parentheses there.
        spans = []
        data_from = 0 if stack[-1][3] and depth == stack[-1][1] else None
        for col, c in enumerate(code):
            if c == '(':
                depth += 1
            elif c == ')':
                depth = max(0, depth - 1)
            elif c == '{':
                pre = code[:col]
                kind = brace_kind(pre if pre.strip() else last_code, stack[-1][0])
                braces += 1
                data = kind == 'init' and data_table(stack[-1], statement + ' ' + pre)
                stack.append((kind, depth, braces, data))
            elif c == '}' and len(stack) > 1:
                stack.pop()
            in_data = stack[-1][3] and depth == stack[-1][1]
            if in_data and data_from is None:
                data_from = col
            elif not in_data and data_from is not None:
                spans.append((data_from, col))
                data_from = None
        if data_from is not None:
            spans.append((data_from, len(code)))
        info.data = tuple(spans)
        statement += ' ' + code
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
            kind = 'data' if any(a <= m.start() < b for a, b in info.data) else 'const'
            for new in literal_moves(m, taken):
                a, b = m.span()
                add(i, kind, ((i, text[:a] + new + text[b:]),), around(text, a, b, new))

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
# Which tests cover a source file, read from the test build. CTest entries are named
# <folder>.<part>, after the tests/<folder> their binary is built from, and run the binary
# named last on their command line.
#
# A test binary's test objects are the objects compiled for that binary itself (its test
# sources, their batches and its support sources), not the libraries and shared helper
# objects that every test binary links. The build knows two ways in which they depend on
# a source file:
#   a header   a test object lists it among its dependencies (`ninja -t deps`: every
#              header the compiler read for it, directly or through other headers);
#   a .cpp     a test object leaves undefined a symbol that the file's own object defines
#              (`nm`): the tests call one of its functions or read one of its tables.
#              Every test binary links the whole core library, so linking it says
#              nothing; and including the file's header is not enough (the header may be
#              included for one inline function or constant), nor needed (a test may
#              declare what it calls). A function reached only through other files is
#              exercised by the tests of those files, which this rule leaves out: a
#              mutant that only they catch shows as a survivor of the file's own tests.

# Tests that the build cannot link to a file: they start a built program (the game or the
# launcher) as a process, or call hooks that the program's start-up fills with the file's
# functions, so nothing of theirs refers to the file, and yet they run it. These folders
# are run besides those the build finds.
PROGRAM_TESTS = [
    ('src/app/*', ['startup', 'host']),            # they start the built game program
    ('src/app/state_report.cpp', ['e2e']),         # the end-to-end runs read the report it writes
    ('src/app/machine_bridges.cpp', ['machine']),  # the machine's hooks call these bridges
    ('src/launcher/*', ['launcher', 'startup']),   # they start the built launcher
]


def program_test_folders(path):
    return sorted({f for pattern, folders in PROGRAM_TESTS if fnmatch(path, pattern) for f in folders})


HEADER_SUFFIXES = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.inc')


def depending_binaries(source, test_objects, deps, symbols):
    """The test binaries that depend on `source` (an absolute path), by the rule above.

    test_objects  {binary: [its test objects]}
    deps          {object: [absolute paths of the files it was compiled from], the
                   source first}
    symbols       symbols(object) -> (strong symbols it defines, symbols it leaves undefined)
    Returns None for a .cpp that no object of the build was compiled from."""
    if source.endswith(HEADER_SUFFIXES):
        return sorted(b for b, objects in test_objects.items()
                      if any(source in deps.get(o, ()) for o in objects))
    own = [o for o, files in deps.items() if files and files[0] == source]
    if not own:
        return None
    defined = set().union(*(symbols(o)[0] for o in own))
    return sorted(b for b, objects in test_objects.items()
                  if any(symbols(o)[1] & defined for o in objects if o not in own))


class BuildGraph:
    """What the test build knows about its test binaries: their objects, the files each
    object was compiled from and the symbols each defines or needs."""

    def __init__(self, build_dir, binaries):
        self.build_dir = build_dir
        self.deps = self._deps()
        self.test_objects = {b: self._objects(b) for b in binaries}
        self._symbols = {}

    def _ninja(self, *args):
        return subprocess.run(['ninja', '-C', self.build_dir, *args], capture_output=True,
                              text=True, check=True).stdout

    def _path(self, name):
        return os.path.normpath(os.path.join(self.build_dir, name))

    def _deps(self):
        """{object: [files]} of `ninja -t deps`: a line `object: #deps N, ...` and then its
        files indented, paths relative to the build folder."""
        out, current = {}, None
        for line in self._ninja('-t', 'deps').splitlines():
            if line and not line[0].isspace():
                name = line.split(': #deps', 1)[0]
                current = out.setdefault(self._path(name), []) if ': #deps' in line else None
            elif current is not None and line.strip():
                current.append(self._path(line.strip()))
        return out

    def _objects(self, binary):
        """The explicit .o inputs of the binary's link that were compiled for it (`ninja -t
        query`; CMake puts them in CMakeFiles/<binary name>.dir/)."""
        own = f'/CMakeFiles/{os.path.basename(binary)}.dir/'
        out = []
        try:
            query = self._ninja('-t', 'query', os.path.relpath(binary, self.build_dir))
        except subprocess.CalledProcessError:
            return []  # not built by this build (a script, a program of the system)
        for line in query.splitlines():
            name = line.strip()
            if line.startswith('    ') and not name.startswith('|') and name.endswith('.o'):
                path = self._path(name)
                if own in path:
                    out.append(path)
            elif line.strip() == 'outputs:':
                break
        return out

    def symbols(self, obj):
        if obj not in self._symbols:
            # One nm for every test object at once (and the asked one): a few seconds in all.
            wanted = {obj} | {o for objects in self.test_objects.values() for o in objects}
            self._read_symbols(sorted(o for o in wanted if o not in self._symbols))
        return self._symbols[obj]

    def _read_symbols(self, objects):
        found = {o: (set(), set()) for o in objects}
        objects = [o for o in objects if os.path.isfile(o)]  # an object not built yet uses nothing
        for k in range(0, len(objects), 200):
            out = subprocess.run(['nm', '-A', '-P', '-g', *objects[k:k + 200]], capture_output=True,
                                 text=True, check=True).stdout
            for line in out.splitlines():
                where, _, rest = line.partition(': ')
                fields = rest.split()
                if where not in found or len(fields) < 2:
                    continue
                # Weak symbols (inline functions and templates of headers) belong to no one file.
                if fields[1] in 'TDBRCG':
                    found[where][0].add(fields[0])
                elif fields[1] == 'U':
                    found[where][1].add(fields[0])
        self._symbols.update(found)

    def binaries_for(self, source):
        return depending_binaries(source, self.test_objects, self.deps, self.symbols)


def ctest_list(build_dir):
    """[(entry name, absolute path of the binary it runs)] of the test build."""
    out = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build_dir, capture_output=True,
                         text=True, check=True).stdout
    entries = []
    for test in json.loads(out).get('tests', []):
        command = test.get('command') or ['']
        entries.append((test['name'], os.path.normpath(os.path.join(build_dir, command[-1]))))
    return entries


def select_entries(listed, folders=(), binaries=()):
    """The entries of the test folders and of the binaries, and the binaries they run."""
    entries, runs = [], set()
    for name, binary in listed:
        if name.split('.', 1)[0] in folders or binary in binaries:
            entries.append(name)
            runs.add(binary)
    return entries, sorted(runs)


def covering_tests(args, rel):
    """(test folders, test binaries) to run for the file rel, and a line saying why; both
    empty when none are known."""
    if args.tests:
        return [f.strip() for f in args.tests.split(',') if f.strip()], [], 'chosen with --tests'
    folders = program_test_folders(rel)
    if args.graph is None:
        inside = os.path.join(args.build_dir, '')
        binaries = sorted({b for _, b in args.listed if b.startswith(inside)})
        args.graph = BuildGraph(args.build_dir, binaries)
    found = args.graph.binaries_for(os.path.join(args.root, rel))
    if found is None and not folders:
        return [], [], f'{rel} is not compiled in {args.build_dir}'
    why = 'test binaries that use it'
    if folders:
        why += f', and the folders {", ".join(folders)}, whose tests start the built program'
    return folders, found or [], why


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
    out of time, and seconds); a command that cannot start gets status 127. The time
    limit or an interruption ends the whole group."""
    began = time.monotonic()
    out = open(log, 'wb') if log else subprocess.DEVNULL
    try:
        try:
            proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=out, stderr=subprocess.STDOUT,
                                    start_new_session=True)
        except OSError as e:
            # As a shell says it: the program (or the folder to run it in) is not there.
            if log:
                out.write(f'mutate: cannot run {cmd[0]} in {cwd}: {e.strerror}\n'.encode())
            return 127, time.monotonic() - began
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


# The status scripts/with-xvfb and scripts/run-test-entry exit with when they fail
# themselves (no display server, no data home, no test program), and CTest's status when
# entries failed; any other status of a test run is CTest's own failure.
HARNESS_FAILED = 125
CTEST_TESTS_FAILED = 8


def harness_failure(status, text):
    """Why a test run says nothing of the code under test, or None when its tests ran:
    the display server, CTest or a test program could not start. A test that fails, a
    sanitizer's report and a crash inside a test are the tests' own verdict."""
    for line in text.splitlines():
        if line.startswith(('with-xvfb: ', 'run-test-entry: ', 'mutate: ')):
            return line.strip()
    m = re.search(r'No tests were found|(?:Could not|Unable to) find executable:? *\S*', text)
    if m:
        return f'ctest: {m.group(0).strip()}'
    if re.search(r'^\s*\d+ - \S+ \(Not Run\)\s*$', text, re.M):
        return 'ctest: an entry did not run'
    if status == HARNESS_FAILED:
        return 'the test harness failed (status 125)'
    if status not in (0, CTEST_TESTS_FAILED):
        last = [line.strip() for line in text.splitlines() if line.strip()]
        return f'ctest ended with status {status}' + (f': {last[-1]}' if last else '')
    if status == 0 and not re.search(r'tests passed, 0 tests failed out of [1-9]', text):
        return 'ctest reported no passed tests'
    return None


def entry_regex(entries):
    """A CTest -R pattern for exactly these entry names (CTest's regular expressions know
    no \\- or \\d, so only the characters they give a meaning to are escaped)."""
    return '^(' + '|'.join(re.sub(r'([.^$*+?()\[\]{}|\\])', r'\\\1', e) for e in entries) + ')$'


def tests_pass(args, entries, timeout, log, fail_fast=False):
    """Runs the CTest entries under scripts/with-xvfb: ('survived' | 'caught' | 'timed
    out' | 'error', seconds, why for an error)."""
    cmd = [os.path.join(args.root, 'scripts', 'with-xvfb'), 'ctest', '-R', entry_regex(entries),
           '-j', str(args.jobs), '--no-tests=error', '--output-on-failure']
    env = None
    if fail_fast:
        # One failing test is enough to call a mutant caught: no more entries are started
        # after it, and a test binary stops at its first failure.
        cmd.append('--stop-on-failure')
        env = dict(os.environ, GTEST_FAIL_FAST='1')
    status, took = run(cmd, args.build_dir, timeout=timeout, env=env, log=log)
    if status is None:
        return 'timed out', took, None
    text = read(log).decode('utf-8', 'replace')
    why = harness_failure(status, text)
    if why:
        return 'error', took, why
    if status == 0:
        return 'survived', took, None
    failed = re.findall(r'^\s*\d+ - (\S+) \((.*)\)$', text, re.M)
    if failed and all(how == 'Timeout' for _, how in failed):
        return 'timed out', took, None
    return 'caught', took, None


def build(args, binaries, log, env=None):
    """Builds the binaries: (None, seconds) when built, ('did not build', ...) when a
    compile or link failed, ('error', ..., why) when the build itself could not run."""
    status, took = run(['ninja', '-C', args.build_dir, '-j', str(args.jobs), *binaries], args.root,
                       env=env, log=log)
    if status == 0:
        return None, took, None
    text = read(log).decode('utf-8', 'replace')
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    trouble = re.search(r'internal compiler error|Killed signal terminated program'
                        r'|No space left on device|cannot allocate memory', text)
    if trouble:
        return 'error', took, f'the compiler failed: {trouble.group(0)}'
    if re.search(r'^FAILED: ', text, re.M):
        return 'did not build', took, None
    return 'error', took, f'ninja ended with status {status}' + (f': {lines[-1]}' if lines else '')


OUTCOMES = ('caught', 'survived', 'timed out', 'did not build', 'error')


def kind_class(kind):
    """Mutants of a data table's constants are counted apart from those of the rules."""
    return 'data' if kind == 'data' else 'rules'


def tally(counts):
    return (f'caught {counts["caught"]}, survived {counts["survived"]}, timeout '
            f'{counts["timed out"]}, no-build {counts["did not build"]}, error {counts["error"]}')


def summary(counts):
    """{'rules': {outcome: n}, 'data': {...}} as one line per class that has mutants."""
    parts = []
    for cls in ('rules', 'data'):
        n = sum(counts[cls].values())
        if n:
            parts.append(f'{cls} {n}: {tally(counts[cls])}')
    return '; '.join(parts) or 'none'


def new_counts():
    return {cls: {k: 0 for k in OUTCOMES} for cls in ('rules', 'data')}


def baseline(args, entries, binaries, build_log, test_log):
    """Builds and runs the unmutated tests once per set of entries: the time limit per
    mutant run, or why no mutant can be judged."""
    key = tuple(entries)
    if key in args.baselines:
        return args.baselines[key]
    outcome, _, why = build(args, binaries, build_log)
    if outcome:
        result = (None, why or f'the unmutated tree does not build; see {build_log}')
    else:
        outcome, took, why = tests_pass(args, entries, None, test_log)
        if outcome == 'error':
            result = (None, f'the unmutated tests could not run: {why}; see {test_log}')
        elif outcome != 'survived':
            result = (None, f'the unmutated tests fail ({took:.0f} s), so every mutant would '
                            f'count as caught; fix them first. Output: {test_log}')
        else:
            result = (args.timeout or max(10.0, 3 * took), None)
            print(f'unmutated run: passed in {took:.1f} s; time limit per mutant run '
                  f'{result[0]:.0f} s', flush=True)
    args.baselines[key] = result
    return result


def mutate(args, data, mutants, total, backup, selection, survivors):
    """Runs each mutant of the file against the selected tests; returns the counts
    ({'rules'|'data': {outcome: n}}) and adds the survivors to `survivors` as it goes."""
    path = args.file
    folders, wanted, why = selection
    counts = new_counts()
    problem = None
    try:
        entries, binaries = select_entries(args.listed, folders, wanted)
    except Exception as e:  # noqa: BLE001  (whatever the listing did, no mutant can run)
        entries, binaries, problem = [], [], f'cannot read the test build: {e}'
    names = [os.path.basename(b) for b in binaries]
    if not problem and not entries:
        problem = (f'no CTest entry runs the tests of {path} ({why}) in {args.build_dir}; run '
                   '`make build-test`, or name the test folders with --tests')
    logs = os.path.join(args.root, 'build', 'mutate')
    os.makedirs(logs, exist_ok=True)
    build_log, test_log = os.path.join(logs, 'build.log'), os.path.join(logs, 'test.log')

    print(f'{path}: {len(mutants)} of {total} mutants; tests {", ".join(names) or "none"} '
          f'({len(entries)} CTest entries; {why})', flush=True)
    limit = None
    if not problem:
        limit, problem = baseline(args, entries, names, build_log, test_log)
    if problem:
        # Nothing can be judged: each mutant says so, none counts as caught.
        print(f'mutate: {problem}', flush=True)
        for n, m in enumerate(mutants, 1):
            counts[kind_class(m.kind)]['error'] += 1
            print(f'[{n}/{len(mutants)}] {path}:{m.line}  {m.kind:7}  {m.change}  => error '
                  f'(no test run: {short(problem, 80)})', flush=True)
        print(f'drawn {len(mutants)}, run 0: {summary(counts)}', flush=True)
        return counts

    lines, ends = split(data)
    # Mutants are not worth a place in the shared compiler cache.
    env = dict(os.environ, CCACHE_DISABLE='1')
    began = time.monotonic()
    done = 0
    backup.begin(data)
    try:
        for n, m in enumerate(mutants, 1):
            tested = built = 0
            why = None
            try:
                backup.write(apply(lines, ends, m))
                outcome, built, why = build(args, names, build_log, env=env)
                if not outcome:
                    outcome, tested, why = tests_pass(args, entries, limit, test_log, fail_fast=True)
            finally:
                backup.restore()
            counts[kind_class(m.kind)][outcome] += 1
            if outcome == 'survived':
                survivors.append(f'{path}:{m.line}  {m.kind:7}  {m.change}')
            done = n
            print(f'[{n}/{len(mutants)}] {path}:{m.line}  {m.kind:7}  {m.change}  => {outcome}'
                  + (f': {why}' if why else '')
                  + f' (build {built:.0f} s, tests {tested:.0f} s)', flush=True)
    finally:
        backup.close()
        spent = time.monotonic() - began
        print(f'drawn {len(mutants)}, run {done}: {summary(counts)}'
              + (f'; {spent / done:.0f} s per mutant' if done else ''), flush=True)
    # The build folder gets the unmutated objects back (from the compiler cache).
    build(args, names, build_log)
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
                                    'battle,battle_menu), instead of those the build finds')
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
    args.graph = None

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
    totals = new_counts()
    survivors = []
    try:
        try:
            args.listed = ctest_list(args.build_dir)
        except (OSError, ValueError, subprocess.CalledProcessError) as e:
            args.listed = []
            print(f'mutate: cannot list the CTest entries of {args.build_dir}: '
                  f'{getattr(e, "stderr", None) or e}'.strip(), flush=True)
        for rel, mutants, total in plans:
            args.file = rel
            try:
                selection = covering_tests(args, rel)
            except (OSError, ValueError, subprocess.CalledProcessError) as e:
                selection = ([], [], f'the build\'s dependencies could not be read: '
                                     f'{getattr(e, "stderr", None) or e}'.strip())
            backup.retarget(rel)
            data = read(os.path.join(root, rel))
            counts = mutate(args, data, mutants, total, backup, selection, survivors)
            for cls in counts:
                for k, v in counts[cls].items():
                    totals[cls][k] += v
    except Interrupted as e:
        print(f'mutate: stopped by signal {e.signum}', file=sys.stderr)
        status = 128 + e.signum
    finally:
        backup.close()  # already done, unless the signal came in the middle of it
    if len(plans) > 1:
        print(f'all {len(plans)} files: {summary(totals)}', flush=True)
    if survivors:
        print(f'survived ({len(survivors)}):', flush=True)
        for line in survivors:
            print(f'  {line}', flush=True)
    if status == 0 and sum(totals[cls]['error'] for cls in totals):
        status = 1  # some mutants could not be judged
    for rel, _, _ in plans:
        if git(root, 'diff', '--quiet', 'HEAD', '--', rel).returncode != 0:
            print(f'mutate: {rel} differs from HEAD after the run; see build/mutate/original',
                  file=sys.stderr)
            return 2
    return status


if __name__ == '__main__':
    sys.exit(main())
