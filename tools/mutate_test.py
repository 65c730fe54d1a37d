#!/usr/bin/env python3
"""Checks of tools/mutate.py: the mutants it makes of sample code, the code it leaves
alone, the seeded draw, and the in-place write with its restore.

  python3 tools/mutate_test.py
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mutate  # noqa: E402  (the tool sits beside this file)


def code(text):
    return textwrap.dedent(text).strip('\n').split('\n')


def changes(lines, kind=None):
    """{(kind, ((line number, new text), ...))} of every mutant of the lines."""
    return {(m.kind, tuple((k + 1, t.strip()) for k, t in m.edits))
            for m in mutate.generate(lines) if kind is None or m.kind == kind}


def in_function(*body):
    return ['void F(int x, int n) {'] + ['    ' + b for b in body] + ['}']


class Kinds(unittest.TestCase):
    """Each kind of mutant, made from a line in a function body."""

    CASES = [
        # (body line, kind, expected new texts of that line)
        ('if (x < 5) G();', 'bound', {'if (x < 6) G();', 'if (x < 4) G();'}),
        ('if (5 >= x) G();', 'bound', {'if (6 >= x) G();', 'if (4 >= x) G();'}),
        ('if (x > 0) G();', 'bound', {'if (x > 1) G();'}),
        ('if (x < n) G();', 'compare', {'if (x <= n) G();'}),
        ('if (x <= n) G();', 'compare', {'if (x < n) G();'}),
        ('if (x > n) G();', 'compare', {'if (x >= n) G();'}),
        ('if (x >= n) G();', 'compare', {'if (x > n) G();'}),
        ('while (x == n) G();', 'compare', {'while (x != n) G();'}),
        ('if (x != n && y) G();', 'compare', {'if (x == n && y) G();'}),
        ('if (Ready(x)) G();', 'negate', {'if (!(Ready(x))) G();'}),
        ('} else if (x < n || y) {', 'negate', {'} else if (!(x < n || y)) {'}),
        ('while (Step()) G();', 'negate', {'while (!(Step())) G();'}),
        ('G(x + 0x1F);', 'const', {'G(x + 0x20);', 'G(x + 0x1E);'}),
        ('G(x + 0x0f);', 'const', {'G(x + 0x10);', 'G(x + 0x0e);'}),
        ('G(x << 8u);', 'const', {'G(x << 9u);', 'G(x << 7u);'}),
        ('G(0);', 'const', {'G(1);'}),
        ('G(1);', 'const', {'G(2);', 'G(0);'}),
        ('const int y = n * 10;', 'const', {'const int y = n * 11;', 'const int y = n * 9;'}),
        ('x = Read(n);', 'delete', {'{}'}),
        ('state.count += 2;', 'delete', {'{}'}),
        ('*out = x;', 'delete', {'{}'}),
        ('++x;', 'delete', {'{}'}),
        ('mask <<= 1;', 'delete', {'{}'}),
        ('table[x].value = 0;', 'delete', {'{}'}),
        ('emu::Put<8>(emu::kA, x);', 'delete', {'{}'}),
        ('g_menu->Close();', 'delete', {'{}'}),
        ('if (Ready(x)) G(); else H();', 'swap', {'if (Ready(x)) H(); else G();'}),
    ]

    def test_each_kind_on_sample_lines(self):
        for body, kind, expected in self.CASES:
            with self.subTest(body=body, kind=kind):
                made = {edits[0][1] for k, edits in changes(in_function(body), kind)}
                self.assertEqual(made, expected)

    def test_branch_swaps_on_adjacent_lines(self):
        forms = [
            (['if (Ready(x)) {', '    G();', '} else {', '    x = 2;', '}'],
             ((3, 'x = 2;'), (5, 'G();'))),
            (['if (Ready(x))', '    G();', 'else', '    x = 2;'],
             ((3, 'x = 2;'), (5, 'G();'))),
            (['if (Ready(x)) G();', 'else x = 2;'],
             ((2, 'if (Ready(x)) x = 2;'), (3, 'else G();'))),
        ]
        for body, edits in forms:
            with self.subTest(body=body):
                made = changes(in_function(*body))
                self.assertIn(('swap', edits), made)
                # Negating the condition would be the same program again.
                self.assertFalse([e for k, e in made if k == 'negate'])

    def test_no_swap_where_a_branch_is_more_than_one_statement(self):
        bodies = [
            ['if (Ready(x)) {', '    G();', '    H();', '} else {', '    x = 2;', '}'],
            ['if (Ready(x))', '    G();', 'else if (n)', '    x = 2;'],
            ['if (Ready(x)) {', '    G();', '} else {', '    x = 2;', '} y = 1;'],
        ]
        for body in bodies:
            with self.subTest(body=body):
                self.assertEqual(changes(in_function(*body), 'swap'), set())

    def test_a_case_label_is_not_moved_onto_another_label_of_its_switch(self):
        lines = in_function('switch (x) {', 'case 3: G(); break;', 'case 4: H(); break;', '}')
        self.assertEqual({e[0][1] for _, e in changes(lines, 'const')},
                         {'case 2: G(); break;', 'case 5: H(); break;'})


class LeftAlone(unittest.TestCase):
    """Code that must yield no mutant (or none of some kinds)."""

    def assert_untouched(self, lines, numbers):
        touched = {k + 1 for m in mutate.generate(lines) for k, _ in m.edits}
        self.assertFalse(touched & set(numbers), [m.change for m in mutate.generate(lines)])

    def test_comments_literals_and_preprocessor_lines(self):
        lines = code('''
            // if (x < 5) x = 1;
            /* x = 2;
               if (x > 3) G(4); */
            #define LIMIT 5
            #if LIMIT > 3
            #define TWICE(a) \\
                ((a) * 2)
            #endif
            void F(int x) {
                G("x < 5 == 7", 'a');  // y = 3;
            }
            ''')
        self.assert_untouched(lines, range(1, 9))
        made = {e[0][1] for _, e in changes(lines)}
        self.assertEqual(made, {'{}'})  # only the call; nothing inside its literals

    def test_logging_and_assertions_with_their_continuation_lines(self):
        lines = in_function(
            'std::fprintf(stderr, "[emu] %u at %u\\n", x + 1,',
            '             n - 1);',
            'btl::LogOnce(said, "a full ring");',
            'if (x > 3) LogOnce(said, "past 3");',
            'PendingCall("UiOpen", 0, {x, 2});',
            'SndLogWarn("bank %d", x + 2);',
            'printf("%d", x < 4);',
            'assert(x < 10);',
            'static_assert(sizeof(int) == 4,',
            '              "int of 4 bytes");',
            'ReportBadBank(path, 3);',
            'x = 7;')
        self.assert_untouched(lines, range(2, 13))
        self.assertTrue(changes(lines))

    def test_declarations_without_effect_and_function_headers(self):
        lines = code('''
            int Limit(int a = 5, bool b = x < 3);
            struct Pair {
                int a[4];
                int first = 2;
                Pair() = default;
                virtual int Get(int n = 1) const = 0;
            };
            template <int N>
            int Twice(int a, int b = 3,
                      int c = 4) {
                int buffer[16];
                int total = a * 2;
                return total;
            }
            ''')
        made = {(m.line, m.kind, m.edits[0][1].strip()) for m in mutate.generate(lines)}
        self.assertEqual(made, {
            (4, 'const', 'int first = 3;'), (4, 'const', 'int first = 1;'),
            (12, 'const', 'int total = a * 3;'), (12, 'const', 'int total = a * 1;'),
        })

    def test_one_line_function_bodies_are_mutated_but_not_their_headers(self):
        lines = ['bool Free(uint8_t link, int n = 4) { return (link & 0x80) != 0; }']
        made = {e[0][1] for _, e in changes(lines)}
        self.assertIn('bool Free(uint8_t link, int n = 4) { return (link & 0x81) != 0; }', made)
        self.assertIn('bool Free(uint8_t link, int n = 4) { return (link & 0x80) == 0; }', made)
        self.assertFalse([t for t in made if 'n = 5' in t or 'n = 3' in t])

    def test_statements_that_are_not_deleted(self):
        bodies = [
            'const uint8_t w = x + n;',         # a declaration: the later uses would not build
            'auto [a, b] = Split(x);',
            'std::vector<int> v(x);',
            'return G(x);',
            'x = 1; n = 2;',                    # two statements
            'G(x,',                             # a call going on on the next line
            '(void)x;',
        ]
        for body in bodies:
            with self.subTest(body=body):
                lines = in_function(body, '  n);' if body.endswith(',') else 'H();')
                self.assertNotIn(2, {e[0][0] for _, e in changes(lines, 'delete')})

    def test_template_arguments_and_shifts_are_no_comparisons(self):
        lines = in_function('std::array<uint8_t, 4> a{};', 'x = emu::Get<8>(emu::kA) >> 2;',
                            'y = std::vector<std::pair<int, int>>();')
        made = changes(lines)
        self.assertFalse([e for k, e in made if k in ('compare', 'bound')])
        self.assertFalse([e for k, e in made if '<9>' in e[0][1] or ', 5>' in e[0][1]])

    def test_initialiser_tables_get_constants_but_no_deletions(self):
        lines = code('''
            const Entry kEntries[] = {
                {1, Do(2)},
            };
            ''')
        made = changes(lines)
        self.assertEqual({k for k, _ in made}, {'data', 'const'})  # Do's argument is code
        self.assertIn(('data', ((2, '{2, Do(2)},'),)), made)


class DataTables(unittest.TestCase):
    """A constant in a brace-initialised table is a 'data' mutant; one in code a 'const'."""

    SOURCE = code('''
        static const uint8_t kSteps[] = {1, 2};
        const Entry kEntries[] = {
            {3, Do(4)},
            {5, [] { return 6; }},
        };
        static constexpr std::array<uint8_t, 2> kPair = {7, 8};
        int gLimit = 9;
        int F(int x) {
            static const int kLocal[] = {10,
                                         11};
            G({x, 12});
            int v = 13;
            if (x < v) return 14;
            return Pair{x, 15}.a;
            const bool y = OneOf(x, {16, 17});
            int work[2] = {18, 19};
        }
        ''')

    def test_constants_of_tables_apart_from_those_of_rules(self):
        kinds = {}
        for m in mutate.generate(self.SOURCE):
            if m.kind in ('data', 'const'):
                old = m.change.split('  ->  ')[0]
                kinds.setdefault(m.line, set()).add((m.kind, re.findall(r'\d+', old)[-1]))
        cases = [
            (1, 'data', '2'),    # an array at namespace scope
            (3, 'data', '3'),    # a row of a table of structs
            (3, 'const', '4'),   # an argument of a call in a row is code
            (4, 'data', '5'),
            (4, 'const', '6'),   # a lambda's body in a row is code
            (6, 'data', '8'),    # a constexpr array of a template type
            (7, 'const', '9'),   # a plain variable: not a table
            (9, 'data', '10'),   # a function's own constant table, over two lines
            (10, 'data', '11'),
            (11, 'const', '12'),  # braces of a call's argument
            (12, 'const', '13'),
            (13, 'const', '14'),
            (14, 'const', '15'),  # a temporary built in an expression
            (15, 'const', '17'),  # braces inside a constant's initialiser, not its own
            (16, 'const', '19'),  # a function's working array
        ]
        for line, kind, literal in cases:
            with self.subTest(line=line, literal=literal):
                self.assertIn((kind, literal), kinds.get(line, set()))
                other = 'const' if kind == 'data' else 'data'
                self.assertNotIn((other, literal), kinds.get(line, set()))


class Drawing(unittest.TestCase):

    def setUp(self):
        self.all = mutate.generate(in_function(*[f'x = G({k}) + {k * 3};' for k in range(1, 30)]))

    def test_a_seed_draws_the_same_mutants_in_line_order(self):
        first, total = mutate.draw(self.all, 7, seed=5)
        again, _ = mutate.draw(self.all, 7, seed=5)
        other, _ = mutate.draw(self.all, 7, seed=6)
        self.assertEqual(total, len(self.all))
        self.assertEqual(first, again)
        self.assertNotEqual(first, other)
        self.assertEqual(first, sorted(first, key=self.all.index))

    def test_lines_limit_the_candidates(self):
        drawn, total = mutate.draw(self.all, 1000, seed=1, lines=(10, 12))
        self.assertEqual({m.line for m in drawn}, {10, 11, 12})
        self.assertEqual(total, len(drawn))

    def test_a_mutant_keeps_every_other_byte(self):
        data = b'int F() {\r\n    return 7;\r\n}\r\n// \xff\x0c tail'
        lines, ends = mutate.split(data)
        m = next(m for m in mutate.generate(lines) if m.kind == 'const')
        self.assertEqual(mutate.apply(lines, ends, m), data.replace(b'7', b'8'))
        self.assertEqual(mutate.apply(lines, ends, mutate.Mutant(1, 'none', (), '')), data)


class InPlaceWrites(unittest.TestCase):

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        os.makedirs(os.path.join(self.root, 'src'))
        self.file = os.path.join(self.root, 'src', 'a.cpp')
        self.original = b'int a = 1;\n'
        with open(self.file, 'wb') as f:
            f.write(self.original)
        self.backup = os.path.join(self.root, 'build', 'mutate')

    def tearDown(self):
        self.tmp.cleanup()

    def read(self):
        with open(self.file, 'rb') as f:
            return f.read()

    def start(self, original=None):
        backup = mutate.InPlace(self.root, 'src/a.cpp')
        backup.claim()
        backup.begin(original or self.original)
        return backup

    def test_the_original_is_back_after_each_mutant_and_at_the_close(self):
        backup = self.start()
        backup.write(b'int a = 2;\n')
        self.assertEqual(self.read(), b'int a = 2;\n')
        backup.restore()
        self.assertEqual(self.read(), self.original)
        backup.write(b'int a = 0;\n')
        backup.close()
        self.assertEqual(self.read(), self.original)
        self.assertEqual(sorted(os.listdir(self.backup)), ['lock'])
        self.assertEqual(sorted(os.listdir(os.path.dirname(self.file))), ['a.cpp'])
        backup.lock.close()

    def test_the_next_file_of_a_run_keeps_the_lock_and_each_file_comes_back(self):
        second = os.path.join(self.root, 'src', 'b.cpp')
        with open(second, 'wb') as f:
            f.write(b'int b = 1;\n')
        backup = self.start()
        backup.write(b'int a = 2;\n')
        backup.close()
        backup.retarget('src/b.cpp')
        backup.begin(b'int b = 1;\n')
        backup.write(b'int b = 0;\n')
        with self.assertRaises(SystemExit):
            mutate.InPlace(self.root, 'src/b.cpp').claim()  # still this run's checkout
        backup.close()
        self.assertEqual(self.read(), self.original)
        with open(second, 'rb') as f:
            self.assertEqual(f.read(), b'int b = 1;\n')
        backup.lock.close()

    def killed_run(self, left):
        """A backup as a killed run leaves it, with `left` in the file."""
        backup = self.start()
        backup.write(b'int a = 2;\n')
        backup.lock.close()  # the run is gone
        with open(self.file, 'wb') as f:
            f.write(left)

    def test_a_run_killed_with_a_mutant_in_place_is_undone_before_anything_else(self):
        self.killed_run(b'int a = 2;\n')
        with self.assertRaises(SystemExit) as stop:
            mutate.InPlace(self.root, 'src/a.cpp').claim()
        self.assertIn('original bytes are back', str(stop.exception))
        self.assertEqual(self.read(), self.original)
        self.assertFalse(os.path.exists(os.path.join(self.backup, 'state.json')))
        backup = self.start()  # and the next run starts
        backup.close()
        backup.lock.close()

    def test_a_file_changed_since_the_killed_run_is_not_written_over(self):
        self.killed_run(b'int a = 3;  // edited by hand\n')
        with self.assertRaises(SystemExit) as stop:
            mutate.InPlace(self.root, 'src/a.cpp').claim()
        self.assertIn('neither', str(stop.exception))
        self.assertEqual(self.read(), b'int a = 3;  // edited by hand\n')
        with open(os.path.join(self.backup, 'original'), 'rb') as f:
            self.assertEqual(f.read(), self.original)

    def test_a_second_run_in_the_same_checkout_is_refused(self):
        first = self.start()
        with self.assertRaises(SystemExit) as stop:
            mutate.InPlace(self.root, 'src/a.cpp').claim()
        self.assertIn('another mutation run', str(stop.exception))
        first.close()
        first.lock.close()

    def test_a_run_over_its_time_ends_the_whole_process_group(self):
        marker = os.path.join(self.root, 'child')
        script = f'sleep 30 & echo $! > {marker}; wait'
        began = time.monotonic()
        status, _ = mutate.run(['sh', '-c', script], self.root, timeout=0.2)
        self.assertIsNone(status)
        self.assertLess(time.monotonic() - began, 5)
        with open(marker) as f:
            child = int(f.read())
        self.assertFalse(alive(child))


def write_files(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(textwrap.dedent(text).lstrip('\n'))


@unittest.skipUnless(all(shutil.which(t) for t in ('ninja', 'g++', 'nm')), 'needs ninja, g++ and nm')
class TestsFromTheBuild(unittest.TestCase):
    """Which test binaries a file's mutants are run against, read from a small real build:
    three test binaries and a helper object that every one of them links."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        write_files(root, {
            'src/x/a.h': '''
                int A(int v);
                inline int AInline() { return 1; }
                ''',
            'src/x/a.cpp': '''
                #include "x/a.h"
                int A(int v) { return v + 1; }
                ''',
            'src/x/b.h': '''
                int B();
                extern const int kBTable[2];
                ''',
            'src/x/b.cpp': '''
                #include "x/b.h"
                #include "x/a.h"
                const int kBTable[2] = {1, 2};
                int B() { return A(kBTable[0]); }
                ''',
            # Calls A through its header.
            'tests/a_test.cpp': '''
                #include "x/a.h"
                int UseA() { return A(2); }
                ''',
            # Reads B's table, and includes a.h for its inline function only.
            'tests/b_test.cpp': '''
                #include "x/b.h"
                #include "x/a.h"
                int UseB() { return B() + kBTable[1] + AInline(); }
                ''',
            # Declares B by hand.
            'tests/c_test.cpp': '''
                int B();
                int UseBByHand() { return B(); }
                ''',
            # Linked into every test binary (as the program's start-up is): not a test.
            'tests/start.cpp': '''
                #include "x/a.h"
                #include "x/b.h"
                int Start() { return A(0) + B(); }
                ''',
            'build/build.ninja': '''
                rule cxx
                  command = g++ -MD -MF $out.d -I../src -c $in -o $out
                  depfile = $out.d
                  deps = gcc
                rule link
                  command = g++ $in -o $out
                build CMakeFiles/core.dir/src/x/a.cpp.o: cxx ../src/x/a.cpp
                build CMakeFiles/core.dir/src/x/b.cpp.o: cxx ../src/x/b.cpp
                build tests/CMakeFiles/start.dir/start.cpp.o: cxx ../tests/start.cpp
                build tests/CMakeFiles/qx7_a_tests.dir/a_test.cpp.o: cxx ../tests/a_test.cpp
                build tests/CMakeFiles/qx7_b_tests.dir/b_test.cpp.o: cxx ../tests/b_test.cpp
                build tests/CMakeFiles/qx7_c_tests.dir/c_test.cpp.o: cxx ../tests/c_test.cpp
                build tests/qx7_a_tests: link tests/CMakeFiles/qx7_a_tests.dir/a_test.cpp.o $
                    tests/CMakeFiles/start.dir/start.cpp.o | libcore.a
                build tests/qx7_b_tests: link tests/CMakeFiles/qx7_b_tests.dir/b_test.cpp.o $
                    tests/CMakeFiles/start.dir/start.cpp.o | libcore.a
                build tests/qx7_c_tests: link tests/CMakeFiles/qx7_c_tests.dir/c_test.cpp.o $
                    tests/CMakeFiles/start.dir/start.cpp.o | libcore.a
                build libcore.a: phony CMakeFiles/core.dir/src/x/a.cpp.o CMakeFiles/core.dir/src/x/b.cpp.o
                ''',
        })
        cls.root = root
        build = os.path.join(root, 'build')
        with open(os.path.join(build, 'build.ninja')) as f:
            objects = [line.split(':')[0][len('build '):] for line in f
                       if line.startswith('build ') and '.o: cxx' in line]
        subprocess.run(['ninja', '-C', build, *objects], check=True, capture_output=True)
        binaries = [os.path.join(build, 'tests', f'qx7_{k}_tests') for k in 'abc']
        cls.graph = mutate.BuildGraph(build, binaries)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_a_file_is_run_against_the_binaries_whose_tests_use_it(self):
        cases = [
            # A .cpp: the tests that call its functions or read its tables, also when they
            # declare them by hand; not those that only include its header.
            ('src/x/a.cpp', ['qx7_a_tests']),
            ('src/x/b.cpp', ['qx7_b_tests', 'qx7_c_tests']),
            # A header: the tests that include it, directly or through another header.
            ('src/x/a.h', ['qx7_a_tests', 'qx7_b_tests']),
            ('src/x/b.h', ['qx7_b_tests']),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                found = self.graph.binaries_for(os.path.join(self.root, path))
                self.assertEqual([os.path.basename(b) for b in found], expected)

    def test_a_file_the_build_does_not_compile_has_no_tests(self):
        self.assertIsNone(self.graph.binaries_for(os.path.join(self.root, 'src/x/unbuilt.cpp')))


TOOLS = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(os.path.dirname(TOOLS), 'scripts')
# What the runs below need of the system, besides the stand-ins they make.
SYSTEM_TOOLS = ('bash', 'sh', 'env', 'git', 'mktemp', 'seq', 'tail', 'od', 'tr', 'sleep', 'rm',
                'mkdir', 'cat', 'grep', 'kill', 'touch', 'ctest')


@unittest.skipUnless(all(shutil.which(t) for t in SYSTEM_TOOLS), 'needs git and ctest')
class HarnessFailures(unittest.TestCase):
    """Whole runs of the tool in a small checkout, through the real scripts/with-xvfb,
    scripts/run-test-entry and CTest, with a stand-in display server, build and test
    program: a run whose tests could not start is an error, never a caught mutant."""

    XVFB = {
        'works': 'echo 99 >&3\nexec sleep 60\n',
        'fails': 'echo "cannot open the display" >&2\nexit 1\n',
        # Starts for the unmutated run, then no more.
        'works once': 'if [ -e "$0.used" ]; then exit 1; fi\ntouch "$0.used"\necho 99 >&3\nexec sleep 60\n',
    }
    NINJA = {
        'builds': 'exit 0\n',
        'fails': 'echo "FAILED: CMakeFiles/core.dir/src/a.cpp.o"\necho "a.cpp:2: error: x"\nexit 1\n',
    }
    # The test program: passes on the original file only, fails, crashes, or passes.
    PROGRAM = {
        'checks': 'grep -q "x + 7;" "$ROOT/src/a.cpp"\n',
        'fails': 'echo "a_test.cpp:3: Failure"\nexit 1\n',
        'crashes': 'kill -SEGV $$\n',
        'passes': 'exit 0\n',
        'missing': None,
    }

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, 'checkout')
        write_files(self.root, {'src/a.cpp': '''
            int F(int x) {
                return x + 7;
            }
            '''})
        os.makedirs(os.path.join(self.root, 'scripts'))
        for name in ('with-xvfb', 'run-test-entry'):
            shutil.copy2(os.path.join(SCRIPTS, name), os.path.join(self.root, 'scripts', name))
        self.build = os.path.join(self.root, 'build', 'test')
        os.makedirs(os.path.join(self.build, 'tests'))
        self.bin = os.path.join(self.tmp.name, 'bin')
        os.makedirs(self.bin)
        for tool in SYSTEM_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))

    def tearDown(self):
        self.tmp.cleanup()

    def script(self, path, body):
        with open(path, 'w') as f:
            f.write('#!/bin/sh\n' + body)
        os.chmod(path, 0o755)

    def entries(self, names, program='qx7_a_tests'):
        """A CTest file as CMake writes one: each entry runs the test program through
        scripts/run-test-entry."""
        with open(os.path.join(self.build, 'CTestTestfile.cmake'), 'w') as f:
            for name in names:
                run = os.path.join(self.root, 'scripts', 'run-test-entry')
                home = os.path.join(self.build, 'test-homes', name)
                f.write(f'add_test([=[{name}]=] "{run}" "{home}" "{self.build}/tests/{program}")\n')

    def stand_ins(self, xvfb='works', ninja='builds', program='checks',
                  names=('a.shard-1-of-2', 'a.shard-2-of-2', 'b.all'), no_ctest=False):
        self.script(os.path.join(self.bin, 'Xvfb'), self.XVFB[xvfb])
        if os.path.exists(os.path.join(self.bin, 'Xvfb.used')):
            os.remove(os.path.join(self.bin, 'Xvfb.used'))
        self.script(os.path.join(self.bin, 'ninja'), self.NINJA[ninja])
        program_path = os.path.join(self.build, 'tests', 'qx7_a_tests')
        if self.PROGRAM[program]:
            self.script(program_path, self.PROGRAM[program])
        elif os.path.exists(program_path):
            os.remove(program_path)
        self.entries(names)
        ctest = os.path.join(self.bin, 'ctest')
        if no_ctest and os.path.lexists(ctest):
            os.remove(ctest)
        elif not no_ctest and not os.path.lexists(ctest):
            os.symlink(shutil.which('ctest'), ctest)
        return {'PATH': self.bin, 'ROOT': self.root, 'HOME': self.tmp.name}

    def run_tool(self, **settings):
        """A whole run on two mutants: its output and each mutant's outcome."""
        env = self.stand_ins(**settings)
        if not os.path.isdir(os.path.join(self.root, '.git')):
            git = ['git', '-c', 'user.name=t', '-c', 'user.email=t@t', '-c', 'commit.gpgsign=false',
                   '-C', self.root]
            subprocess.run(['git', 'init', '-q', self.root], check=True)
            subprocess.run(git + ['add', 'src'], check=True)
            subprocess.run(git + ['commit', '-qm', 'a'], check=True)
        done = subprocess.run([sys.executable, os.path.join(TOOLS, 'mutate.py'), 'src/a.cpp',
                               '--tests', 'a', '--max', '2'], cwd=self.root, env=env,
                              capture_output=True, text=True, timeout=60)
        outcomes = re.findall(r'^\[\d+/2\] src/a\.cpp:2 .* => ([a-z]+(?: [a-z]+)*?)(?::| \(|$)',
                              done.stdout, re.M)
        return done, outcomes

    def run_tests(self, **settings):
        """One test run of the a.* entries: (outcome, why)."""
        env = self.stand_ins(**settings)
        args = mutate.argparse.Namespace(root=self.root, build_dir=self.build, jobs=2)
        log = os.path.join(self.tmp.name, 'test.log')
        saved = os.environ.copy()
        os.environ.clear()
        os.environ.update(env)
        try:
            outcome, _, why = mutate.tests_pass(args, ['a.shard-1-of-2', 'a.shard-2-of-2'], 30, log,
                                                fail_fast=True)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        return outcome, why

    def test_a_test_run_that_cannot_start_is_an_error_and_a_failing_test_a_catch(self):
        cases = [
            # (what happens, stand-ins, outcome, what the report says)
            ('no display server', {'xvfb': 'fails'}, 'error', 'with-xvfb: Xvfb failed to start'),
            ('no CTest entry', {'names': ('b.all',)}, 'error', 'ctest: No tests were found'),
            ('no test program', {'program': 'missing'}, 'error', 'run-test-entry: no test program'),
            ('no ctest', {'no_ctest': True}, 'error', 'ctest'),
            ('a test fails', {'program': 'fails'}, 'caught', None),
            ('a test crashes', {'program': 'crashes'}, 'caught', None),
        ]
        for what, settings, outcome, said in cases:
            with self.subTest(what):
                got, why = self.run_tests(**settings)
                self.assertEqual(got, outcome, why)
                if said:
                    self.assertIn(said, why)

    def test_each_mutant_is_an_error_when_no_test_could_run(self):
        cases = [
            ('no display server', {'xvfb': 'fails'}, 'with-xvfb: Xvfb failed to start'),
            ('the unmutated tree does not build', {'ninja': 'fails'}, 'does not build'),
            ('no display server after the unmutated run', {'xvfb': 'works once'},
             'with-xvfb: Xvfb failed to start'),
        ]
        for what, settings, said in cases:
            with self.subTest(what):
                done, outcomes = self.run_tool(**settings)
                self.assertEqual(outcomes, ['error', 'error'], done.stdout + done.stderr)
                self.assertIn(said, done.stdout)
                self.assertRegex(done.stdout, r'rules 2: caught 0, survived 0, .*error 2')
                self.assertEqual(done.returncode, 1)

    def test_the_survivors_are_listed_again_at_the_end(self):
        done, outcomes = self.run_tool(program='passes')
        self.assertEqual(outcomes, ['survived', 'survived'], done.stdout + done.stderr)
        self.assertEqual(done.returncode, 0)
        tail = done.stdout.split('survived (2):\n', 1)[1]
        self.assertEqual(tail.split('\n')[:2], ['  src/a.cpp:2  const    + 7;  ->  + 8;',
                                                '  src/a.cpp:2  const    + 7;  ->  + 6;'])


def alive(pid):
    # A process that has ended but is not reaped yet (its parent is gone) counts as ended.
    for _ in range(50):
        try:
            with open(f'/proc/{pid}/stat') as f:
                state = f.read().rsplit(')', 1)[1].split()[0]
        except FileNotFoundError:
            return False
        if state in ('Z', 'X'):
            return False
        time.sleep(0.05)
    return True


if __name__ == '__main__':
    unittest.main()
