# Shared by eval.sh and bench.sh: checks that what a measurement needs is there, and says what
# to do when it is not.   check_measure_setup BUILD_DIR
check_measure_setup() {
  local build=$1 missing=()
  [ -x /usr/bin/python3 ] || missing+=(python3)
  /usr/bin/python3 -c 'import nltk' 2>/dev/null || missing+=(python3-nltk)
  command -v apertium >/dev/null || missing+=(apertium)
  [ -f /usr/share/apertium/modes/spa-eng.mode ] || missing+=(apertium-eng-spa)
  if ((${#missing[@]})); then
    echo "measure: missing Debian packages: ${missing[*]} (sudo apt-get install ${missing[*]})" >&2
    exit 1
  fi
  if [ ! -x "$build/engine/lor/lor" ]; then
    echo "measure: $build/engine/lor/lor is not built (bash scripts/setup.sh builds it)" >&2
    exit 1
  fi
  if [ ! -f "$build/dict/LOR.DIC" ] || [ ! -f "$build/dict/LOR.NDX" ]; then
    echo "measure: no default dictionary in $build/dict (bash scripts/build-dictionary.sh" \
      "$build/tools/lordic/lordic $build/dict builds it)" >&2
    exit 1
  fi
}
