# The two commands of the README:
#   make run   installs what is missing, builds the release configuration, starts QX7
#   make test  installs what is missing, builds the test configuration (AddressSanitizer
#              and UndefinedBehaviorSanitizer), runs every test under one Xvfb
.PHONY: run test build-release build-test deps clean pending

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test

CMAKE_ARGS := -G Ninja
ifneq ($(shell command -v ccache 2>/dev/null),)
CMAKE_ARGS += -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif
ifneq ($(shell command -v mold 2>/dev/null),)
CMAKE_ARGS += -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold
endif

deps:
	@scripts/install-deps

build-release: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Release -DQX7_TESTS=OFF -DQX7_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) --target QX7 -j $(JOBS)

run: build-release
	./$(RELEASE_DIR)/QX7

build-test: deps
	@cmake -S . -B $(TEST_DIR) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Debug -DQX7_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

# Tests keep their files in folders of their own; the private data home makes sure that
# nothing a test forgets to redirect reaches the real user's saves or settings.
test: build-test
	rm -rf $(TEST_DIR)/home && mkdir -p $(TEST_DIR)/home
	cd $(TEST_DIR) && SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$(abspath $(TEST_DIR))/home \
	  LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp) \
	  ../../scripts/with-xvfb ctest --output-on-failure -j $(JOBS)

pending:
	@scripts/pending

clean:
	rm -rf build
