#!/usr/bin/env python3
"""Checks of tools/unreferenced.py: which functions of two small programs, linked by GNU ld
with --print-gc-sections, it lists as referenced by neither, how it reads the kept list, and
how it reports kept entries that match nothing or name a function a program references.

  python3 tools/unreferenced_test.py
"""

import io
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unreferenced  # noqa: E402  (the tool sits beside this file)

# Two programs sharing one object, built as the tool builds the real ones. The comments
# say which functions neither program references. Each object has its own copy of the
# inline members; the linker keeps program one's copy of Gauge::Used (which shared.o
# calls) and removes program two's.
FIXTURE = {
    'src/gauge.h': '''
        struct Gauge {
          Gauge() = default;
          explicit Gauge(int start) : value(start) {}   // neither
          int Used() { return value; }
          int Unused() { return 2; }          // neither
          int value = 1;
        };
        int CalledByOne();
        int CalledByTwo();
        int CalledByNone();
    ''',
    'src/shared.cpp': '''
        #include <vector>
        #include "gauge.h"
        static int StaticUnused() { return 4; }   // neither
        namespace { int Helper() { return 5; } }
        int CalledByOne() {
          auto get = [] { return 6; };
          return Helper() + get() + Gauge().Used();
        }
        constexpr int Twice(int x) { return 2 * x; }
        constexpr int kSeven = Twice(3) + 1;       // Twice runs only while compiling
        int CalledByTwo() {
          static const int eight = [] { return 8; }();  // the lambda too
          return kSeven + eight;
        }
        struct Named { std::vector<int> v; };      // its implicit members: the compiler's
        template <int N> int Scaled(const int (&)[N]) { return N; }
        int CalledByNone() {                       // neither
          Named n;
          n.v.push_back(1);
          auto get = [] { return 8; };
          const int one[1] = {}, two[2] = {};
          return n.v[0] + get() + Scaled(one) + Scaled(two);
        }
    ''',
    'src/one.cpp': '''
        #include "gauge.h"
        int main() { return CalledByOne(); }
    ''',
    'src/two.cpp': '''
        #include "gauge.h"
        namespace { int Helper() { return 9; } }  // neither: this object's own copy
        int main() { return CalledByTwo(); }
    ''',
}
FLAGS = ['-O0', '-g1', '-ffunction-sections', '-fkeep-inline-functions']


