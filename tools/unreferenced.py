#!/usr/bin/env python3
"""Lists the project's functions that neither program (QX7, QX7_Launcher) references.

  unreferenced.py [--build-dir DIR] [--jobs N] [--ccache auto|on|off] [--kept FILE]
                  [--no-keep-inline] [--no-build]

Both programs are built unoptimised in a build folder of their own (build/unreferenced)
with -ffunction-sections, so that every function sits in a section of its own, and with
-fkeep-inline-functions, so that inline member functions nothing calls are compiled too
(--no-keep-inline leaves them out; it builds in build/unreferenced-plain). Each program is
then linked once more with GNU ld and -Wl,--gc-sections,--print-gc-sections, the project's
own static libraries replaced by all their objects (as --whole-archive would), so that an
object the normal link never pulls is looked at too. ld names every function section it
drops; a function counts as unreferenced when every program that contains it drops it:

  - a function with a global name (an out-of-line function, an inline function's shared
    copy) is kept when any program's output still defines that name, whichever object
    the kept copy came from;
  - a function with a name local to its object (static, anonymous namespace) is kept when
    any program that links that object keeps its section.

Only functions defined in the project's own sources (src/, by the objects' line tables)
are listed; library templates instantiated there are not, nor the members the compiler
writes itself (a constructor, destructor or assignment whose line, the class's head, does
not declare it) or Qt's Q_OBJECT macro writes, nor constexpr functions and lambdas, which
may have run only while compiling. A template's instances are one entry. The static invoker and the
function-pointer conversion that the compiler gives each captureless lambda are left out,
and so is a function local to another listed function (a lambda, a local class's member):
the listed one stands for it.

The kept list (tools/unreferenced_kept.txt) names the functions kept on purpose, one a
line, each with its reason after " -- ":

  Settings::Reset() -- the launcher's reset button calls it through a Qt slot
  ScreenTable::Debug* -- printed by the debug overlay, which a build option turns on

A name matches a listed function's demangled name exactly, or its name without the
parameter list (every overload), and `*` stands for any run of characters. Lines
starting with # and empty lines are skipped. A line without a reason is an error (status
2); a kept name that matches nothing is named on standard error as stale. A kept name that
matches no listed function but a function that a program references (it has a caller now)
is named on standard error with those functions, and the run fails (status 3): its line
no longer tells the truth and is to be taken off the list.

Standard output: one line a function, `file:line: name`, sorted by file and line, then
`N unreferenced functions (K kept on purpose not shown)`. The status is 0 when the list
was made, 1 when a build or link failed, 2 for a bad kept list or bad arguments, 3 when
the list was made but a kept entry names a referenced function.
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMS = ('QX7', 'QX7_Launcher')

# ---------------------------------------------------------------------------------------
# Reading what the tools print.

GC_LINE = re.compile(r"removing unused section '([^']*)' in file '([^']*)'")


def parse_gc_lines(text):
    """[(section symbol, object path)] of the function sections that ld's
    --print-gc-sections output names as removed. A section of a comdat group carries
    the group's name in brackets, which is not part of the function's name."""
    removed = []
    for line in text.splitlines():
        m = GC_LINE.search(line)
        if not m:
            continue
        section, path = m.groups()
        section = section.split('[', 1)[0]
        if not section.startswith('.text.'):
            continue
        removed.append((section[len('.text.'):], path))
    return removed


@dataclass(frozen=True)
class Symbol:
    kind: str        # nm's letter: T/W global or weak, t/w local to its object
    file: str        # defining source file from the line tables, '' when none
    line: int


NM_LINE = re.compile(r'^(.+?\.o):[0-9a-fA-F]*\s+([A-Za-z])\s+(\S+)(?:\t(.*):(\d+))?$')


def parse_nm(text):
    """{object: {symbol: Symbol}} of the functions in `nm -A -l --defined-only` output."""
    objects = {}
    for line in text.splitlines():
        m = NM_LINE.match(line)
        if not m or m.group(2) not in 'TtWw':
            continue
        obj, kind, name, file, number = m.groups()
        objects.setdefault(obj, {})[name] = Symbol(kind, file or '', int(number) if number else 0)
    return objects


# ---------------------------------------------------------------------------------------
# The kept list.

@dataclass(frozen=True)
class Kept:
    pattern: str
    reason: str
    line: int


class KeptListError(Exception):
    pass


def parse_kept(text, where='kept list'):
    """[Kept] of the list's lines; a line with a name but no reason is an error."""
    entries = []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith('#'):
            continue
        name, sep, reason = line.partition(' -- ')
        if not sep or not reason.strip() or not name.strip():
            raise KeptListError(f'{where}:{number}: "NAME -- reason" expected, got {line!r}')
        entries.append(Kept(name.strip(), reason.strip(), number))
    return entries


