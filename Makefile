# The two commands a player and a developer need:
#   make play   installs what is missing, builds the two games and starts the windowed game
#   make test   installs what is missing, builds and runs every test
# Thin wrappers over CMakePresets.json: each tree is a configure preset, each run a workflow
# (`cmake --workflow --preset NAME` configures, builds and tests one tree).
.PHONY: all deps build games play play-clipboard test test-unit bench fuzz clean

JOBS ?= $(shell nproc)
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)

all: build

deps:
	@scripts/install-deps

# Every target of build/: the games, the tests and the benchmarks.
build: deps
	cmake --preset default
	cmake --build --preset default

# Only the two games (in build/).
games: deps
	cmake --preset default
	cmake --build --preset games

play: games
	cd data && ../build/windowed-game/gui-zintra

play-clipboard: games
	cd data && ../build/clipboard-game/zintra3

# Every test: build/ (unit, headless and end-to-end tests), build-asan/ (the same without the
# end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the hostile
# end-to-end cases and a round of each game against its programs), build-tsan/ (the tests that
# run a program thread under ThreadSanitizer, then the same end-to-end tests), build-release/
# (-O3, built only), build-package/ (the games as a packager builds them, without the test
# frameworks) and build-fuzz/ (each fuzz target for a fixed number of inputs). The trees run in
# this order, and the first tree that fails stops the run.
test: deps
	cmake --workflow --preset default
	cmake --workflow --preset asan
	cmake --workflow --preset tsan
	cmake --workflow --preset release
	cmake --workflow --preset package
	cmake --workflow --preset fuzz

test-unit: build
	ctest --preset unit

bench: build
	bench/run build

# The fuzz targets, 60 s each (tests/fuzz/run configures and builds build-fuzz).
fuzz: deps
	tests/fuzz/run

clean:
	rm -rf build build-asan build-tsan build-release build-package build-fuzz build-manual
