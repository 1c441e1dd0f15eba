# make run:  installs what is missing, builds, makes the database if there is none, starts the program.
# make test: installs what is missing, builds, runs every test.
BUILD ?= build
TIRVEX_HOME ?= $(CURDIR)/var
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench package clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p "$(TIRVEX_HOME)"
	@if [ ! -f "$(TIRVEX_HOME)/help/ORVA.htm" ]; then TIRVEX_HOME="$(TIRVEX_HOME)" $(BUILD)/bin/tirvex --install; fi
	TIRVEX_HOME="$(TIRVEX_HOME)" $(BUILD)/bin/tirvex

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the program (build/tirvex_<version>_<arch>.deb).
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# make sanitize (not in CI): every test once under AddressSanitizer and UndefinedBehaviorSanitizer,
# built in build-sanitize, module by module (scripts/sanitize-tests).
.PHONY: sanitize
sanitize: deps
	@JOBS=$(JOBS) scripts/sanitize-tests

clean:
	rm -rf $(BUILD)
