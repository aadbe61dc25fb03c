# The two commands a player and a developer need:
#   make play   installs what is missing, builds and starts the windowed game
#   make test   installs what is missing, builds and runs every test
.PHONY: all deps build build-asan build-tsan build-release play play-clipboard test test-unit bench \
        fuzz clean

JOBS ?= $(shell nproc)
BUILD := build
# Our own trees treat warnings as errors (a plain cmake configure leaves that off). A tree
# configures again whenever this file changes, so trees made before take its settings too.
CMAKE_CONFIG = cmake -S . -G Ninja -Wno-dev -DZINTRA_WERROR=ON

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: Makefile
	$(CMAKE_CONFIG) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@touch $@

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan/build.ninja: Makefile
	$(CMAKE_CONFIG) -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=address
	@touch $@

build-asan: deps build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)

build-tsan/build.ninja: Makefile
	$(CMAKE_CONFIG) -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread
	@touch $@

build-tsan: deps build-tsan/build.ninja
	cmake --build build-tsan -j $(JOBS)

# The Release type (-O3) that packagers and most users build: built only, its tests are the
# ones build/ runs.
build-release/build.ninja: Makefile
	$(CMAKE_CONFIG) -B build-release -DCMAKE_BUILD_TYPE=Release
	@touch $@

build-release: deps build-release/build.ninja
	cmake --build build-release -j $(JOBS)

play: build
	@if [ -x $(BUILD)/windowed-game/gui-zintra ]; then \
	  cd data && ../$(BUILD)/windowed-game/gui-zintra; \
	else echo "The windowed game is not built yet."; fi

play-clipboard: build
	@if [ -x $(BUILD)/clipboard-game/zintra3 ]; then \
	  cd data && ../$(BUILD)/clipboard-game/zintra3; \
	else echo "The clipboard game is not built yet."; fi

# Every test: the unit and end-to-end tests, the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded runtime tests under ThreadSanitizer; and the
# Release build, so that it keeps building without warnings.
test: build build-asan build-tsan build-release
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE e2e
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -L threads

test-unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

bench: build
	@if [ -x bench/run ]; then bench/run $(BUILD); else echo "No benchmarks yet."; fi

fuzz:
	@if [ -x tests/fuzz/run ]; then tests/fuzz/run; else echo "No fuzz targets yet."; fi

clean:
	rm -rf $(BUILD) build-asan build-tsan build-release
