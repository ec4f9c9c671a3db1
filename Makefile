# Top-level commands: build, run, test, bench. Each installs what is missing first. The builds are configured
# through the presets of CMakePresets.json (dev in build/, asan in build-asan/, tsan in build-tsan/, fuzz in
# build-fuzz/).
BUILD   := build
ASAN    := build-asan
TSAN    := build-tsan
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ    ?= build-fuzz
SECONDS ?= 60
MINUTES ?= 5
PREFIX  ?= /usr/local

.PHONY: all deps configure build run test test-asan test-tsan bench clean fuzz soak format format-check install package
.PHONY: web serve-web test-web bench-web

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset dev $(CMAKE_FLAGS) >/dev/null

# Builds every target and bakes the assets into build/assets; runs nothing.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/tessarind $(ARGS)

# The layout check and the sanitizer runs first, so the last lines are the summary of the full run.
test: build
	@$(MAKE) --no-print-directory format-check
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory fuzz SECONDS=3
	@$(MAKE) --no-print-directory soak MINUTES=1
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300 --no-label-summary

# Every engine, game, host and tool test once more, built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (on the assets of the main build).
test-asan: build
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The tests of the threaded parts (director's posted work, texture loader, HTTP client, record's log keeper),
# built with clang and ThreadSanitizer.
test-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

# Every fuzz program for SECONDS seconds, built with clang, libFuzzer and the sanitizers in $(FUZZ) (the fuzz
# preset). A $(FUZZ) configured by the fuzz build that stood apart from the main project (its source fuzz/) is
# configured afresh; its corpora stay.
fuzz: build
	@if grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/fuzz$$' $(FUZZ)/CMakeCache.txt; then \
	  rm -rf $(FUZZ)/CMakeCache.txt $(FUZZ)/CMakeFiles; fi
	@cmake --preset fuzz -B $(FUZZ) >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@fuzz/run.sh $(FUZZ) $(SECONDS) $(BUILD)

# Headless autoplay on every battlefield for MINUTES minutes in all, under the sanitizers, checking the
# game's invariants as it goes.
soak: build
	@cmake --preset asan >/dev/null
	@cmake --build $(ASAN) -j $(JOBS) --target tessarind
	@scripts/soak $(ASAN)/tessarind $(MINUTES) $(BUILD)/assets

# Every C++ source laid out as .clang-format says: format-check fails on a file that is not, format rewrites it.
format-check: deps
	@scripts/check-format

format: deps
	@scripts/check-format --fix

# Installs the program, its assets, menu entry, icons, metadata and manual page under PREFIX (DESTDIR is
# honoured); the program goes to PREFIX/games when PREFIX is /usr, to PREFIX/bin otherwise.
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package of the same files, for /usr, in $(BUILD)/tessarind_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack --config CPackConfig.cmake

bench: build
	@$(BUILD)/bench/run_benchmarks

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ)

# The browser page in build-web/: emscripten, chromium and the libraries' sources from Debian, built once into
# ~/.cache/tessarind-web (scripts/web/setup, scripts/web/build-deps), then the game on the assets of build/.
web: build
	@scripts/web/build

# Serves build-web/ on 127.0.0.1 (WEB_PORT, default 8000) with the headers the page needs; prints the address.
WEB_PORT ?= 8000
serve-web: web
	@scripts/web/serve --port $(WEB_PORT)

# The page's tests alone, in headless chromium (they are part of make test too, label web).
test-web: web
	@cd $(BUILD) && ctest -L '^web$$' --output-on-failure

# The page's benchmarks in headless chromium against a bare SDL page built the same way (bench/web/README.md).
bench-web: web
	@bench/web/run
