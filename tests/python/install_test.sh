#!/usr/bin/env bash
# Installs a fresh build with DESTDIR, puts the staged tree where its prefix
# says, and runs the installed Python package from another folder: its
# module, the table files from the prefix's data folder, and the Rankine
# example on it.
#   install_test.sh SOURCE_DIR PYTHON
set -euo pipefail
src=$(cd "$1" && pwd)
python=$2
tmp=$(mktemp -d /tmp/hydrix_pyinstall.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
jobs=${JOBS:-4}

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$src" -B "$tmp/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DHYDRIX_TESTS=OFF -DHYDRIX_PYTHON=ON -DPython3_EXECUTABLE="$python" >/dev/null
# Everything the install takes, whatever programs the tree holds.
cmake --build "$tmp/build" -j"$jobs" >/dev/null
DESTDIR="$tmp/stage" cmake --install "$tmp/build" >/dev/null

rel=$("$python" -c 'import sys; print(f"lib/python{sys.version_info[0]}.{sys.version_info[1]}/dist-packages")')
staged=$tmp/stage$prefix
[ -f "$staged/$rel/hydrix/__init__.py" ] || fail "$rel/hydrix/__init__.py not installed"
ls "$staged/$rel"/hydrix/_hydrix*.so >/dev/null 2>&1 || fail "$rel/hydrix/_hydrix*.so not installed"
[ ! -e "$prefix" ] || fail "DESTDIR install wrote into the prefix itself"

# The same folder under /usr/local is on the path of this Python as it comes.
"$python" -c "import sys; sys.exit('/usr/local/$rel' not in sys.path)" ||
  fail "/usr/local/$rel is not on $python's path"

mkdir -p "$(dirname "$prefix")" && mv "$staged" "$prefix"
mkdir "$tmp/elsewhere" && cd "$tmp/elsewhere"
export PYTHONPATH=$prefix/$rel

out=$("$python" - "$prefix" <<'PY'
import os, sys
import hydrix
prefix = sys.argv[1]
assert hydrix.__file__.startswith(prefix), hydrix.__file__
assert hydrix.data_dir() == os.path.join(prefix, "share", "hydrix"), hydrix.data_dir()
s = hydrix.state(P=100, T=400)
m = hydrix.states(P=[100, 500], T=[200, 500], substance="methanol")
print(f"{hydrix._hydrix.shortest(s.h)} {m.status.tolist()}")
PY
) || fail "the installed package did not run"
h=$("$prefix/bin/hydrix-calc" -f csv --no-header -p H P=100 T=400)
[ "$out" == "${h%,ok} [1, 1]" ] || fail "the installed package answered $out, hydrix-calc $h"

out=$("$python" "$src/examples/rankine.py") || fail "rankine.py on the installed package failed"
grep -q "thermal efficiency 40.4" <<<"$out" || fail "rankine.py printed: $out"
echo "installed, ran hydrix from $tmp/elsewhere with the prefix's package and tables: ok"
