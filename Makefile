# The two commands of the quick start. Each installs what is missing, configures, builds, then
# starts the program or runs every test.
.PHONY: run test deps build-release build-dev bench clean

JOBS ?= 2
WERROR ?= OFF

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target vektrano
	./build-release/app/vektrano

test: deps
	cmake --preset dev -DVEKTRANO_WERROR=$(WERROR)
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

bench: deps
	cmake --preset release -DVEKTRANO_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	for b in build-release/bench/bench_*; do $$b; done

deps:
	scripts/install-deps

clean:
	rm -rf build-*
