# Orvanta: set-up, build, run, test and benchmark.
#   make run    install the Debian packages if missing, build, start the editor
#   make test   install the Debian packages if missing, build, run every test
#   make bench  build and run the benchmarks
#   make soak   the long random runs, under AddressSanitizer

BUILD_DIR ?= build
BENCH_DIR ?= build-bench
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
# Tests that edit or switch the timeline while MLT renders it, the random
# undo test and the project fuzz test; they also run under AddressSanitizer,
# where a race with the engine, a reference to something undo freed, or a
# project that the checker lets through to crash the engine shows as a
# memory error. The screen colour pick runs there too: a selector deleted
# in the middle of a pick must leave no filter or timer that reaches it.
# The GIF fuzz test feeds malformed GIFs to our MLT module, built
# instrumented as the test's dependency.
# They run side by side: the random undo test alone takes most of the time.
ASAN_TESTS ?= tst_critical tst_commandsstress tst_commandsfidelity tst_playerswitch tst_projectfuzz tst_qmlfilter \
	tst_screenselector tst_settingsmenu tst_gifdecfuzz
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test asan-configure test-asan test-tsan bench soak clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/bin/orvanta ]; then \
	    exec $(BUILD_DIR)/bin/orvanta; \
	else \
	    echo "orvanta: the editor program is not part of this build yet; the libraries and tests are."; \
	fi

# Each GUI test starts an X server of its own (scripts/with-xvfb).
test: build
	@cd $(BUILD_DIR) && SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

# Each test's CTest entries: the random undo test has three.
ASAN_ENTRIES = $(ASAN_TESTS) tst_commandsfidelity_found1 tst_commandsfidelity_found2

asan-configure: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_ASAN=ON $(CMAKE_FLAGS) >/dev/null

test-asan: asan-configure
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target $(ASAN_TESTS) mlt_tree orvanta_qml_timeline
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \
	    ctest --output-on-failure -j $(JOBS) -R '^($(shell echo $(ASAN_ENTRIES) | tr ' ' '|'))$$'

# The long runs, outside CI: 20 000 steps of random undo, 2 000 random
# player switches and ten times the mutated projects of `make test`, in the
# sanitizer build (tests labelled "soak" in the Soak configuration); then
# 2 000 random exports with a capture in the player, in the plain build
# (the exports' melt does not run with the sanitizer's engine modules).
SOAK_TESTS ?= tst_commandsfidelity tst_playerswitch tst_projectfuzz
soak: asan-configure
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target $(SOAK_TESTS) mlt_tree orvanta_qml_timeline
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \
	    ctest --output-on-failure -j $(JOBS) -C Soak -L soak
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tst_exportstress
	@cd $(BUILD_DIR) && SDL_AUDIODRIVER=dummy ctest --output-on-failure -C Soak -R '^soak_exportstress$$'

# The player switch stress under ThreadSanitizer, run by hand: data races of
# the engine's own code and of the uninstrumented libraries are suppressed
# in tests/tsan.supp, each with its reason.
test-tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_TSAN=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target tst_playerswitch mlt_tree orvanta_qml_timeline
	@cd $(TSAN_DIR) && TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp second_deadlock_stack=1" \
	    SDL_AUDIODRIVER=dummy ctest --output-on-failure -R '^tst_playerswitch$$'

bench: deps
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_TESTS=OFF -DORVANTA_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bin/*; do echo "== $$(basename $$b)"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

clean:
	@rm -rf $(BUILD_DIR) $(BENCH_DIR) $(ASAN_DIR) $(TSAN_DIR)
