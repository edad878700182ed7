# The two commands of the README, plus benchmarks and fuzzing.
JOBS    ?= $(shell nproc)
RELEASE := build/release
DEBUG   := build/debug-asan
BENCH   := build/bench
FUZZ    := build/fuzz
FUZZ_SECONDS ?= 30

.PHONY: run build test bench fuzz clean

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