def without_parameters(name):
    """The demangled name without its parameter list and the qualifiers after it:
    `A::f(int) const` -> `A::f`; a name without one is returned as it is."""
    head = re.sub(r'(\s*(const|volatile|&&|&|noexcept))*$', '', name)
    if not head.endswith(')'):
        return name
    depth = 0
    for i in range(len(head) - 1, -1, -1):
        if head[i] == ')':
            depth += 1
        elif head[i] == '(':
            depth -= 1
            if depth == 0:
                return head[:i]
    return name


def kept_matches(pattern, name):
    if '*' in pattern:
        regex = '.*'.join(re.escape(part) for part in pattern.split('*'))
        return re.fullmatch(regex, name) is not None
    return pattern == name or pattern == without_parameters(name)


# ---------------------------------------------------------------------------------------
# Deciding which functions neither program references.

@dataclass(frozen=True)
class Function:
    name: str        # demangled (of a template: its first instance)
    file: str
    line: int
    names: frozenset  # the demangled names of all its instances


# A captureless lambda's static invoker and its conversion to a function pointer: the
# compiler makes them for every such lambda, whether the program uses them or not.
LAMBDA_ARTIFACT = re.compile(r'\{lambda\([^{}]*\)#\d+\}::(_FUN\(|operator (?!\(\)))')


def unreferenced(links, symbols, defined, demangle, root=ROOT):
    """The functions neither program references, sorted by file, line and name.

    links    {program: (set of linked objects, [(section symbol, object)] removed)}
    symbols  {object: {symbol: Symbol}} of the project's objects (those of src/)
    defined  {program: set of symbols its output defines}
    demangle function from a list of symbols to their demangled names
    root     the project's folder: its src/ holds the project's own sources
    """
    # identity -> (symbol, object) of a copy that a program removed
    removed_ids = {}
    removed_by = {p: set() for p in links}
    for program, (_, removed) in links.items():
        for sym, obj in removed:
            if obj not in symbols:
                continue                       # not one of the project's objects
            info = symbols[obj].get(sym)
            local = info is not None and info.kind.islower()
            ident = (sym, obj) if local else (sym, None)
            removed_by[program].add((sym, obj))
            removed_ids.setdefault(ident, (sym, obj))

    def kept(ident):
        sym, obj = ident
        if obj is None:
            return any(sym in defined[p] for p in links)
        return any(obj in linked and (sym, obj) not in removed_by[p]
                   for p, (linked, _) in links.items())

    chosen = []
    for ident, (sym, obj) in removed_ids.items():
        if kept(ident):
            continue
        info = symbols[obj].get(sym)
        if info is None or not info.file:
            continue                           # written by the compiler, without a line
        file = project_file(info.file, root)
        if file is None:
            continue                           # a library's template made here
        chosen.append((sym, file, info.line))

    names = demangle([sym for sym, _, _ in chosen])
    sources = SourceLines(root)
    functions = {}
    for (sym, file, line), name in zip(chosen, names):
        if LAMBDA_ARTIFACT.search(name) or compiler_written(name, sources.line(file, line)):
            continue
        if compile_time(name, sources.line(file, line - 1), sources.line(file, line)):
            continue
        if 'Q_OBJECT' in sources.line(file, line):
            continue                           # tr() and the like, which Qt's macro writes
        # Constructors and destructors come in several copies of one name; a template's
        # instances share the line of its definition (their parameters may differ too).
        key = (file, line, without_template_args(without_parameters(name)))
        if key in functions:
            f = functions[key]
            if name != f.name:
                functions[key] = Function(min(f.name, name), file, line, f.names | {name})
        else:
            functions[key] = Function(name, file, line, frozenset({name}))
    listed = {n for f in functions.values() for n in f.names}
    result = [f for f in functions.values() if not enclosed_by_listed(f.name, listed)]
    return sorted(result, key=lambda f: (f.file, f.line, f.name))


