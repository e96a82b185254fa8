# Sourced by the driver tests that run the binary and compare its whole standard output:
#   check NAME STATUS EXPECTED -- ARGS...
# runs "$bin" ARGS (standard error and input shut out), and counts a failure in $failures, with
# what came and what was wanted, unless the exit status and the output are the ones given.
failures=0
check() {
  local name=$1 status=$2 expected=$3
  shift 4
  local out
  out=$("$bin" "$@" 2>/dev/null </dev/null)
  local got=$?
  if [[ $got -ne $status || $out != "$expected" ]]; then
    echo "FAIL $name: status $got (wanted $status), output:"
    echo "$out"
    echo "wanted:"
    echo "$expected"
    failures=$((failures + 1))
  fi
}
