# The two everyday commands: `make run` and `make test`.
BUILD     ?= build
SANITIZED ?= build-sanitize
PREFIX    ?= /usr/local
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
DEMO      := $(BUILD)/demo

.PHONY: all build run test test-sanitize install clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The demo folder is made once from data/ and then kept with the user's
# changes; it is made beside its place and moved there only when complete.
run: build
	@if [ ! -d $(DEMO) ]; then \
	  rm -rf $(DEMO).new && mkdir -p $(DEMO).new && cp data/Objects.txt $(DEMO).new/ && \
	  (cd $(DEMO).new && ../bin/orbivex-import ../../data/CometEls.txt Komet) && \
	  (cd $(DEMO).new && ../bin/orbivex-make-observations ../../data/Observations.txt Vds && \
	   ../bin/orbivex-observer --first-name Demo --last-name Observer --code DEM01 \
	     --address1 "1 Example Road" --address2 "Sample Town" > /dev/null) && \
	  mv $(DEMO).new $(DEMO); \
	fi
	cd $(DEMO) && ../bin/orbivex

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DORBIVEX_SANITIZE=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && ctest --output-on-failure -j $(JOBS) -LE e2e

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(SANITIZED)
