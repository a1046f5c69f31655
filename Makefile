# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shortcuts for developers; the quick start's scripts/run and scripts/test need no make.
.PHONY: run test bench clean

run:
	scripts/run

test:
	scripts/test

bench:
	scripts/install-deps test
	cmake --preset release -DVEKTRANO_BENCH=ON
	cmake --build --preset release -j 2
	for b in build-release/bench/bench_*; do $$b; done

clean:
	rm -rf build-*
