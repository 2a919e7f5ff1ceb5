#!/usr/bin/env bash
# The appraiser's desktop, used as a person uses it: LibreOffice Calc with a window under an X
# server and a window manager, the launcher started from its desktop entry with the workbook, and
# every step a click or a key sent with xdotool. A picture of the screen is kept after each step
# (ARTIFACTS/NN-step.png) to be looked at. The workbook Calc saves is then compared with the same
# steps run by the command line on the embedded engine.
#
#   desktop_test.sh BUILD_DIR SOURCE_DIR ARTIFACTS_DIR
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") shots=$3
mkdir -p "$shots"
shots=$(realpath "$shots")
rm -f "$shots"/*.png
work=$(mktemp -d /tmp/papergen-desktop.XXXXXX)
papergen="$build/bin/papergen"
failures=0

started=()  # the processes this test started, ended by their ids when it ends
cleanup() {
  for pid in "${started[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true; done
  sleep 1
  for pid in "${started[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true; done
  cp "$work/sheetbar.log" "$work/calc.log" "$shots/" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
step() { echo "== $*"; }

# ---- an X server of its own, a window manager, an office profile and pipe of the test's own
exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1600x1000x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
setsid openbox >"$work/openbox.log" 2>&1 &
started+=($!)
profile="$work/profile"
export PAPERGEN_OFFICE_PROFILE="$profile" PAPERGEN_OFFICE_PIPE="papergen-desktop-$$"
export PAPERGEN_REGISTRY="$work/registry" PATH="$build/bin:$PATH" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
unset PAPERGEN_HOST PAPERGEN_OFFICE_HEADLESS

shot_number=0
shot() {  # shot NAME: what the screen shows now
  shot_number=$((shot_number + 1))
  import -window root "$shots/$(printf %02d "$shot_number")-$1.png"
}
window() {  # window TITLE [SECONDS]: the id of the visible window of that exact title, once shown
  local deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt "$deadline" ]; do
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}
gone() {  # gone TITLE [SECONDS]: the window of that title is no longer shown
  local deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt "$deadline" ]; do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ] && return 0
    sleep 0.2
  done
  return 1
}
answer() {  # answer TITLE KEY...: the keys to the box of that title, once it shows
  local id
  id=$(window "$1" 60) || {
    shot "missing-$1"
    fail "no window \"$1\""
    return 1
  }
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.3
  shift
  for key in "$@"; do
    if [ "${key#type:}" != "$key" ]; then xdotool key ctrl+a type "${key#type:}"; else xdotool key "$key"; fi
  done
}
confirm() { answer "$1" shift+Tab space; }  # OK in a question whose default button is Cancel
# The toolbar's buttons, from the left of the launcher's window: they do not move.
declare -A button=([新建]=9 [选择底稿]=32 [选中底稿]=59 [生成底稿]=81 [生成调查表]=104 [清空底稿]=127 [主菜单]=153 [跳转]=176)
click() {  # click BUTTON
  local bar
  bar=$(window "鹿岗设备底稿 Ver 6.01" 5) || {
    fail "the launcher's window is gone"
    return 1
  }
  xdotool mousemove --window "$bar" "${button[$1]}" 12 click 1
}
calc() {  # calc FILE: activates the Calc window of FILE
  local id
  id=$(window "$1 - LibreOffice Calc" 60) || {
    fail "no Calc window for $1"
    return 1
  }
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.5
}
go_to() {  # go_to FILE REF: the Name Box of Calc selects REF
  calc "$1"
  xdotool key ctrl+shift+F5
  sleep 0.3
  xdotool key ctrl+a type "$2"
  xdotool key Return
  sleep 0.5
}
office() {  # office FILE...: Calc opens the files, on the test's profile (a running Calc takes them over)
  setsid soffice "-env:UserInstallation=file://$profile" --norestore --nologo "$@" >>"$work/calc.log" 2>&1 &
  started+=($!)
}
visible_in_calc() {  # visible_in_calc FILE SHEET: whether Calc shows the sheet of the open document now
  /usr/bin/python3 - "$PAPERGEN_OFFICE_PIPE" "$1" "$2" <<'EOF' 2>&1 || true
import sys, uno
pipe, name, sheet = sys.argv[1:]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
remote = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
desktop = remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)
for document in desktop.Components:
    if document.URL.endswith("/" + name):
        print(document.Sheets.getByName(sheet).IsVisible)
EOF
}
no_office_left() { ! pgrep -f "UserInstallation=file://$profile" >/dev/null; }

# ---- the workbook: the machinery sample filled in, as the appraiser leaves it before the papers
step "a filled appraisal workbook, and a second one"
book="$work/book.xlsx" other="$work/other.xlsx" reference="$work/reference.xlsx"
"$papergen" new "$book" 2>/dev/null
"$papergen" run "$book" xspapergencs --yes >/dev/null
"$papergen" fill "$book" 机器设备参数表 "$source/samples/machinery.csv" --at C5 2>/dev/null
"$papergen" set "$book" "'首页'!E3" 2023-12-31 2>/dev/null
cp "$book" "$reference"
"$papergen" new "$other" 2>/dev/null
"$papergen" run "$other" xspapergencs --yes >/dev/null  # its parameter sheet shown, as when it was saved
other_bytes=$(sha256sum <"$other")

step "Calc opens the workbook; the launcher starts from its desktop entry with it"
office --calc "$book"
calc book.xlsx
gio launch "$source/launcher/sheetbar.desktop" "$book" >"$work/sheetbar.log" 2>&1 &
window "鹿岗设备底稿 Ver 6.01" 30 >/dev/null || fail "the launcher did not start"
sheetbar_pid=$(pgrep -n -x sheetbar || true)
[ -n "$sheetbar_pid" ] && started+=("$sheetbar_pid")
sleep 1
shot start

step "选中底稿: numbered from 7"
click 选中底稿
answer 底稿编号设置 type:7 Return
gone 底稿编号设置 || fail "the start number box stayed"
sleep 2
shot selected

step "生成底稿"
click 生成底稿
confirm 设备底稿统计
window 提示 60 >/dev/null && shot papers
answer 提示 Return

step "生成调查表 from the paper sheet: told it works on the parameter sheet, numbered from 20"
click 生成调查表
answer 提示 Return
confirm 状况调查表统计
answer 底稿编号设置 type:20 Return
window 提示 60 >/dev/null && shot surveys
answer 提示 Return

step "Ctrl+D on directory row 12 of 首页 shows its paper"
click 跳转  # from a paper, the quick jump goes to 首页
sleep 2
go_to book.xlsx C12
xdotool key ctrl+d
sleep 3
shot ctrl-d

step "调整列宽 on columns C to E of the working papers, from the main menu"
go_to book.xlsx C36  # from the directory row of the working papers, the quick jump goes there
click 跳转
sleep 2
go_to book.xlsx C1:E1
click 主菜单
sleep 1
xdotool key Down Down Down Return
answer 调整列宽 type:12 alt+y
sleep 2
shot column-width

step "another appraisal workbook opens in Calc: the launcher runs its start-up, which hides its parameter sheets"
office "$other"
calc other.xlsx
sleep 4
live=$(visible_in_calc other.xlsx 机器设备参数表)
[ "$live" = False ] || fail "the start-up did not run on the workbook Calc opened (its parameter sheet visible: $live)"
shot another-workbook-opened

step "选择底稿 on the workbook, 全部 and 确定 pressed while another workbook is active"
calc book.xlsx
click 选择底稿
chooser=$(window 选择底稿表 30) || fail "the chooser did not open"
calc other.xlsx
shot chooser-over-another-workbook
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
xdotool key alt+a
sleep 0.5
xdotool key alt+y
sleep 3
shot chooser-done

step "Calc saves the workbook"
calc book.xlsx
xdotool key ctrl+s
answer "Confirm File Format" Return || true
sleep 4
shot saved

step "the same steps on the embedded engine, by the command line"
run() { "$papergen" run "$reference" "$@" >/dev/null 2>&1 || fail "reference step $*"; }
run 选中底稿 --answer 7 --yes
run 生成底稿 --sheet 机器设备参数表 --yes
run 生成调查表 --sheet 机器设备评估工作底稿 --answer OK --answer OK --answer 20 --yes
run xzdg --sheet 首页 --cell C12
run sdlk --sheet 机器设备评估工作底稿 --cell C1:E1 --dialog "type 12; press Y"
run qbxzdg --dialog "press 全部; press 确定"

step "what Calc saved is what the embedded engine made"
cells() {  # cells FILE SHEET RANGE: the values of the range, one cell a line
  "$papergen" dump "$1" --sheet "$2" --range "$3" 2>/dev/null | grep -v -e '^workbook' -e '^sheet' -e '^cursor' || true
}
for check in "机器设备参数表 A5:B9" "机器设备评估工作底稿 A1:L8" "机器设备评估工作底稿 J27:J27" \
  "国产设备状况调查表 I1:I1" "国产设备状况调查表 C5:C5" "国产设备状况调查表 I28:I28" "首页 C6:C40" \
  "首页 D6:D40"; do
  read -r sheet range <<<"$check"
  calc_cells=$(cells "$book" "$sheet" "$range")
  engine_cells=$(cells "$reference" "$sheet" "$range")
  # The marks of the directory are all gone after 全部; every other range holds something.
  [ -n "$engine_cells" ] || [ "$range" = D6:D40 ] || fail "the reference has nothing in $sheet $range"
  [ "$calc_cells" = "$engine_cells" ] || fail "$sheet $range differs:
--- Calc
$calc_cells
--- embedded
$engine_cells"
done
widths=$("$papergen" dump "$book" --sheet 机器设备评估工作底稿 --formats 2>/dev/null | grep -E '^width	[CDEF]	')
[ "$(grep -c "width	[CDE]	$(grep '^width	C	' <<<"$widths" | cut -f3)\$" <<<"$widths")" = 3 ] ||
  fail "columns C to E were not given one width: $widths"
[ "$(sha256sum <"$other")" = "$other_bytes" ] || fail "the other workbook's file changed"

# ---- what goes wrong, and what the person is told
step "a foreign workbook: Ctrl+D refuses with its box, 生成底稿 says nothing"
foreign="$work/foreign.xlsx"
# A workbook of someone else's: no settings sheet, so no workbook marker.
/usr/bin/python3 - "$foreign" <<'EOF' || fail "could not make the foreign workbook"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr("xl/workbook.xml", '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="数据" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr("xl/worksheets/sheet1.xml", '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>')
EOF
office "$foreign"
calc foreign.xlsx
xdotool key ctrl+d
window 提示 20 >/dev/null && shot foreign-ctrl-d || fail "Ctrl+D on a foreign workbook showed no refusal"
answer 提示 Return
calc foreign.xlsx
click 生成底稿
sleep 3
[ -z "$(xdotool search --onlyvisible --name '^(提示|设备底稿统计)$' 2>/dev/null || true)" ] ||
  fail "生成底稿 on a foreign workbook said something"
shot foreign-silent

step "Calc closed: the launcher says there is no spreadsheet open, and starts none of its own"
for pid in $(pgrep -f "UserInstallation=file://$profile"); do kill -TERM "$pid" 2>/dev/null || true; done
for _ in $(seq 100); do no_office_left && break; sleep 0.2; done
no_office_left || fail "Calc did not end"
click 选中底稿
window 提示 90 >/dev/null && shot no-calc || fail "no box when Calc is not running"
answer 提示 Return
sleep 3
no_office_left || fail "the launcher left an office of its own running"

step "Calc closed in the middle of a batch: one box says so"
big="$work/big.xlsx"
head -1 "$source/samples/machinery.csv" >"$work/one.csv"
# Enough papers that the batch is still under way when Calc goes, however fast the office host gets.
for _ in $(seq 1500); do cat "$work/one.csv"; done >"$work/many.csv"
"$papergen" new "$big" 2>/dev/null
"$papergen" run "$big" xspapergencs --yes >/dev/null
"$papergen" fill "$big" 机器设备参数表 "$work/many.csv" --at C5 2>/dev/null
"$papergen" run "$big" 选中底稿 --answer 1 --yes >/dev/null 2>&1
office --calc "$big"
calc big.xlsx
click 生成底稿
confirm 设备底稿统计
confirm 确定生成设备底稿吗？  # more than 500 at once ask a second time
sleep 4
for pid in $(pgrep -f "UserInstallation=file://$profile"); do kill -KILL "$pid" 2>/dev/null || true; done
window 提示 60 >/dev/null && shot calc-closed-mid-batch || fail "no box when Calc closed during the batch"
answer 提示 Return
sleep 1
[ -n "$(xdotool search --onlyvisible --name '^鹿岗设备底稿 Ver 6.01$' 2>/dev/null || true)" ] ||
  fail "the launcher did not survive Calc closing"
[ -z "$(xdotool search --onlyvisible --name '^提示$' 2>/dev/null || true)" ] || {
  shot second-box
  fail "more than one box after Calc closed"
}

if [ "$failures" -gt 0 ]; then
  echo "desktop: $failures failed; pictures in $shots" >&2
  exit 1
fi
echo "desktop: every step as expected; pictures in $shots"
