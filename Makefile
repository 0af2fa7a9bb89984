# The two commands of the README, and the builds on request.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
# ccache hits across checkouts in other folders (CI clones anew each run).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: setup check-layering build test demo bench fuzz clean

setup:
	@scripts/setup

# Every library includes only what its CMakeLists.txt declares, and nothing above it.
check-layering:
	@scripts/check-layering

build: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: check-layering build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

demo: build
	$(BUILD_DIR)/app/kestrix '/?'

bench: setup
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIX_TESTS=OFF -DKESTRIX_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

fuzz: setup
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRIX_TESTS=OFF -DKESTRIX_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@mkdir -p build-fuzz/findings
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  log=build-fuzz/findings/$$(basename $$f).log; \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build-fuzz/findings/ \
	        -print_final_stats=1 >$$log 2>&1; rc=$$?; tail -n 12 $$log; [ $$rc -eq 0 ] || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) build-bench build-fuzz
