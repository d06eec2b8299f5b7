# The two commands a newcomer needs: `make play` and `make test`.
PRESET ?= default
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
JOBS ?= $(shell nproc)

.PHONY: deps build play test bench package balance fuzz crashtest soak clean

deps:
	@tools/install-deps

$(BUILD_DIR)/build.ninja:
	cmake --preset $(PRESET)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/bin/revline $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@mkdir -p $(BUILD_DIR)/bench
	@set -e; for b in $(BUILD_DIR)/bin/*_bench; do \
	  name=$$(basename $$b); echo "== $$name"; \
	  $$b --benchmark_out=$(BUILD_DIR)/bench/$$name.json --benchmark_out_format=json; \
	done

# The Debian package (CPack): the stripped binary, the assets, the desktop
# entry and the icon under /usr, in $(BUILD_DIR)/package/revline_<version>_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The strategies of the autoplay bot over levels 1-60 on three seeds: docs/balance.md.
balance: build
	tools/balance.py --bin $(BUILD_DIR)/bin/revline --out docs/balance.md --levels 60 --seeds 1,2,3 --jobs 8

# Each fuzz target for SECONDS seconds (default 60) on JOBS workers, from its
# committed corpus; new inputs go to build-fuzz/corpus/<target>, findings to
# build-fuzz/findings/. `make test` replays the committed corpora.
SECONDS ?= 60
fuzz: deps
	@test -f build-fuzz/build.ninja || cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	tools/fuzz --build build-fuzz --seconds $(SECONDS) --jobs $(JOBS)

# The profile against crashes: 10,000 SIGKILLs of a writing game, then 1,000
# power cuts that drop unsynced writes. `make test` runs 220 and 100.
crashtest: build
	REVLINE_CRASH_KILLS=10000 $(BUILD_DIR)/bin/engine_tests --gtest_filter='ProfileCrashTest.*'
	REVLINE_POWER_CUTS=1000 $(BUILD_DIR)/bin/durability_tests --gtest_filter='PowerLossTest.*'

# 1,000 races by the autoplay bot with random ads, restarts and pauses, the
# books checked after each (tools/soak); `make test` plays a few.
SOAK_RACES ?= 1000
soak: build
	tools/soak --bin $(BUILD_DIR)/bin/revline --races $(SOAK_RACES) --workers 3

clean:
	rm -rf build build-debug build-asan build-fuzz
