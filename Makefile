# Entry points for a fresh machine: `make run` and `make test`. The other targets are helpers.
# BUILD_DIR may be set on the command line to keep several configurations apart. Each target
# installs the packages it needs (scripts/install-deps.sh, by set), and no more.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS := $(shell nproc)
DEMO_BOOK ?= demo/address.dat

# The edition `make run` starts (English, Japanese, TChinese, German, French, Italian, Spanish).
# Only a LANGUAGE given on the make command line counts: one in the environment is gettext's list
# of languages, and it is not handed on to the editor.
ifeq ($(origin LANGUAGE),command line)
RUN_LANGUAGE := $(LANGUAGE)
RUN_ENV := env -u LANGUAGE
else
RUN_LANGUAGE := English
RUN_ENV :=
endif
# A book other than the edition's demo book, for `make run` only when set on the command line.
RUN_BOOK := $(if $(filter command line,$(origin DEMO_BOOK)),$(DEMO_BOOK))
# The Japanese and Traditional Chinese editions need their glyphs to be read.
RUN_SETS := run $(if $(filter japanese tchinese,$(shell echo '$(RUN_LANGUAGE)' | tr A-Z a-z)),cjk)

# Our own sources, without build folders.
SOURCES = $(shell bash scripts/source-files.sh)

.PHONY: run dump-demo test deps configure configure-tests build build-tests bench package \
	package-check format format-check clean

# The editor on a book and settings of its own (build/run/<language>), never the machine's.
run: build
	$(RUN_ENV) bash scripts/run-editor.sh $(BUILD_DIR) $(RUN_LANGUAGE) $(RUN_BOOK)

# What the command-line tool reads in the demo book.
dump-demo: build
	$(BUILD_DIR)/cli/brevia-book dump $(DEMO_BOOK)

test: build-tests
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

# Every package of every target at once, as CI installs them.
deps:
	bash scripts/install-deps.sh

# Configured once, with the program alone until `make test` asks for the tests and benchmarks;
# afterwards the build itself notices changed CMake files.
configure:
	bash scripts/install-deps.sh $(RUN_SETS)
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	    cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	        -DBREVIA_TESTS=OFF -DBREVIA_BENCH=OFF; \
	fi

configure-tests:
	bash scripts/install-deps.sh test
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	    cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	elif grep -q '^BREVIA_TESTS:BOOL=OFF' $(BUILD_DIR)/CMakeCache.txt; then \
	    cmake -S . -B $(BUILD_DIR) -DBREVIA_TESTS=ON -DBREVIA_BENCH=ON; \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

build-tests: configure-tests
	cmake --build $(BUILD_DIR) -j$(JOBS)

# The benchmarks measure optimised code: a Release build folder of their own.
BENCH_DIR ?= build-bench

bench:
	bash scripts/install-deps.sh test
	@if [ ! -f $(BENCH_DIR)/build.ninja ]; then \
	    cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release; \
	fi
	cmake --build $(BENCH_DIR) -j$(JOBS) --target book_bench view_bench csv_bench
	$(BENCH_DIR)/bench/book_bench
	$(BENCH_DIR)/bench/view_bench
	$(BENCH_DIR)/bench/csv_bench

# The Debian package BUILD_DIR/brevia_<version>-<revision>_<arch>.deb, for the prefix /usr.
package: configure
	bash scripts/install-deps.sh package
	cmake -S . -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	rm -f $(BUILD_DIR)/brevia_*.deb
	cmake --build $(BUILD_DIR) -j$(JOBS) --target package

# lintian and the unpacked package's own checks (packaging/check-package.sh).
package-check: package
	bash packaging/check-package.sh $(BUILD_DIR)

format:
	bash scripts/install-deps.sh format
	@echo "clang-format -i on $(words $(SOURCES)) files"
	@clang-format -i $(SOURCES)

format-check:
	bash scripts/install-deps.sh format
	@echo "clang-format --dry-run -Werror on $(words $(SOURCES)) files"
	@clang-format --dry-run -Werror $(SOURCES)

clean:
	rm -rf build build-asan build-fuzz build-bench
