# Entry points for a fresh machine: `make run` and `make test`. The other targets are helpers.
# BUILD_DIR may be set on the command line to keep several configurations apart.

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

# Our own sources, without build folders.
SOURCES = $(shell bash scripts/source-files.sh)

.PHONY: run dump-demo test deps configure build bench package package-check format format-check clean

# The editor on a book and settings of its own (build/run/<language>), never the machine's.
run: build
	$(RUN_ENV) bash scripts/run-editor.sh $(BUILD_DIR) $(RUN_LANGUAGE) $(RUN_BOOK)

# What the command-line tool reads in the demo book.
dump-demo: build
	$(BUILD_DIR)/cli/brevia-book dump $(DEMO_BOOK)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

deps:
	bash scripts/install-deps.sh

# Configured once; afterwards the build itself notices changed CMake files.
configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	    cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

# The benchmarks measure optimised code: a Release build folder of their own.
BENCH_DIR ?= build-bench

bench: deps
	@if [ ! -f $(BENCH_DIR)/build.ninja ]; then \
	    cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release; \
	fi
	cmake --build $(BENCH_DIR) -j$(JOBS) --target book_bench view_bench csv_bench
	$(BENCH_DIR)/bench/book_bench
	$(BENCH_DIR)/bench/view_bench
	$(BENCH_DIR)/bench/csv_bench

# The Debian package BUILD_DIR/brevia_<version>_<arch>.deb, for the prefix /usr.
package: configure
	cmake -S . -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	rm -f $(BUILD_DIR)/brevia_*.deb
	cmake --build $(BUILD_DIR) -j$(JOBS) --target package

# lintian and the unpacked package's own checks (packaging/check-package.sh).
package-check: package
	bash packaging/check-package.sh $(BUILD_DIR)

format:
	@echo "clang-format -i on $(words $(SOURCES)) files"
	@clang-format -i $(SOURCES)

format-check:
	@echo "clang-format --dry-run -Werror on $(words $(SOURCES)) files"
	@clang-format --dry-run -Werror $(SOURCES)

clean:
	rm -rf build build-asan build-fuzz build-bench
