# make run:     installs what is missing, builds the program, makes the database if there is none, starts it.
# make test:    installs what is missing, builds the program, the tests and the benchmarks, runs every test.
# make test-long: the tests' long runs: the serial register's random walks, the till's chain through killed saves.
# make package: builds the program alone and writes the Debian package.
BUILD ?= build
TIRVEX_HOME ?= $(CURDIR)/var
JOBS ?= $(shell nproc)

.PHONY: all deps configure build checks run test test-long bench package clean clean-root

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# The program and what it loads; the tests and benchmarks are the target `checks`.
build: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tirvex

checks: configure
	@cmake --build $(BUILD) -j $(JOBS) --target checks

run: build
	@mkdir -p "$(TIRVEX_HOME)"
	@if [ ! -f "$(TIRVEX_HOME)/help/ORVA.htm" ]; then TIRVEX_HOME="$(TIRVEX_HOME)" $(BUILD)/bin/tirvex --install; fi
	TIRVEX_HOME="$(TIRVEX_HOME)" $(BUILD)/bin/tirvex

test: checks
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The long runs, too long for `test`: the serial register's random walks (24 seeds of 2,000 documents and
# corrections each) and the till's chain through 200 killed saves.
test-long: checks
	QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=3600000 TIRVEX_LONG_WALKS=1 $(BUILD)/bin/test_serial_units randomWalks
	cd $(BUILD) && TIRVEX_LONG=1 ctest --output-on-failure -R 'test_till_chain_crash'

# A Debian package of the program (build/tirvex_<version>_<arch>.deb).
package: build
	cd $(BUILD) && cpack -G DEB

bench: checks
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# make sanitize (not in CI): every test once under AddressSanitizer and UndefinedBehaviorSanitizer,
# built in build-sanitize, module by module (scripts/sanitize-tests).
.PHONY: sanitize
sanitize: deps
	@JOBS=$(JOBS) scripts/sanitize-tests

clean:
	rm -rf $(BUILD)

# Not in CI: the README's commands on a clean Debian 12 root made with debootstrap, as a plain user.
clean-root:
	@scripts/clean-root
