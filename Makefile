# make test   installs what is missing, builds, runs every test through CTest
# make demo   installs what is missing, builds, starts the hub in a window (a demo home)
# make bench  builds and runs the benchmarks
# make artwork redraws the product pictures in resources/ (commit the JPEGs it writes)
# make fuzz   builds the libFuzzer targets with clang into build-fuzz and runs each for
#             FUZZ_SECONDS (30); fails on a crash
# SANITIZE=address,undefined or SANITIZE=thread builds into a build tree of its own.

SANITIZE ?=
comma := ,
ifeq ($(SANITIZE),)
BUILD ?= build
else
BUILD ?= build-$(subst $(comma),-,$(SANITIZE))
endif
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 30
FUZZ_BUILD ?= build-fuzz

.PHONY: all deps configure build test demo bench soak artwork fuzz format clean

all: build

deps:
	@tools/ensure-packages.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DORVO_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS)

demo: build
	@tools/demo.sh $(BUILD)

# Half an hour of the hub against a changing, sometimes failing site; reports, never part of test.
SOAK_MINUTES ?= 30
soak: build
	@tools/soak.sh $(BUILD) $(SOAK_MINUTES)

bench: build
	@tools/bench.sh $(BUILD)

artwork: configure
	@cmake --build $(BUILD) --target artwork

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DORVO_BUILD_FUZZERS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	@tools/check-format.sh

clean:
	rm -rf build build-*
