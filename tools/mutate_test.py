#!/usr/bin/env python3
"""Checks of tools/mutate.py: the mutants it makes of sample code, the code it leaves
alone, the seeded draw, and the in-place write with its restore.

  python3 tools/mutate_test.py
"""

import os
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
        self.assertEqual({k for k, _ in made}, {'const'})
        self.assertIn(('const', ((2, '{2, Do(2)},'),)), made)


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
