# The two everyday commands: `make run` and `make test`.
BUILD     ?= build
SANITIZED ?= build-sanitize
RELEASE   ?= build-release
PREFIX    ?= /usr/local
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# The user's own data: outside every build folder, so that no clean removes it.
DEMO      ?= demo

BIN       := $(abspath $(BUILD))/bin
RUN_LOG   := $(BUILD)/run-build.log
CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

# A demo folder that older versions kept inside the build folder is moved
# out before anything could remove it.
KEEP_OLD_DEMO := if [ -d $(BUILD)/demo ] && [ ! -e $(DEMO) ]; then \
	  mv $(BUILD)/demo $(DEMO) && echo "Moved the demo data folder $(BUILD)/demo to $(DEMO)"; fi

.PHONY: all build run test test-sanitize test-release install clean

all: build

$(BUILD)/CMakeCache.txt:
	$(CONFIGURE)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The build stays quiet, so that the terminal shows only the program and,
# after EXIT, what was there before; its log is shown when it fails. The demo
# folder is made once from data/ and then kept with the user's changes; it is
# made beside its place and moved there only when complete.
run:
	@mkdir -p $(BUILD)
	@{ [ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE); } >$(RUN_LOG) 2>&1 && \
	  cmake --build $(BUILD) -j $(JOBS) >>$(RUN_LOG) 2>&1 || { cat $(RUN_LOG); exit 1; }
	@$(KEEP_OLD_DEMO)
	@if [ ! -d $(DEMO) ]; then \
	  rm -rf $(DEMO).new && mkdir -p $(DEMO).new && cp data/Objects.txt $(DEMO).new/ && \
	  (cd $(DEMO).new && $(BIN)/orbivex-import $(CURDIR)/data/CometEls.txt Komet && \
	    $(BIN)/orbivex-make-observations $(CURDIR)/data/Observations.txt Vds && \
	    $(BIN)/orbivex-observer --first-name Demo --last-name Observer --code DEM01 \
	      --address1 "1 Example Road" --address2 "Sample Town") >$(RUN_LOG) 2>&1 && \
	  mv $(DEMO).new $(DEMO) || { cat $(RUN_LOG); exit 1; }; \
	fi
	@echo "ORBIVEX runs in the demo data folder $(abspath $(DEMO))"
	@cd $(DEMO) && exec $(BIN)/orbivex

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DORBIVEX_SANITIZE=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && ctest --output-on-failure -j $(JOBS) -LE e2e

# Release as well: the optimiser warns at -O3 where the everyday build does not.
test-release:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The demo folder is not a build product: clean leaves it alone.
clean:
	@$(KEEP_OLD_DEMO)
	rm -rf $(BUILD) $(SANITIZED) $(RELEASE)
