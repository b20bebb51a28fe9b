# Thin wrappers over the scripts and CMake presets.
.PHONY: play test release debug asan bench
play:
	scripts/play
test:
	scripts/test
release debug asan:
	cmake --preset $@ && cmake --build --preset $@
bench:
	scripts/bench
