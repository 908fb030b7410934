# Quintavelo 2: make run | make test | make bench | make install | make uninstall
BUILD    ?= build
PREFIX   ?= $(HOME)/.local
JOBS     ?= $(shell nproc)
CMAKE_GEN = -G Ninja

FUZZ_SECONDS ?= 60

.PHONY: all run test bench fuzz deps build install uninstall clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD)/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS)

run: build
	$(BUILD)/release/program/quintavelo $(ARGS)

# Installs the program under PREFIX (make install PREFIX=/usr/local): the
# command quintavelo2, its desktop menu entry and icon, and the recipe file
# type, which file managers then open with it.
install: build
	cmake --install $(BUILD)/release --prefix "$(PREFIX)"

# Removes what the last make install from this build put in place.
uninstall:
	cmake -DMANIFEST=$(BUILD)/release/install_manifest.txt -DPREFIX="$(PREFIX)" -P cmake/Uninstall.cmake

# Every test runs in two builds of its own: a Debug build with AddressSanitizer
# and UndefinedBehaviorSanitizer ($(BUILD)/asan), and the optimised
# configuration make run uses, RelWithDebInfo, with the tests on ($(BUILD)/opt;
# make run's $(BUILD)/release builds no tests). The sanitizers do not see into
# Qt: a freed window used through a Qt call passes the first and crashes the
# second. The two are built one after the other, each with every job (a build
# keeps the processors busy on its own), then both run; either failing fails.
# A case stuck on a modal window ends its executable once it has waited
# QV_TEST_CASE_TIMEOUT seconds (60) for events; CTest's own limit is for a
# whole executable, whose window tests take over a minute in the sanitizer build.
# The optimised build also compiles the benchmarks (make bench runs them), so
# a change that breaks one fails here.
TEST_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test: deps
	cmake -S . -B $(BUILD)/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_TESTS=ON
	cmake -S . -B $(BUILD)/opt $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=ON
	cmake --build $(BUILD)/asan -j $(JOBS)
	cmake --build $(BUILD)/opt -j $(JOBS)
	@failed=""; for c in asan opt; do \
	  echo "== tests of $(BUILD)/$$c"; \
	  (cd $(BUILD)/$$c && $(TEST_ENV) ctest --output-on-failure -j $(JOBS) --timeout 300) || failed="$$failed $$c"; \
	done; \
	if [ -n "$$failed" ]; then echo "Tests failed in:$$failed"; exit 1; fi

bench: deps
	cmake -S . -B $(BUILD)/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON
	cmake --build $(BUILD)/bench -j $(JOBS)
	scripts/bench-report.sh $(BUILD)/bench/bench/qv_bench

# Each fuzz target runs FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600); inputs that
# make one fail are saved under tests/fuzz/crashes/<name>/ and replayed by make test.
fuzz: deps
	cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_BUILD_TESTS=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target qv_fuzz_all
	scripts/run-fuzz.sh $(BUILD)/fuzz/tests/fuzz $(CURDIR)/tests/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
