# Top-level commands: build, run, test, bench. Each installs what is missing first.
BUILD   ?= build
ASAN    ?= build-asan
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-asan bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

# Builds every target and bakes the assets into build/assets; runs nothing.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/tessarind $(ARGS)

# The sanitizer run first, so the last lines are the summary of the full run.
test: build
	@$(MAKE) --no-print-directory test-asan
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300 --no-label-summary

# The tests labelled "sanitized" (engine core, application shell, data tables, player record) once more, built
# with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARIND_SANITIZE=ON -DTESSARIND_BENCH=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS) --target sanitized_tests
	@cd $(ASAN) && ctest -j $(JOBS) --output-on-failure --timeout 300 --no-label-summary -L sanitized

bench: build
	@$(BUILD)/bench/run_benchmarks

clean:
	rm -rf $(BUILD) $(ASAN)