def referenced(links, symbols, defined, demangle, root=ROOT):
    """The demangled names of the project's functions that some program keeps (its output
    defines the global name, or a program that links the object keeps its local copy's
    section); the arguments as for `unreferenced`."""
    removed_by = {p: {(sym, obj) for sym, obj in removed} for p, (_, removed) in links.items()}
    kept = set()
    for obj, table in symbols.items():
        for sym, info in table.items():
            if not info.file or sym in kept:
                continue
            if info.kind.islower():
                if not any(obj in linked and (sym, obj) not in removed_by[p]
                           for p, (linked, _) in links.items()):
                    continue
            elif not any(sym in defined[p] for p in links):
                continue
            if project_file(info.file, root) is not None:
                kept.add(sym)
    return set(demangle(sorted(kept)))


class SourceLines:
    """Lines of the project's source files, read once each."""

    def __init__(self, root):
        self.root, self.files = root, {}

    def line(self, file, number):
        if file not in self.files:
            try:
                with open(os.path.join(self.root, file), errors='replace') as f:
                    self.files[file] = f.read().split('\n')
            except OSError:
                self.files[file] = []
        lines = self.files[file]
        return lines[number - 1] if 0 < number <= len(lines) else ''


# Template arguments, innermost first; applied until none is left.
TEMPLATE_ARGS = re.compile(r'<[^<>]*>')


def without_template_args(name):
    while TEMPLATE_ARGS.search(name):
        name = TEMPLATE_ARGS.sub('', name)
    return name


def special_member(name):
    """('ctor'|'dtor'|'assign', class name) for a constructor, destructor or assignment
    operator, else None."""
    parts = without_template_args(without_parameters(name)).split('::')
    if len(parts) < 2:
        return None
    cls, member = parts[-2].split(' ')[-1], parts[-1]
    if member == cls:
        return 'ctor', cls
    if member == '~' + cls:
        return 'dtor', cls
    if member == 'operator=':
        return 'assign', cls
    return None


def compiler_written(name, source_line):
    """Whether a constructor, destructor or assignment is one the compiler wrote: its
    line (the class's head) does not declare it."""
    special = special_member(name)
    if special is None:
        return False
    kind, cls = special
    wanted = {'ctor': cls + '(', 'dtor': '~' + cls, 'assign': 'operator='}[kind]
    return wanted not in source_line.replace(' (', '(')


def compile_time(name, line_before, line):
    """Whether the function is constexpr: declared so, or a lambda's call operator, which
    is constexpr unless it says otherwise. Such a function may have run only while
    compiling (a static's initialiser, a table), which no link shows."""
    if re.search(r'\{lambda\([^{}]*\)#\d+\}::operator\(\)', name):
        return True
    return re.search(r'\b(constexpr|consteval)\b', line_before + ' ' + line) is not None


def project_file(path, root):
    """`src/...` for a file of the project's sources, else None. An object that the
    compiler cache made in another checkout names that checkout's file: the same path
    below a src/ folder stands for this one's."""
    path = os.path.normpath(os.path.join(root, path))
    rel = os.path.relpath(path, root)
    if rel.startswith('src' + os.sep):
        return rel
    parts = path.split(os.sep)
    for i, part in enumerate(parts):
        if part == 'src' and os.path.isfile(os.path.join(root, *parts[i:])):
            return os.path.join(*parts[i:])
    return None


def enclosed_by_listed(name, listed):
    """Whether the function is local to another listed function (`A::f()::{lambda()#1}::
    operator()() const` inside `A::f()`)."""
    for i in [m.start() for m in re.finditer(r'::', name)]:
        if name[:i] in listed:
            return True
    return False


# ---------------------------------------------------------------------------------------
# Building and linking.

