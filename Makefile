# The two commands of the README, plus benchmarks and fuzzing.
JOBS    ?= $(shell nproc)
RELEASE := build/release
DEBUG   := build/debug-asan
TSAN    := build/tsan
BENCH   := build/bench
FUZZ    := build/fuzz
FUZZ_SECONDS ?= 30

# ThreadSanitizer maps its shadow memory at fixed addresses, which some kernels' wide mmap
# randomisation collides with: the tests run with address randomisation off when the
# kernel lets us turn it off.
TSAN_RUN := $(shell setarch $$(uname -m) -R true >/dev/null 2>&1 && echo setarch $$(uname -m) -R)
# The fuzzers' replays start no threads and take long under ThreadSanitizer.
TSAN_SKIP := ^fuzz\.

.PHONY: run build test tsan bench fuzz clean

run: build
	cd $(RELEASE)/bin && ./quillbrook

build:
	./scripts/install-deps.sh
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQB_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

test:
	./scripts/install-deps.sh --test
	cmake -S . -B $(DEBUG) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON
	cmake --build $(DEBUG) -j $(JOBS)
	cd $(DEBUG) && ctest --output-on-failure -j $(JOBS)

tsan:
	./scripts/install-deps.sh --test
	cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE_THREAD=ON
	cmake --build $(TSAN) -j $(JOBS)
	cd $(TSAN) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 $(TSAN_OPTIONS)" \
	  $(TSAN_RUN) ctest --output-on-failure -j $(JOBS) -E '$(TSAN_SKIP)'

bench:
	./scripts/install-deps.sh --test
	cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQB_TESTS=OFF -DQB_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS)
	$(BENCH)/bin/benchmarks

fuzz:
	./scripts/install-deps.sh --test
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS)
	./scripts/run-fuzzers.sh $(FUZZ)/bin $(FUZZ_SECONDS)

clean:
	rm -rf build
