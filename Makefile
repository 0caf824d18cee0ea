# SPDX-License-Identifier: GPL-3.0-or-later
# The two everyday commands: `make run` and `make test`; `make install`,
# `make uninstall` and `make package` for a system of your own.
BUILD     ?= build
SANITIZED ?= build-sanitize
RELEASE   ?= build-release
PACKAGE   ?= build-package
PREFIX    ?= /usr/local
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# The user's own data: outside every build folder, so that no clean removes it.
DEMO      ?= demo

BIN       := $(abspath $(BUILD))/bin
RUN_LOG   := $(BUILD)/run-build.log
CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX))
DEMO_LINE := ORBIVEX runs in the demo data folder $(abspath $(DEMO))
# The build's percentage, from the "[ 42%]" in front of its lines, on one line.
PROGRESS  := BEGIN { line = "Building ORBIVEX (the first time takes a minute)..."; printf "%s", line } \
	/^\[ *[0-9]+%\]/ { sub(/^\[ */, ""); sub(/%.*/, ""); printf "\r%s %3d%%", line, $$0; fflush() } \
	END { print "" }

# A demo folder that older versions kept inside the build folder is moved
# out before anything could remove it.
KEEP_OLD_DEMO := if [ -d $(BUILD)/demo ] && [ ! -e $(DEMO) ]; then \
	  mv $(BUILD)/demo $(DEMO) && echo "Moved the demo data folder $(BUILD)/demo to $(DEMO)"; fi

.PHONY: all build programs run test test-sanitize test-release test-install install uninstall package test-package \
	test-reproducible clean

all: build

$(BUILD)/CMakeCache.txt:
	$(CONFIGURE)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# What is installed, without the tests.
programs: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Only the programs and the demo data are built, not the tests; the build's
# output goes to its log, shown when it fails, and its percentage to one
# line. The demo folder is copied once from the build's demo data and then
# kept with the user's changes; it is made beside its place and moved there
# only when complete. The line that names it comes again after EXIT, when
# the program has left the screen.
run:
	@mkdir -p $(BUILD)
	@{ { [ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE); } && cmake --build $(BUILD) -j $(JOBS) --target programs; \
	  echo $$? >$(RUN_LOG).status; } 2>&1 | tee $(RUN_LOG) | awk '$(PROGRESS)'
	@[ "$$(cat $(RUN_LOG).status)" = 0 ] || { cat $(RUN_LOG); exit 1; }
	@$(KEEP_OLD_DEMO)
	@if [ ! -d $(DEMO) ]; then \
	  rm -rf $(DEMO).new && cp -R $(BUILD)/demo-data $(DEMO).new && mv $(DEMO).new $(DEMO); \
	fi
	@echo "$(DEMO_LINE)"
	@cd $(DEMO) && $(BIN)/orbivex; status=$$?; echo "$(DEMO_LINE)"; exit $$status

# A build folder first made without GoogleTest gets its tests now.
test: $(BUILD)/CMakeCache.txt
	@grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || $(CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DORBIVEX_SANITIZE=ON -DBUILD_TESTING=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && ctest --output-on-failure -j $(JOBS) -LE e2e

# Release as well: the optimiser warns at -O3 where the everyday build does not.
test-release:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

# The programs stripped, their manual pages, the README and the data under
# PREFIX; the build folder's install_manifest.txt lists what went there, and
# uninstall removes that. The tests are not built for it. The build folder
# is configured again only for another PREFIX, which the pages name.
install: $(BUILD)/CMakeCache.txt
	@grep -qx 'CMAKE_INSTALL_PREFIX:PATH=$(abspath $(PREFIX))' $(BUILD)/CMakeCache.txt || $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target programs
	cmake --install $(BUILD) --strip

uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || \
	  { echo "Nothing to uninstall: $(BUILD)/install_manifest.txt is missing (make install writes it)"; exit 1; }
	cmake --build $(BUILD) --target uninstall

# Installs the Release build into a scratch PREFIX and uninstalls it again.
test-install:
	bash tests/install/install.sh $(RELEASE)

# A Debian package for /usr from a Release build without the tests, with
# Debian's flags for a package: hardened (the stack protector, fortified
# functions, relocations read-only and bound at the start), and the folder of
# the checkout mapped away so that it leaves no trace in the programs. Every
# file of the package gets the time of the last commit.
DEB_FLAGS  = DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=+fixfilepath" dpkg-buildflags --get
LAST_EPOCH = $(shell git log -1 --format=%ct 2>/dev/null)
package:
	@command -v dpkg-shlibdeps >/dev/null || { echo "make package needs dpkg-dev: sudo apt-get install dpkg-dev"; exit 1; }
	cmake -S . -B $(PACKAGE) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && $(if $(LAST_EPOCH),SOURCE_DATE_EPOCH=$(LAST_EPOCH)) cpack

test-package: package
	bash tests/install/package.sh $(PACKAGE)

# The package made again from a clone of the last commit in another folder
# must be the same byte for byte.
test-reproducible: package
	JOBS=$(JOBS) bash tests/install/reproducible.sh $(PACKAGE)

# The demo folder is not a build product: clean leaves it alone.
clean:
	@$(KEEP_OLD_DEMO)
	rm -rf $(BUILD) $(SANITIZED) $(RELEASE) $(PACKAGE)