def run(cmd, cwd=None):
    return subprocess.run(cmd, cwd=cwd, text=True, check=False,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def fail(message, output=''):
    if output:
        sys.stderr.write(output if output.endswith('\n') else output + '\n')
    print(f'unreferenced: {message}', file=sys.stderr)
    sys.exit(1)


def configure(build_dir, ccache, keep_inline):
    flags = '-ffunction-sections' + (' -fkeep-inline-functions' if keep_inline else '') + ' -g1'
    tools = run([os.path.join(ROOT, 'scripts', 'tool-args'), ccache, 'bfd'])
    if tools.returncode != 0:
        fail('scripts/tool-args failed', tools.stderr)
    # CMAKE_BUILD_TYPE=None adds no flags of its own: the build is unoptimised.
    cmd = ['cmake', '-S', ROOT, '-B', build_dir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=None',
           '-DQX7_TESTS=OFF', '-DQX7_BENCH=OFF', '-DQX7_SANITIZE=OFF', '-DQX7_TSAN=OFF',
           f'-DCMAKE_CXX_FLAGS={flags}', '-DCMAKE_C_FLAGS=-ffunction-sections -g1']
    cmd += shlex.split(tools.stdout)
    done = run(cmd)
    if done.returncode != 0:
        fail('configuring failed', done.stdout + done.stderr)


def ninja_inputs(build_dir, targets):
    """{target: [explicit and implicit inputs]} from `ninja -t query`."""
    out = run(['ninja', '-C', build_dir, '-t', 'query'] + list(targets))
    if out.returncode != 0:
        fail('ninja -t query failed', out.stdout + out.stderr)
    # target:
    #   input: RULE
    #     explicit input
    #     | implicit input
    #     || order-only input
    #   outputs:
    #     ...
    inputs, target, section = {}, None, None
    for line in out.stdout.splitlines():
        if not line.startswith(' '):
            target = line.rstrip(':')
            inputs[target] = []
        elif not line.startswith('    '):
            section = line.strip().split(':', 1)[0]
        elif section == 'input' and not line.strip().startswith('||'):
            inputs[target].append(line.strip().lstrip('| '))
    return inputs


def link_command(build_dir, program):
    """The arguments of the program's link command, without the shell glue around it."""
    out = run(['ninja', '-C', build_dir, '-t', 'commands', '-s', program])
    if out.returncode != 0:
        fail(f'no link command for {program}', out.stdout + out.stderr)
    text = out.stdout.strip()
    text = re.sub(r'^:\s*&&\s*', '', text)
    text = re.sub(r'\s*&&\s*:\s*$', '', text)
    if '&&' in text:
        fail(f'unexpected link command for {program}: {text}')
    return shlex.split(text)


def gc_link(build_dir, program, archives):
    """Links the program with its project archives opened up and the sections nothing
    references removed; returns (set of linked objects, ld's stderr)."""
    args = link_command(build_dir, program)
    out_path = os.path.join('unreferenced', program)
    new, seen, objects = [], set(), set()
    i = 0
    while i < len(args):
        a = args[i]
        if a == '-o':
            new += ['-o', out_path]
            i += 2
            continue
        if a.startswith('-fuse-ld='):
            i += 1
            continue
        if a in archives:
            if a not in seen:
                seen.add(a)
                new += archives[a]
                objects.update(archives[a])
        else:
            if a.endswith('.o'):
                objects.add(a)
            new.append(a)
        i += 1
    new += ['-fuse-ld=bfd', '-Wl,--gc-sections', '-Wl,--print-gc-sections']
    os.makedirs(os.path.join(build_dir, 'unreferenced'), exist_ok=True)
    done = run(new, cwd=build_dir)
    if done.returncode != 0:
        fail(f'linking {program} failed', done.stderr)
    return objects, done.stderr


def object_sources(build_dir):
    """{object path relative to the build folder: source file} from the compile database."""
    with open(os.path.join(build_dir, 'compile_commands.json')) as f:
        entries = json.load(f)
    sources = {}
    for e in entries:
        args = shlex.split(e['command'])
        if '-o' in args:
            sources[args[args.index('-o') + 1]] = e['file']
    return sources


def nm_symbols(build_dir, objects):
    """{object: {symbol: Symbol}}; nm reads the line tables faster for many objects at once."""
    objects = sorted(objects)
    batches = [objects[i:i + 40] for i in range(0, len(objects), 40)]

    def one(batch):
        out = run(['nm', '-A', '-l', '--defined-only'] + batch, cwd=build_dir)
        if out.returncode != 0:
            fail('nm failed', out.stderr)
        return parse_nm(out.stdout)
    symbols = {obj: {} for obj in objects}
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for part in pool.map(one, batches):
            symbols.update(part)
    return symbols


def defined_symbols(path):
    out = run(['nm', '--defined-only', path])
    if out.returncode != 0:
        fail(f'nm failed on {path}', out.stderr)
    return {parts[2] for parts in (l.split() for l in out.stdout.splitlines()) if len(parts) == 3}


def demangle(symbols):
    if not symbols:
        return []
    out = subprocess.run(['c++filt'], input='\n'.join(symbols) + '\n', text=True,
                         stdout=subprocess.PIPE, check=True)
    names = out.stdout.splitlines()
    if len(names) != len(symbols):
        fail('c++filt gave a different number of names')
    return names


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--build-dir', help='build folder (default build/unreferenced, '
                   'build/unreferenced-plain with --no-keep-inline)')
    p.add_argument('--jobs', type=int, default=3)
    p.add_argument('--ccache', default='auto', choices=('auto', 'on', 'off'))
    p.add_argument('--kept', default=os.path.join(ROOT, 'tools', 'unreferenced_kept.txt'))
    p.add_argument('--no-keep-inline', action='store_true',
                   help='leave out inline functions that no object uses')
    p.add_argument('--no-build', action='store_true',
                   help='use the build folder as it is (configured and built before)')
    args = p.parse_args(argv)

    try:
        with open(args.kept) as f:
            kept = parse_kept(f.read(), os.path.relpath(args.kept, ROOT))
    except (OSError, KeptListError) as e:
        print(f'unreferenced: {e}', file=sys.stderr)
        return 2

    build_dir = os.path.abspath(args.build_dir or os.path.join(
        ROOT, 'build', 'unreferenced-plain' if args.no_keep_inline else 'unreferenced'))
    os.environ.setdefault('CCACHE_BASEDIR', ROOT)
    os.environ.setdefault('CCACHE_NOHASHDIR', '1')
    os.environ.setdefault('CCACHE_SLOPPINESS', 'include_file_mtime,include_file_ctime')
    if not args.no_build:
        configure(build_dir, args.ccache, not args.no_keep_inline)

    program_inputs = ninja_inputs(build_dir, PROGRAMS)
    needed = sorted({i for ins in program_inputs.values() for i in ins
                     if not os.path.isabs(i)})
    # A project archive is one that ninja makes from compiled objects; the others (the
    # rebuilt Ogg archives) are linked as they are.
    archive_inputs = ninja_inputs(build_dir, [i for i in needed if i.endswith('.a')])
    archives = {a: ins for a, ins in archive_inputs.items()
                if ins and all(i.endswith('.o') for i in ins)}
    if not args.no_build:
        # The build's progress goes to standard error; standard output is the list.
        built = subprocess.run(['ninja', '-C', build_dir, '-j', str(args.jobs)] + needed,
                               stdout=sys.stderr, check=False)
        if built.returncode != 0:
            fail('the build failed')

    sources = object_sources(build_dir)
    src_dir = os.path.join(ROOT, 'src') + os.sep
    links, defined = {}, {}
    for program in PROGRAMS:
        objects, stderr = gc_link(build_dir, program, archives)
        links[program] = (objects, parse_gc_lines(stderr))
        defined[program] = defined_symbols(os.path.join(build_dir, 'unreferenced', program))
    own = {o for objects, _ in links.values() for o in objects
           if sources.get(o, '').startswith(src_dir)}
    symbols = nm_symbols(build_dir, own)

    functions = unreferenced(links, symbols, defined, demangle)
    return report(kept, functions, referenced(links, symbols, defined, demangle))


def report(kept, functions, referenced_names, out=None, err=None):
    """Prints the list of `functions` less those `kept` names, then names on `err` each
    kept entry that matches none of them: as calling a function a program references when
    it matches one of `referenced_names` (the status is then 3), else as stale. Answers
    the status."""
    out, err = out or sys.stdout, err or sys.stderr
    shown, hidden, used = [], 0, set()
    for f in functions:
        match = next((k for k in kept for n in sorted(f.names) if kept_matches(k.pattern, n)),
                     None)
        if match:
            hidden += 1
            used.add(match)
        else:
            shown.append(f)
    for f in shown:
        more = f' (and {len(f.names) - 1} other instances)' if len(f.names) > 1 else ''
        print(f'{f.file}:{f.line}: {f.name}{more}', file=out)
    status = 0
    for k in kept:
        if k in used:
            continue
        called = sorted(n for n in referenced_names if kept_matches(k.pattern, n))
        if called:
            print(f'unreferenced: kept entry (line {k.line}) names a function a program '
                  f'references, take it off the list: {k.pattern}: {", ".join(called)}',
                  file=err)
            status = 3
        else:
            print(f'unreferenced: stale kept entry (line {k.line}): {k.pattern}', file=err)
    print(f'{len(shown)} unreferenced functions ({hidden} kept on purpose not shown)', file=out)
    return status


if __name__ == '__main__':
    sys.exit(main())
