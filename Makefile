# The two commands of the README, and the builds on request.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# Inputs longer than this are not tried: small inputs mutate and run many times faster.
FUZZ_MAX_LEN_DXF ?= 16384
FUZZ_MAX_LEN_DWG ?= 65536
FUZZ_MAX_LEN_OTHER ?= 4096
# A graphics cache file of a device with two views and a small drawing is some 5 KiB.
FUZZ_MAX_LEN_GS_CACHE ?= 8192
# One input running longer than this (seconds) is a hang; one process above this many MB an
# unbounded allocation. Both are findings.
FUZZ_TIMEOUT ?= 20
FUZZ_RSS_LIMIT_MB ?= 2048
# The fuzzer keeps every feature seen fewer than this many times as a rare one and searches
# that list for each feature of each run: at its default (255) a drawing reader's tens of
# thousands of features make that search most of the run. At 0 it keeps the 100 rarest.
FUZZ_FLAGS ?= -entropic_feature_frequency_threshold=0
# The address sanitizer keeps the stack of every allocation and free for its reports; taking
# and storing them was up to a tenth of a drawing reader's run. At 0 it keeps only the call
# that allocated or freed and finds the same faults; a finding run again by hand with
# ASAN_OPTIONS=malloc_context_size=30 shows the whole stacks.
FUZZ_ASAN_OPTIONS ?= malloc_context_size=0
# The drawings the fuzzers' seeds are cut from (read in place), and where the cut seeds go:
# outside the checkout, they are made anew from the corpus each time.
CORPUS_DRAWINGS ?= $(CURDIR)/../shared/corpus/drawings
FUZZ_SEEDS ?= $(or $(TMPDIR),/tmp)/kestrix-fuzz-seeds
# The fuzzers `make fuzz` runs (a pattern of their names); all by default.
FUZZ_TARGETS ?= fuzz_*
CMAKE_FLAGS ?=
# ccache hits across checkouts in other folders (CI clones anew each run).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# The real drawings the deeper tests read; without them those tests skip (see README).
KESTRIX_CORPUS ?= $(abspath $(CURDIR)/../shared/corpus)
export KESTRIX_CORPUS

.PHONY: setup check-layering build test test-asan test-tsan demo bench fuzz fuzz-seeds clean

setup:
	@scripts/setup

# Every library includes only what its CMakeLists.txt declares, and nothing above it.
check-layering:
	@scripts/check-layering

build: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: check-layering build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS); status=$$?; \
	  [ -d "$(KESTRIX_CORPUS)/drawings" ] || \
	    echo "No corpus at $(KESTRIX_CORPUS): the tests that read real drawings were skipped (set KESTRIX_CORPUS for the full run)."; \
	  exit $$status

# The tests once more, built with the address and undefined-behaviour sanitizers: those of the
# readers (DWG, DXF, filers, database reading), of the geometry pipeline (gi, gs, devices) and
# of the program end to end (app), where hostile drawings and memory faults meet, and the
# kernel's, whose record pool the sanitized build runs too, its free memory poisoned. A second
# build of every test program would not fit a two-core CI machine. ASAN_TEST_AREAS= (empty)
# builds them all. -O1 and line tables alone keep the sanitized build quick to compile; the test
# programs' own code is left uninstrumented, and each program runs as one test, so the
# sanitizers' start-up is paid once a program rather than once a test (the two long programs as
# a few tests, each a share of the program's tests, so that both cores work to the end).
# The leak checker does not print the suppressions it used at a sanitized program's end: the
# tests compare what the program itself writes to its error stream from run to run.
ASAN_TEST_AREAS ?= kernel;dwg;dxf;filers;dbio;gi;gs;devices;app
test-asan: setup
	cmake -S . -B build-asan -G Ninja -DKESTRIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DKESTRIX_TEST_AREAS="$(ASAN_TEST_AREAS)" -DKESTRIX_TESTS_PER_PROGRAM=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The tests that regenerate on several threads of a pool, built with the thread sanitizer
# (tests/tsan.supp): the work queues and the parallel regeneration of a list (gs), and real
# drawings regenerated in parallel beside one thread (app). Only those two test programs and
# what they link are built, at -O1 with line tables, and only the tests that draw on a pool's
# threads are run, by name. Not part of CI, whose time is tight.
TSAN_TEST_AREAS ?= gs;app
TSAN_GS_TESTS ?= MtQueueTest.*:UpdateStateTest.*:MtRegenerationTest.*:MtServicesTest.*:SharedDefinitionLockTest.*
TSAN_APP_TESTS ?= BlocksCacheCorpusTest.*:LiveSectionCacheCorpusTest.ThreadsOfAParallelRegenerationCutAsOneThreadDoes
test-tsan: setup
	cmake -S . -B build-tsan -G Ninja -DKESTRIX_SANITIZE_THREADS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DKESTRIX_TEST_AREAS="$(TSAN_TEST_AREAS)" -DKESTRIX_TESTS_PER_PROGRAM=ON $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target gs_tests app_tests
	export TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
	  TZ=UTC LC_ALL=C; \
	  build-tsan/tests/gs/gs_tests --gtest_filter='$(TSAN_GS_TESTS)' && \
	  build-tsan/tests/app/app_tests --gtest_filter='$(TSAN_APP_TESTS)'

