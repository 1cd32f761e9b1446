# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by play.sh and test.sh (after they set $root): the one optimized
# tree they share and the options both configure it with. Both use the same
# options so that neither run changes the other's choices, which would
# rebuild the whole tree (or leave the tests out of it). test.sh builds it
# as its "release" suite.
release_tree="$root/build/release"
release_options=(-DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=ON -DPW_BUILD_BENCH=ON -DPW_WERROR=ON)

# The generator for a tree not configured yet: Ninja when it is installed
# (it compiles any unit whose sources are ready, where the Makefiles start a
# library's units only once every library it links is built, so a change to
# a much-included header rebuilds in about two thirds of the time). A tree
# configured before keeps the generator it has.
new_tree_generator() { # BUILD
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    echo "-GNinja"
  fi
}
