#!/usr/bin/env bash
# The dialogue on a real terminal: tmux runs the program in an 80x25 window,
# keys go in with send-keys, the screen and the cursor come back from
# capture-pane and display-message.
set -u
export LC_ALL=C.UTF-8
bin=$1
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: the terminal screen test is skipped"
  exit 77
fi
sock=hydrix-test-$$
work=$(mktemp -d)
t() { tmux -L "$sock" "$@"; }
cleanup() { t kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail=0
check() {  # description, condition result
  if [ "$2" = yes ]; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}
screen() { t capture-pane -p -t main; }
cursor() { t display-message -p -t main '#{cursor_x} #{cursor_y}'; }
line() { screen | sed -n "$(( $1 + 1 ))p"; }
# Waits until the screen shows a text.
wait_for() {
  for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
  echo "timed out waiting for: $1"; screen; return 1
}
settle() { sleep 0.3; }

t -f /dev/null new-session -d -s main -x 80 -y 25 \
  "cd '$work' && LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm '$bin'; sleep 30" || exit 1
wait_for "<press Enter>" || exit 1

# Title box: intact, 79 columns, UTF-8 box drawing.
box=$(screen | grep -E '^[╔║╟╚]')
rows=$(printf '%s\n' "$box" | wc -l)
check "title box has 14 lines" "$([ "$rows" = 14 ] && echo yes || echo no)"
bad=0
while IFS= read -r l; do [ ${#l} -eq 79 ] || bad=$((bad + 1)); done <<<"$box"
check "every title box line is 79 columns" "$([ "$bad" = 0 ] && echo yes || echo no)"
check "top border" "$(printf '%s\n' "$box" | head -1 | grep -qE '^╔═{77}╗$' && echo yes || echo no)"
check "separator" "$(printf '%s\n' "$box" | grep -qE '^╟─{77}╢$' && echo yes || echo no)"
check "bottom border" "$(printf '%s\n' "$box" | tail -1 | grep -qE '^╚═{77}╝$' && echo yes || echo no)"
check "title line" "$(screen | grep -qF '║  HYDRIX: Properties of steam- 1967 ASME Steam Tables. Version 1.20 (02/94)  ║' && echo yes || echo no)"
check "box starts on the top line" "$(line 0 | grep -q '^╔' && echo yes || echo no)"

t send-keys -t main Enter
wait_for "Enter new value:" || exit 1
settle
read -r x y < <(cursor)
check "units prompt: cursor after 'Enter new value: ' ($x,$y)" "$([ "$x" = 17 ] && echo yes || echo no)"

# A bad units entry puts the cursor back just after the prompt text.
t send-keys -t main "zz" Enter
settle
read -r x2 y2 < <(cursor)
check "bad units entry: cursor back after 'Enter new value: ' ($x2,$y2)" \
  "$([ "$x2" = 17 ] && [ "$y2" = "$y" ] && echo yes || echo no)"

t send-keys -t main "1" Enter
wait_for "Enter a valid argument" || exit 1
settle
read -r x y < <(cursor)
prompt=$(line "$y")
check "first prompt: cursor in column 67 ($x,$y)" "$([ "$x" = 66 ] && echo yes || echo no)"
check "first prompt: the cursor is on the shown default letter" \
  "$([ "${prompt:66:1}" = a ] && echo yes || echo no)"
check "first prompt is 79 columns and shows the default" \
  "$(printf '%s' "$prompt" | grep -qE '^Enter a valid argument letter and value \(e\.g\., P 530\.1  <Enter>\): a    0\.000000 *$' && echo yes || echo no)"

# A rejected argument: the cursor goes to column 68 of the prompt line.
t send-keys -t main "x 5" Enter
settle
read -r x2 y2 < <(cursor)
check "rejected argument: cursor in column 68 of the prompt line ($x2,$y2)" \
  "$([ "$x2" = 67 ] && [ "$y2" = "$y" ] && echo yes || echo no)"

t send-keys -t main "P 100" Enter
wait_for "Enter another argument" || exit 1
settle
read -r x y < <(cursor)
prompt=$(line "$y")
check "second prompt: cursor in column 67 ($x,$y)" "$([ "$x" = 66 ] && echo yes || echo no)"
check "second prompt: the cursor is on the shown default letter" \
  "$([ "${prompt:66:1}" = a ] && echo yes || echo no)"

t send-keys -t main "t 400" Enter
wait_for "Cp=" || exit 1
settle
check "result header" "$(screen | grep -qF '    Press.   Temp.     Volume   Density Enthalpy  Entropy Int.Nrg.  Moist. Sat.' && echo yes || echo no)"
read -r x y < <(cursor)
prompt=$(line "$y")
check "next first prompt shows the last argument as default" \
  "$([ "${prompt:66:13}" = "P  100.000000" ] && [ "$x" = 66 ] && echo yes || echo no)"

# At a terminal, end of input (Ctrl-D) at a prompt goes back to the title box
# and the run goes on.
t send-keys -t main C-d
wait_for "<press Enter>" || exit 1
check "Ctrl-D at the first prompt: back to the title box" \
  "$(screen | grep -qF 'HYDRIX: Properties of steam' && echo yes || echo no)"
t send-keys -t main Enter
wait_for "Enter new value:" || exit 1
check "the run goes on after Ctrl-D" "yes"

if [ $fail -ne 0 ]; then echo "--- screen:"; screen; fi
exit $fail