# The sample drawing (examples/make_sample_dxf.py writes it) as a PNG of its model space, then
# one PNG of every layout.
# Only the program is built (with its help page), not the test programs.
DEMO_DIR ?= $(BUILD_DIR)/demo
demo: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kestrix
	@mkdir -p $(DEMO_DIR)/layouts
	$(BUILD_DIR)/app/kestrix /F examples/sample.dxf /O $(DEMO_DIR) /C examples/demo.kxc
	$(BUILD_DIR)/app/kestrix /F examples/sample.dxf /O $(DEMO_DIR)/layouts /C examples/all-layouts.kxc
	@echo "The picture of the sample drawing: $(DEMO_DIR)/sample.png"
	@echo "The pictures of its layouts: $$(ls $(DEMO_DIR)/layouts/sample_*.png | tr '\n' ' ')"

# Every bench program, each writing its figures as JSON too (build-bench/results/<program>.json),
# then one table of every goal of bench/goals.txt beside its figure (scripts/bench-goals).
# The whole-process benchmarks time the program installed, as a user runs it: a copy of the
# build's, with its wizard and help beside it. The file as the linker wrote it stays in the page
# cache as the linker's writes left it and starts dearer than the same program read from disk
# (bench/DECISIONS.md). KESTRIX_PROGRAM, when set, names another program to time.
BENCH_RESULTS ?= build-bench/results
BENCH_INSTALLED = build-bench/installed
bench: setup
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIX_TESTS=OFF -DKESTRIX_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@rm -rf $(BENCH_INSTALLED) && mkdir -p $(BENCH_INSTALLED)
	cp -r build-bench/app/kestrix build-bench/app/kestrix-wizard.so build-bench/app/help $(BENCH_INSTALLED)/
	@mkdir -p $(BENCH_RESULTS)
	@for b in build-bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  KESTRIX_PROGRAM="$${KESTRIX_PROGRAM:-$(CURDIR)/$(BENCH_INSTALLED)/kestrix}" \
	  "$$b" --benchmark_out=$(BENCH_RESULTS)/$$(basename $$b).json --benchmark_out_format=json || exit 1; \
	done
	@uptime
	@scripts/bench-goals bench/goals.txt $(BENCH_RESULTS)

fuzz-seeds:
	FUZZ_MAX_LEN_DXF=$(FUZZ_MAX_LEN_DXF) FUZZ_MAX_LEN_DWG=$(FUZZ_MAX_LEN_DWG) FUZZ_MAX_LEN_OTHER=$(FUZZ_MAX_LEN_OTHER) \
	  fuzz/prepare-seeds $(CORPUS_DRAWINGS) $(FUZZ_SEEDS)

fuzz: setup
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRIX_TESTS=OFF -DKESTRIX_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-seeds
	@mkdir -p build-fuzz/findings
	@for f in build-fuzz/fuzz/$(FUZZ_TARGETS); do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); \
	  case $$name in *_dxf_*) len=$(FUZZ_MAX_LEN_DXF);; *_dwg_*) len=$(FUZZ_MAX_LEN_DWG);; *_gs_cache_*) len=$(FUZZ_MAX_LEN_GS_CACHE);; *) len=$(FUZZ_MAX_LEN_OTHER);; esac; \
	  mkdir -p build-fuzz/corpus/$$name $(FUZZ_SEEDS)/$$name; \
	  echo "== $$f ($(FUZZ_SECONDS) s, inputs up to $$len bytes)"; \
	  log=build-fuzz/findings/$$name.log; \
	  ASAN_OPTIONS=$(FUZZ_ASAN_OPTIONS) UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  "$$f" build-fuzz/corpus/$$name $(FUZZ_SEEDS)/$$name -max_len=$$len \
	        -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -rss_limit_mb=$(FUZZ_RSS_LIMIT_MB) $(FUZZ_FLAGS) \
	        -artifact_prefix=build-fuzz/findings/ \
	        -print_final_stats=1 >$$log 2>&1; rc=$$?; tail -n 12 $$log; [ $$rc -eq 0 ] || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-bench build-fuzz
