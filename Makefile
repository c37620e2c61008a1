# make test   installs what is missing, builds, runs every test through CTest
# make demo   installs what is missing, builds, starts the hub in a window (a demo home)
# make bench  builds and runs the benchmarks
# make artwork redraws the product pictures in resources/ (commit the JPEGs it writes)
# make fuzz   builds the libFuzzer targets with clang into build-fuzz and runs each for
#             FUZZ_SECONDS (30); fails on a crash
# make release on a Mac: the universal, signed, notarized and stapled hub in build-release (needs
#             the maker's keys and team: tools/release.sh); DRY_RUN=1 prints its commands anywhere
# make mac-check  on a Mac only: builds, runs the tests, checks the bundle's Info.plist and
#             signature
# SANITIZE=address,undefined or SANITIZE=thread builds into a build tree of its own, without the
#             benchmarks.
# CLANG=1 builds with clang and clang++ in place of the system's default compilers, in a build tree
#             of its own (-clang): CI's sanitized suite, so what Apple's compiler refuses fails here.
# JUCE=8 builds against JUCE 8.0.9 instead of Debian's 7.0.5, in a build tree of its own
# (build-juce8), extracted there from JUCE8_TARBALL when missing; JUCE_SOURCE=DIR uses a JUCE
# source folder as it is. On macOS JUCE 8 is the default and the build tree stays build.

UNAME := $(shell uname -s)
SANITIZE ?=
comma := ,
ifeq ($(UNAME),Darwin)
JUCE ?= 8
JUCE_DEFAULT := 8
else
JUCE ?=
JUCE_DEFAULT :=
endif
ifneq ($(filter-out 8,$(JUCE)),)
$(error JUCE=$(JUCE): only JUCE=8 (8.0.9) or the installed JUCE (JUCE=) can be built against)
endif
JUCE_SUFFIX := $(if $(filter-out $(JUCE_DEFAULT),$(JUCE))$(filter-out $(JUCE),$(JUCE_DEFAULT)),-juce$(or $(JUCE),-installed))
CLANG ?=
BUILD ?= build$(JUCE_SUFFIX)$(if $(CLANG),-clang)$(if $(SANITIZE),-$(subst $(comma),-,$(SANITIZE)))
COMPILER_FLAGS := $(if $(CLANG),-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# The JUCE 8.0.9 release beside the repository (../shared/juce), never part of it.
JUCE8_TARBALL ?= $(abspath $(firstword $(wildcard $(CURDIR)/../shared/juce/juce-8.0.9.tar.xz \
	$(CURDIR)/../../shared/juce/juce-8.0.9.tar.xz) $(CURDIR)/../shared/juce/juce-8.0.9.tar.xz))
JUCE_SOURCE ?= $(if $(JUCE),$(abspath $(BUILD))/juce-8.0.9)
JUCE_FLAGS := $(if $(JUCE_SOURCE),-DORVO_JUCE_SOURCE=$(abspath $(JUCE_SOURCE)),)

# Ninja where there is one: the Linux set-up installs it, a Mac may not have it. A build tree
# keeps the generator it was made with.
ifeq ($(UNAME),Darwin)
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
else
GENERATOR := -G Ninja
endif
FUZZ_SECONDS ?= 30
FUZZ_BUILD ?= build-fuzz$(JUCE_SUFFIX)

.PHONY: all deps juce-source configure build test mac-check release demo-settings demo bench soak artwork fuzz format clean

all: build

deps:
	@tools/ensure-packages.sh

configure: deps juce-source
	@cmake -S . -B $(BUILD) $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(GENERATOR)) \
		$(if $(wildcard $(BUILD)/CMakeCache.txt),,$(COMPILER_FLAGS)) \
		-DORVO_SANITIZE=$(SANITIZE) -DORVO_BUILD_BENCHMARKS=$(if $(SANITIZE),$(if $(CLANG),ON,OFF),ON) $(JUCE_FLAGS) \
		$(CMAKE_FLAGS) >/dev/null

# The JUCE source folder a JUCE=8 build uses, extracted into the build tree on first use.
juce-source:
	@tools/juce-source.sh "$(JUCE_SOURCE)" "$(JUCE8_TARBALL)"

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS)

# What a Mac developer runs before handing in: nothing on Linux can run it.
mac-check:
	@tools/mac-check.sh $(BUILD) $(JOBS)

RELEASE_BUILD ?= build-release
release:
	@ORVO_RELEASE_BUILD="$(RELEASE_BUILD)" JUCE8_TARBALL="$(JUCE8_TARBALL)" tools/release.sh $(if $(DRY_RUN),--dry-run)

# On a Mac the demo's release is signed for real, so the hub accepts it: demo-settings stops
# before anything is built unless ORVO_SIGNING_IDENTITY and ORVO_SIGNING_TEAM_ID are set, and the
# build gets the team.
ifeq ($(UNAME),Darwin)
ifneq ($(filter demo,$(MAKECMDGOALS)),)
override CMAKE_FLAGS += -DORVO_SIGNING_TEAM_ID=$(ORVO_SIGNING_TEAM_ID)
endif
endif
demo-settings:
	@tools/demo.sh --check-settings

demo: demo-settings build
	@tools/demo.sh $(BUILD)

# Half an hour of the hub against a changing, sometimes failing site; reports, never part of test.
SOAK_MINUTES ?= 30
soak: build
	@tools/soak.sh $(BUILD) $(SOAK_MINUTES)

# Against the installed JUCE on Linux, the benchmarks measure a JUCE 8.0.9 build beside it (the
# Mac's version) when the release is there, unless BENCH_JUCE8_BUILD names one already.
bench: build
ifeq ($(JUCE_DEFAULT)$(JUCE),)
	@if [ -z "$${BENCH_JUCE8_BUILD:-}" ] && [ -f "$(JUCE8_TARBALL)" ]; then \
		$(MAKE) --no-print-directory build JUCE=8 && BENCH_JUCE8_BUILD=build-juce8 tools/bench.sh $(BUILD); \
	else \
		tools/bench.sh $(BUILD); \
	fi
else
	@tools/bench.sh $(BUILD)
endif

artwork: configure
	@cmake --build $(BUILD) --target artwork

fuzz: deps juce-source
	@cmake -S . -B $(FUZZ_BUILD) $(if $(wildcard $(FUZZ_BUILD)/CMakeCache.txt),,$(GENERATOR)) \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVO_BUILD_FUZZERS=ON $(JUCE_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	@tools/check-format.sh

clean:
	rm -rf build build-*
