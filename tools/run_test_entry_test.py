#!/usr/bin/env python3
"""Checks of scripts/run-test-entry's side-by-side runs (QX7_SIDE_BY_SIDE), with a small
shell program standing in for a test binary: it does what its GTEST_FILTER names (end at
once, fail, wait for a gate file, or hang with a child of its own)."""
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RUN = os.path.join(HERE, '..', 'scripts', 'run-test-entry')

STAND_IN = r'''#!/usr/bin/env bash
case "$GTEST_FILTER" in
  Quick.*) echo "quick ran" ;;
  Fails.*) echo "fails ran"; exit 3 ;;
  Gate.*)
    echo "gate waiting"
    while [[ ! -e "$GATE" ]]; do sleep 0.05; done
    echo "gate passed" ;;
  Hang*)
    sleep 300 &
    echo $! >"$XDG_DATA_HOME/child.pid"
    echo "hang step 3"
    wait ;;
esac
'''


def alive(pid):
    """True while the process runs (a zombie has ended)."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except FileNotFoundError:
        return False


class SideBySide(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='run-test-entry-')
        self.addCleanup(shutil.rmtree, self.root, True)
        self.program = os.path.join(self.root, 'stand-in')
        with open(self.program, 'w') as f:
            f.write(STAND_IN)
        os.chmod(self.program, 0o755)
        self.home = os.path.join(self.root, 'home')
        self.gate = os.path.join(self.root, 'gate')

    def start(self, filters, stop=None):
        env = dict(os.environ, QX7_SIDE_BY_SIDE=' '.join(filters), GATE=self.gate)
        env.pop('QX7_SIDE_BY_SIDE_STOP', None)
        if stop is not None:
            env['QX7_SIDE_BY_SIDE_STOP'] = str(stop)
        proc = subprocess.Popen([RUN, self.home, self.program], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        return proc

    def read_until(self, proc, text, seconds=20):
        """What the entry printed up to and including a line holding text; fails when it
        does not come within the time (which only passes when the entry holds it back)."""
        out = b''
        deadline = time.monotonic() + seconds
        while text.encode() not in out:
            left = deadline - time.monotonic()
            self.assertGreater(left, 0, 'not printed in time: %r; printed: %r' % (text, out))
            ready, _, _ = select.select([proc.stdout], [], [], left)
            if ready:
                chunk = os.read(proc.stdout.fileno(), 4096)
                self.assertTrue(chunk, 'the entry ended before printing %r: %r' % (text, out))
                out += chunk
        return out.decode()

    def test_each_run_is_printed_as_soon_as_it_ends(self):
        proc = self.start(['Gate.*', 'Fails.*', 'Quick.*'])
        # The gate run is still waiting, yet the two that ended are in the log already.
        early = self.read_until(proc, 'quick ran')
        early += self.read_until(proc, 'fails ran') if 'fails ran' not in early else ''
        self.assertIn('=== GTEST_FILTER=Quick.*: exit status 0\nquick ran\n', early)
        self.assertIn('=== GTEST_FILTER=Fails.*: exit status 3\nfails ran\n', early)
        self.assertNotIn('Gate', early)
        open(self.gate, 'w').close()
        rest = proc.communicate(timeout=20)[0].decode()
        self.assertIn('=== GTEST_FILTER=Gate.*: exit status 0\ngate waiting\ngate passed\n', rest)
        # The entry fails with the first failed run of the filters' order.
        self.assertEqual(proc.returncode, 3)

    def test_runs_going_at_the_stop_time_are_stopped_with_their_output(self):
        hanging = ['HangA.*', 'HangB.*', 'HangC.*', 'HangD.*']
        began = time.monotonic()
        proc = self.start(hanging + ['Late.*'], stop=1)
        out = proc.communicate(timeout=60)[0].decode()
        self.assertLess(time.monotonic() - began, 30)
        self.assertEqual(proc.returncode, 124)
        for n, name in enumerate(hanging, 1):
            self.assertRegex(out, re.escape('=== GTEST_FILTER=%s: stopped after ' % name) +
                             r"\d+ s, still running at the entry's time limit\nhang step 3\n")
            # The run's own child was stopped with it.
            with open(os.path.join(self.home, str(n), 'child.pid')) as f:
                child = int(f.read())
            for _ in range(100):
                if not alive(child):
                    break
                time.sleep(0.05)
            self.assertFalse(alive(child), 'the child of %s still runs' % name)
        self.assertIn("=== GTEST_FILTER=Late.*: not started, the entry's time limit came first\n", out)

    def test_an_entry_whose_every_run_was_started_and_stopped_fails(self):
        # No run left unstarted: the stopped runs alone must fail the entry.
        hanging = ['HangA.*', 'HangB.*']
        proc = self.start(hanging, stop=1)
        out = proc.communicate(timeout=60)[0].decode()
        self.assertEqual(proc.returncode, 124)
        for name in hanging:
            self.assertIn('=== GTEST_FILTER=%s: stopped after ' % name, out)
        self.assertNotIn('not started', out)

    def test_runs_that_end_in_time_are_not_touched_by_the_stop(self):
        proc = self.start(['Quick.*', 'Quick.*'], stop=30)
        began = time.monotonic()
        out = proc.communicate(timeout=20)[0].decode()
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(out.count('exit status 0\nquick ran\n'), 2)
        self.assertLess(time.monotonic() - began, 10)  # it does not wait for the stop time

    def test_a_stop_time_that_is_no_number_is_refused(self):
        proc = self.start(['Quick.*'], stop='soon')
        out = proc.communicate(timeout=20)[0].decode()
        self.assertEqual(proc.returncode, 125)
        self.assertIn('run-test-entry: QX7_SIDE_BY_SIDE_STOP must be a whole number', out)


if __name__ == '__main__':
    unittest.main()
