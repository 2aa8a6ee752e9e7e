# The two commands of the README. Both set the machine up first.
BUILD ?= build
JOBS ?= $(shell nproc)
# ccache, where the machine has it, makes rebuilds in fresh build folders cheap; it is optional.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: run test setup configure build

setup:
	@scripts/setup

# Configure only when the build folder has no configuration yet; the build itself re-runs
# CMake when a CMakeLists.txt or a globbed folder changed.
$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) >/dev/null

configure: setup
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds only the program it starts (and what that needs), not the tests and benchmarks.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmor
	$(BUILD)/bin/velmor

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

# Builds the fuzz targets of tests/fuzz with clang and runs each for FUZZ_SECONDS (default 60).
.PHONY: fuzz
fuzz:
	@scripts/fuzz
