# The two commands of the README:
#   make run   installs what is missing, builds the release configuration (QX7 and the
#              launcher QX7_Launcher beside it), starts QX7
#   make test  installs what is missing, builds the test configuration (AddressSanitizer
#              and UndefinedBehaviorSanitizer) and the threaded tests with
#              ThreadSanitizer, runs every test under one Xvfb, then the threaded ones
#
# Settings (make test QX7_LINKER=bfd QX7_CCACHE=off, ...):
#   JOBS        parallel compile jobs (default: the number of processors)
#   TEST_JOBS   parallel test entries (default: JOBS)
#   QX7_CCACHE  auto (ccache when installed), on, off
#   QX7_LINKER  auto (mold when installed, else the compiler's default), default, bfd,
#               gold, lld, mold
#   QX7_TSAN    on (default) or off: the ThreadSanitizer build and run of `make test`
#   QX7_TEST_UNITY  on (default) or off: compile each test binary's sources in batches of
#               several files (tests/CMakeLists.txt); off compiles every test file alone
#
# `make bench` builds the Google Benchmark programs (bench/) in the release configuration,
# where their numbers mean something; the sanitized test build leaves them out.
.PHONY: run test bench build-release build-test build-tsan deps clean pending

JOBS ?= $(shell nproc)
TEST_JOBS ?= $(JOBS)
QX7_CCACHE ?= auto
QX7_LINKER ?= auto
QX7_TSAN ?= on
QX7_TEST_UNITY ?= on
RELEASE_DIR := build/release
TEST_DIR := build/test
TSAN_DIR := build/tsan
BENCH_DIR := build/bench

# A compiler cache serves every clone on the machine: paths below the checkout are hashed
# relative to it, debug information does not pin the build folder, and neither do the
# time stamps of the headers of a fresh clone.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := include_file_mtime,include_file_ctime

# The compiler launcher and the linker are chosen when a recipe runs, after `deps`: on
# a fresh machine ccache and mold only exist once scripts/install-deps has run.
CONFIGURE = tools=$$(scripts/tool-args $(QX7_CCACHE) $(QX7_LINKER)) && cmake -S . -G Ninja $$tools

deps:
	@scripts/install-deps

build-release: deps
	@$(CONFIGURE) -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQX7_TESTS=OFF -DQX7_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) --target QX7 QX7_Launcher -j $(JOBS)

run: build-release
	./$(RELEASE_DIR)/QX7

build-test: deps
	@$(CONFIGURE) -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DQX7_SANITIZE=ON -DQX7_BENCH=OFF -DQX7_TEST_UNITY=$(QX7_TEST_UNITY) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

# Only the threaded tests and what they link; no benchmarks, no game program.
build-tsan: deps
	@$(CONFIGURE) -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DQX7_TSAN=ON -DQX7_BENCH=OFF -DQX7_TEST_UNITY=$(QX7_TEST_UNITY) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target qx7_sound_tests qx7_platform_tests

# Each CTest entry runs a share of one test binary (see tests/CMakeLists.txt) with its
# own data home and the leak suppressions. A failing entry prints its whole output:
# the failed tests' names, their assertion texts and GoogleTest's list of failures.
# ThreadSanitizer needs the address-space layout it expects; `setarch -R` turns off the
# randomisation that some kernels make too wide for it.
CTEST = ctest --output-on-failure --test-output-size-failed 4000000 -j $(TEST_JOBS)

# The layer check runs again on what the compiler read and the linker joined: the headers
# each object was built with and the symbols each folder's objects leave undefined.
test: build-test $(if $(filter on,$(QX7_TSAN)),build-tsan)
	scripts/check-layers --build $(TEST_DIR)
	cd $(TEST_DIR) && ../../scripts/with-xvfb $(CTEST)
ifeq ($(QX7_TSAN),on)
	cd $(TSAN_DIR) && setarch "$$(uname -m)" -R $(CTEST)
endif

bench: deps
	@$(CONFIGURE) -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DQX7_TESTS=OFF -DQX7_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@echo "benchmarks: $(BENCH_DIR)/bench/qx7_*_bench"

pending:
	@scripts/pending

# `make mutate FILE=src/game/battle/hit_test.cpp [LINES=a-b] [MAX=n] [SEED=s]` writes one-line
# mutants of FILE (or of each of several files, FILE="a.cpp b.cpp") into it one at a time, rebuilds the test binaries that use it
# (as the test build's dependencies and symbols say) and runs their CTest entries, then puts
# the file back (tools/mutate.py; TESTS=folder,... and TIMEOUT=seconds override its choices).
# A mutant whose tests could not run is an error, never caught. It takes minutes, so
# `make test` does not run it.
.PHONY: mutate
mutate: build-test
	@python3 tools/mutate.py $(FILE) --jobs $(JOBS) $(if $(LINES),--lines $(LINES)) $(if $(MAX),--max $(MAX)) \
	  $(if $(SEED),--seed $(SEED)) $(if $(TESTS),--tests $(TESTS)) $(if $(TIMEOUT),--timeout $(TIMEOUT))

# `make monkey [SEED=n] [FRAMES=n] [DATASET=name]` plays the game program with the key monkey
# of tests/e2e (monkey.h): a seeded stream of the player's keys on an end-to-end data set
# (DATASET, a folder of build/test/tests/e2e-data/, default title), with the rules every
# screen keeps checked after every frame. SEED defaults to one drawn from the clock (it is
# printed), FRAMES (game frames of keys after the start) to 5400, 90 s of game time.
# `make monkey REPLAY=file` plays the keys of a run's log again. Each run's log, which
# names the screens it reached, goes to build/test/monkey/. `make test` runs a few fixed
# seeds of its own (tests/e2e/monkey_test.cpp).
.PHONY: monkey
FRAMES ?= 5400
DATASET ?= title
monkey: build-test
	@mkdir -p $(TEST_DIR)/monkey
	@cd $(TEST_DIR) && seed='$(SEED)' && if [ -z "$$seed" ]; then seed=$$(( $$(date +%s) % 100000 )); fi && \
	  $(if $(REPLAY),echo "monkey: playing $(REPLAY) again",echo "monkey: seed $$seed, $(FRAMES) frames") && \
	  QX7_MONKEY_SEED=$$seed QX7_MONKEY_FRAMES='$(FRAMES)' QX7_MONKEY_DATASET='$(DATASET)' \
	  QX7_MONKEY_REPLAY='$(if $(REPLAY),$(abspath $(REPLAY)))' \
	  QX7_MONKEY_LOG_DIR=$(CURDIR)/$(TEST_DIR)/monkey SDL_AUDIODRIVER=dummy \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ../../scripts/run-test-entry $(CURDIR)/$(TEST_DIR)/monkey/home tests/qx7_e2e_tests --gtest_filter='MonkeyByHand.*'

# `make unreferenced` prints the project's functions that neither QX7 nor QX7_Launcher
# references, less those tools/unreferenced_kept.txt keeps on purpose (tools/unreferenced.py):
# it builds both programs unoptimised in build/unreferenced with a section for every function
# and links them with GNU ld dropping the sections nothing reaches. It compiles everything
# once with flags of its own (with 3 jobs unless JOBS is given), so `make test` does not run it.
.PHONY: unreferenced
unreferenced: deps
	@python3 tools/unreferenced.py --ccache $(QX7_CCACHE) \
	  --jobs $(if $(filter command line environment,$(origin JOBS)),$(JOBS),3)

clean:
	rm -rf build
