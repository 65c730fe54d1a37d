#!/usr/bin/env python3
"""Checks of scripts/check-layers on a small tree of its own: each way a lower folder can
reach a higher one (a relative include, an include resolved through -I src, a header of
another ending, an include the preprocessor computes, a function declared by hand) must
fail the check, and the clean tree must pass. The build cases configure and build the
small tree with CMake and Ninja, as the project's own build does."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, '..', 'scripts', 'check-layers')

LAYERS = """# bottom first
common
machine
store
game
app
"""

CMAKE = """cmake_minimum_required(VERSION 3.16)
project(layers_fixture CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/*.cpp)
add_library(core STATIC ${sources})
target_include_directories(core PUBLIC ${CMAKE_SOURCE_DIR}/src)
"""

FILES = {
    'CMakeLists.txt': CMAKE,
    'src/LAYERS': LAYERS,
    'src/common/log.h': 'int CommonLog(int);\n',
    'src/common/log.cpp': '#include "common/log.h"\nint CommonLog(int v) { return v; }\n',
    'src/machine/memory.h': 'int MachineRead(int);\n',
    'src/machine/memory.cpp': ('#include "machine/memory.h"\n#include "../common/log.h"\n'
                               'int MachineRead(int a) { return CommonLog(a); }\n'),
    'src/store/buttons.cpp': ('#include <machine/memory.h>\n'
                              'int StoreButtons() { return MachineRead(1); }\n'),
    'src/game/field/field_game.h': 'int FieldThing();\n',
    'src/game/field/field_game.inl': 'inline int FieldInline() { return 3; }\n',
    'src/game/field/field_game.cpp': ('#include "field_game.h"\n'
                                      'int FieldThing() { return 2; }\n'),
    'src/app/app.cpp': ('#include "game/field/field_game.h"\n'
                        'extern "C" int AppRestart() { return FieldThing(); }\n'),
}


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def check(root, *extra):
    out = subprocess.run([sys.executable, CHECK, '--root', root, *extra],
                         capture_output=True, text=True)
    return out.returncode, out.stdout + out.stderr


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='layers-')
        self.addCleanup(shutil.rmtree, self.root)
        for rel, text in FILES.items():
            write(self.root, rel, text)

    def build(self):
        build = os.path.join(self.root, 'build')
        if not os.path.isdir(build):
            subprocess.run(['cmake', '-S', self.root, '-B', build, '-G', 'Ninja'],
                           check=True, capture_output=True)
        subprocess.run(['cmake', '--build', build], check=True, capture_output=True)
        return build

    def test_clean_tree_passes_before_and_after_the_build(self):
        self.assertEqual(check(self.root), (0, ''))
        status, text = check(self.root, '--build', self.build())
        self.assertEqual(status, 0, text)

    def test_upward_includes_in_every_spelling_fail_before_the_build(self):
        cases = [
            ('relative path', '#include "../game/field/field_game.h"\n'),
            ('angle include through -I src', '#include <game/field/field_game.h>\n'),
            ('quoted include through -I src', '#include "game/field/field_game.h"\n'),
            ('header of another ending', '#include "../game/field/field_game.inl"\n'),
        ]
        for name, line in cases:
            with self.subTest(name):
                write(self.root, 'src/machine/memory.cpp', line + FILES['src/machine/memory.cpp'])
                status, text = check(self.root)
                self.assertEqual(status, 1, text)
                self.assertIn('src/machine/memory.cpp:1: machine includes', text)
                self.assertIn('game is not below machine', text)

    def test_an_include_beside_its_own_folder_is_not_resolved_upward(self):
        # "field_game.h" inside game/field is the folder's own file, and a machine file
        # naming a header of its own folder that also exists higher up resolves locally.
        write(self.root, 'src/machine/field_game.h', 'int Local();\n')
        write(self.root, 'src/machine/memory.cpp',
              '#include "field_game.h"\n' + FILES['src/machine/memory.cpp'])
        self.assertEqual(check(self.root), (0, ''))

    def test_a_computed_include_is_found_in_the_build(self):
        write(self.root, 'src/machine/memory.cpp',
              '#define FIELD_HEADER "../game/field/field_game.h"\n#include FIELD_HEADER\n'
              + FILES['src/machine/memory.cpp'])
        self.assertEqual(check(self.root)[0], 0)  # the text alone cannot see it
        status, text = check(self.root, '--build', self.build())
        self.assertEqual(status, 1, text)
        self.assertIn('src/machine/memory.cpp: compiled with src/game/field/field_game.h', text)

    def test_a_function_of_a_higher_folder_declared_by_hand_fails_at_link_level(self):
        write(self.root, 'src/store/buttons.cpp',
              FILES['src/store/buttons.cpp'] +
              'extern "C" int AppRestart();\nint StoreQuit() { return AppRestart(); }\n')
        self.assertEqual(check(self.root)[0], 0)  # no include names the higher folder
        status, text = check(self.root, '--build', self.build())
        self.assertEqual(status, 1, text)
        self.assertIn('src/store/buttons.cpp: uses AppRestart, defined only in app', text)

    def test_a_build_folder_without_objects_is_an_error_not_a_pass(self):
        build = os.path.join(self.root, 'build')
        subprocess.run(['cmake', '-S', self.root, '-B', build, '-G', 'Ninja'],
                       check=True, capture_output=True)
        status, text = check(self.root, '--build', build)
        self.assertNotEqual(status, 0, text)
        self.assertIn('build it first', text)


if __name__ == '__main__':
    unittest.main()
