# Sourced by the scripts: configures a preset's build folder only when it needs it, then builds.
#
#   vurn_build <preset> <build dir> [targets...]
#
# A configure runs when the folder has no CMakeCache.txt yet or when the preset (its name or
# CMakePresets.json) changed since the last one; otherwise Ninja alone decides what is stale (it
# re-runs CMake by itself when a CMakeLists.txt changed). VURN_JOBS limits the parallel
# compilations (default: every processor).

vurn_jobs() {
  echo "${VURN_JOBS:-$(nproc)}"
}

vurn_build() {
  local preset=$1 dir=$2
  shift 2
  local stamp="$dir/.vurn-preset"
  local want
  want="$preset $(sha256sum CMakePresets.json | cut -d' ' -f1)"
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
    echo "configuring $dir (preset $preset)" >&2
    cmake --preset "$preset" -B "$dir" >/dev/null
    echo "$want" >"$stamp"
  fi
  local target_args=()
  for t in "$@"; do target_args+=(--target "$t"); done
  cmake --build "$dir" --parallel "$(vurn_jobs)" "${target_args[@]}"
}