class TwoPrograms(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.root = cls.tmp.name
        for path, text in FIXTURE.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(textwrap.dedent(text))
        for name in ('shared', 'one', 'two'):
            subprocess.run(['g++', *FLAGS, '-c', f'src/{name}.cpp', '-o', f'{name}.o'],
                           cwd=root, check=True)
        links, defined = {}, {}
        for program, objects in (('one', ['one.o', 'shared.o']), ('two', ['two.o', 'shared.o'])):
            done = subprocess.run(['g++', *FLAGS, *objects, '-o', program, '-fuse-ld=bfd',
                                   '-Wl,--gc-sections', '-Wl,--print-gc-sections'],
                                  cwd=root, check=True, text=True, stderr=subprocess.PIPE)
            links[program] = (set(objects), unreferenced.parse_gc_lines(done.stderr))
            nm = subprocess.run(['nm', '--defined-only', program], cwd=root, check=True,
                                text=True, stdout=subprocess.PIPE).stdout
            defined[program] = {l.split()[2] for l in nm.splitlines() if len(l.split()) == 3}
        nm = subprocess.run(['nm', '-A', '-l', '--defined-only', 'one.o', 'two.o', 'shared.o'],
                            cwd=root, check=True, text=True, stdout=subprocess.PIPE).stdout
        symbols = unreferenced.parse_nm(nm)
        cls.listed = unreferenced.unreferenced(links, symbols, defined, unreferenced.demangle,
                                               root=root)
        cls.referenced = unreferenced.referenced(links, symbols, defined, unreferenced.demangle,
                                                 root=root)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_lists_what_neither_program_references_once_each(self):
        self.assertEqual([(f.file, f.name) for f in self.listed], [
            ('src/gauge.h', 'Gauge::Gauge(int)'),
            ('src/gauge.h', 'Gauge::Unused()'),
            ('src/shared.cpp', 'StaticUnused()'),
            ('src/shared.cpp', 'int Scaled<1>(int const (&) [1])'),
            ('src/shared.cpp', 'CalledByNone()'),
            ('src/two.cpp', '(anonymous namespace)::Helper()'),
        ])

    def test_one_entry_for_all_instances_of_a_template(self):
        scaled = next(f for f in self.listed if 'Scaled' in f.name)
        self.assertEqual(scaled.names, {'int Scaled<1>(int const (&) [1])',
                                        'int Scaled<2>(int const (&) [2])'})

    def test_names_the_defining_line(self):
        def line_of(path, text):
            lines = textwrap.dedent(FIXTURE[path]).split('\n')
            return next(n for n, l in enumerate(lines, 1) if text in l)
        lines = {f.name: f.line for f in self.listed}
        self.assertEqual(lines['Gauge::Unused()'], line_of('src/gauge.h', 'int Unused()'))
        self.assertEqual(lines['CalledByNone()'], line_of('src/shared.cpp', 'int CalledByNone()'))

    def test_names_the_functions_a_program_references(self):
        for name in ('CalledByOne()', 'CalledByTwo()', 'Gauge::Used()', 'main',
                     '(anonymous namespace)::Helper()'):  # shared.o's copy
            with self.subTest(name=name):
                self.assertIn(name, self.referenced)
        for name in ('CalledByNone()', 'Gauge::Unused()', 'StaticUnused()', 'Gauge::Gauge(int)'):
            with self.subTest(name=name):
                self.assertNotIn(name, self.referenced)

    def report(self, kept_text):
        out, err = io.StringIO(), io.StringIO()
        status = unreferenced.report(unreferenced.parse_kept(textwrap.dedent(kept_text)),
                                     self.listed, self.referenced, out, err)
        return status, out.getvalue(), err.getvalue()

    def test_kept_entries_leave_the_list_and_one_that_matches_nothing_is_stale(self):
        status, out, err = self.report('''
            Gauge::Unused() -- a service
            *Scaled<* -- a service
            Gone::Away() -- renamed since
        ''')
        self.assertEqual(status, 0)
        self.assertNotIn('Gauge::Unused', out)
        self.assertNotIn('Scaled', out)
        self.assertIn('src/shared.cpp', out)
        self.assertTrue(out.endswith('4 unreferenced functions (2 kept on purpose not shown)\n'), out)
        self.assertEqual(err, 'unreferenced: stale kept entry (line 4): Gone::Away()\n')

    def test_a_kept_entry_whose_function_a_program_references_fails_the_run(self):
        # CalledByOne has a caller in program one, Gauge::Used in both: their lines are
        # no longer true. A pattern that still matches an unreferenced function is.
        status, out, err = self.report('''
            Gauge::Unused() -- a service
            CalledByOne -- no caller yet
            Gauge::Use* -- no caller yet
            CalledBy* -- the one without a caller
        ''')
        self.assertEqual(status, 3)
        self.assertEqual(err.splitlines(), [
            'unreferenced: kept entry (line 3) names a function a program references, '
            'take it off the list: CalledByOne: CalledByOne()',
            'unreferenced: kept entry (line 4) names a function a program references, '
            'take it off the list: Gauge::Use*: Gauge::Used()',
        ])
        self.assertIn('StaticUnused()', out, 'the list is still made')
        self.assertNotIn('CalledByNone', out)


class CompilerWritten(unittest.TestCase):

    def test_special_members_that_their_line_does_not_declare(self):
        cases = [
            # (demangled name, the source line it is given, written by the compiler)
            ('Named::Named()', 'struct Named {', True),
            ('Named::~Named()', 'struct Named {', True),
            ('Named::operator=(Named&&)', 'struct Named {', True),
            ('ns::Box<int>::Box(ns::Box<int> const&)', 'class Box {', True),
            ('Named::Named(int)', '    explicit Named(int start) : v(start) {}', False),
            ('Named::~Named()', 'Named::~Named() {', False),
            ('ns::Box<int>::Box()', '    Box () = default;', False),
            ('Named::operator=(Named const&)', '    Named& operator=(const Named&) {', False),
            ('Named::Reset()', 'struct Named {', False),
            ('Reset()', 'void Reset() {', False),
        ]
        for name, line, expected in cases:
            with self.subTest(name=name, line=line):
                self.assertEqual(unreferenced.compiler_written(name, line), expected)


class KeptList(unittest.TestCase):

    def test_entries_and_their_reasons(self):
        entries = unreferenced.parse_kept(textwrap.dedent('''
            # services kept on purpose

            Settings::Reset() -- the launcher's reset button
            Table::Debug* --  printed by the debug overlay
        '''))
        self.assertEqual([(k.pattern, k.reason, k.line) for k in entries], [
            ("Settings::Reset()", "the launcher's reset button", 4),
            ('Table::Debug*', 'printed by the debug overlay', 5),
        ])

    def test_a_line_without_a_reason_is_an_error(self):
        for text in ('A::f()', 'A::f() --', 'A::f() --   ', ' -- a reason', 'A::operator--()'):
            with self.subTest(text=text):
                with self.assertRaisesRegex(unreferenced.KeptListError, 'kept:1:'):
                    unreferenced.parse_kept(text, 'kept')

    def test_matching(self):
        cases = [
            # (pattern, demangled name, matches)
            ('A::f(int)', 'A::f(int)', True),
            ('A::f', 'A::f(int)', True),
            ('A::f', 'A::f(char const*) const', True),
            ('A::f', 'A::ff(int)', False),
            ('A::f', 'B::A::f(int)', False),
            ('A::f(int)', 'A::f(int) const', False),
            ('A::operator()', 'A::operator()(int) &&', True),
            ('A::Debug*', 'A::DebugDump(std::vector<int, std::allocator<int> > const&)', True),
            ('*::Debug*', 'A::DebugDump()', True),
            ('A::Debug*', 'B::DebugDump()', False),
            ('f', 'f(std::function<void (int)>)', True),
        ]
        for pattern, name, expected in cases:
            with self.subTest(pattern=pattern, name=name):
                self.assertEqual(unreferenced.kept_matches(pattern, name), expected)


if __name__ == '__main__':
    unittest.main()
