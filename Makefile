# One obvious way in: `make run`, `make test`. Everything is built with CMake
# into build/ (build-asan/ for the sanitizer run).
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: all deps build run test sanitize bench accuracy fuzz fuzz-build fuzz-long clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j$(JOBS)

# Builds everything (the table files included) and starts the program in build/.
run: build
	@cd build && ./hydrix

# Builds and runs every test.
test: build
	@cd build && ctest --output-on-failure -j$(JOBS)

# The tests again, built with AddressSanitizer and UBSan.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHYDRIX_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j$(JOBS)
	@cd build-asan && ctest --output-on-failure -j$(JOBS)

# Cost of one property call per argument pair, beside the IFC-67 formulation.
bench: build
	@cd build && ./bench/bench_props --benchmark_min_time=0.1

# Errors of every argument pair against the IFC-67 formulation (N states).
N ?= 2000
accuracy: build
	@cd build && ./bench/accuracy $(N)

clean:
	rm -rf build build-asan build-fuzz

# libFuzzer targets, built with clang; FUZZ_RUNS runs of each.
FUZZ_RUNS ?= 2000
fuzz: fuzz-build
	@scripts/fuzz build-fuzz $(FUZZ_RUNS)

# All targets at once for FUZZ_TIME seconds, FUZZ_JOBS cores each.
FUZZ_TIME ?= 600
FUZZ_JOBS ?= 1
fuzz-long: fuzz-build
	@scripts/fuzz --time $(FUZZ_TIME) --jobs $(FUZZ_JOBS) build-fuzz

fuzz-build: deps
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DHYDRIX_FUZZ=ON -DHYDRIX_TESTS=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j$(JOBS)
