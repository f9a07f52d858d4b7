#!/usr/bin/env bash
# The include check passes on the program's own tree and fails on each kind of upward or
# sideways include, naming the file.
set -u
check=$1
src=$2
fail=0
expect() {  # expect <0|1> <description> <tree>
  out=$("$check" "$3" 2>&1); rc=$?
  if [ "$rc" -ne "$1" ]; then echo "FAIL: $2 (exit $rc)"; echo "$out"; fail=1; else echo "ok: $2"; fi
}
expect 0 "the program's tree" "$src"

t=$(mktemp -d); trap 'rm -rf "$t"' EXIT
tree() {  # tree <file> <include>: a minimal tree where <file> includes <include>
  rm -rf "$t/src"; mkdir -p "$t/src"/{platform,core,reports,services,stock,volunteers,notices,app}
  touch "$t/src/platform/Db.h" "$t/src/core/Services.h" "$t/src/reports/TQR1.h" "$t/src/services/TFoElenco.h" \
        "$t/src/stock/TFarmaci.h" "$t/src/notices/TFoMail.h" "$t/src/app/TFormMain.h"
  printf '#include "%s"\n' "$2" > "$t/src/$1"
}
tree core/Lookups.cpp platform/Db.h;        expect 0 "core includes platform" "$t/src"
tree platform/Db.cpp core/Services.h;       expect 1 "platform includes core" "$t/src"
tree core/Lookups.h app/TFormMain.h;        expect 1 "core header includes app" "$t/src"
tree reports/TQR9.cpp services/TFoElenco.h; expect 1 "a sheet includes an area" "$t/src"
tree stock/TFoX.cpp app/TFormMain.h;        expect 1 "an area includes app" "$t/src"
tree stock/TFoX.cpp services/TFoElenco.h;   expect 1 "an area includes a window it does not open" "$t/src"
tree volunteers/TFoEleVds.cpp notices/TFoMail.h; expect 0 "an area includes a window it opens" "$t/src"
tree app/TFormMain.cpp stock/TFarmaci.h;    expect 0 "app includes an area" "$t/src"
exit $fail
