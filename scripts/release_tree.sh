# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by play.sh and test.sh (after they set $root): the one optimized
# tree they share and the options both configure it with. Both use the same
# options so that neither run changes the other's choices, which would
# rebuild the whole tree (or leave the tests out of it). test.sh builds it
# as its "release" suite.
release_tree="$root/build/release"
release_options=(-DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=ON -DPW_BUILD_BENCH=ON -DPW_WERROR=ON)
