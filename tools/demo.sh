#!/usr/bin/env bash
# Shows Murivo at work on a Wine virtual desktop, from nothing: generated
# pictures in a folder with a Russian name, a fresh program folder with its
# list, a few window-less rotations, each followed by a screenshot of the
# desktop with its new wallpaper, and screenshots of the editor window with
# the list and a preview, of the full-screen viewer and of the settings
# dialog. Everything lands in build/demo/; the screenshots are
# build/demo/shots/*.png.
#
# The demo has a Wine prefix of its own (build/demo/wine, made on the first
# run) and always a private X server, so it neither touches the test
# prefix's registry nor draws on the user's screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}
demo=$build/demo
"$root/tools/install-deps.sh"
"$root/tools/build.sh" >/dev/null
say() { printf '%s\n' "$*"; }

rm -rf "$demo/Картинки" "$demo/Murivo" "$demo/shots"
mkdir -p "$demo/Картинки" "$demo/Murivo" "$demo/shots"
pictures=$demo/Картинки
program=$demo/Murivo
shots=$demo/shots
log=$demo/wine.log
: >"$log"

# Wine maps non-ASCII Unix file names only under a UTF-8 Linux locale. A
# machine without ru_RU.UTF-8 gets a private copy of C.UTF-8 under that name
# (and its own, for the Linux tools), for every Wine process of the demo:
# the desktop's own process opens the wallpaper file too.
wine_env=(LC_ALL=ru_RU.UTF-8)
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
  for name in ru_RU.UTF-8 C.utf8; do
    [ -d "$demo/locale/$name" ] || { mkdir -p "$demo/locale" && cp -r /usr/lib/locale/C.utf8 "$demo/locale/$name"; }
  done
  wine_env+=(LOCPATH="$demo/locale")
fi
run_wine() { env "${wine_env[@]}" wine "$@" >>"$log" 2>&1 </dev/null; }

# --- The pictures: 1024 × 768, the size of the demo's screen, so that the
# desktop shows each one whole.
say "Pictures in $pictures:"
convert -size 1024x768 gradient:'#ff9a3c-#5b1a6e' \
  -fill '#ffd75e' -draw 'circle 512,560 512,470' \
  -fill '#2a0f2e' -draw 'rectangle 0,600 1023,767' "$pictures/Закат.jpg"
convert -size 1024x768 gradient:'#7fd4ff-#0a3d73' \
  -fill '#ffffff' -draw 'circle 780,170 830,170' \
  -fill '#0b2a4f' -draw 'polygon 0,520 256,490 512,525 768,495 1023,520 1023,767 0,767' \
  BMP3:"$pictures/Море.bmp"
convert -size 1024x768 gradient:'#d8ecff-#6f94c2' \
  -fill '#5d6b7a' -draw 'polygon 0,767 0,520 230,250 420,470 610,190 860,500 1023,380 1023,767' \
  -fill '#f4f7fb' -draw 'polygon 610,190 560,255 590,250 612,275 640,245 662,255' \
  "$pictures/Горы.jpg"
convert -size 1024x768 gradient:'#9fdcff-#e8f6ff' \
  -fill '#4f9a3a' -draw 'rectangle 0,430 1023,767' \
  -fill '#3f7f2e' -draw 'ellipse 300,430 420,60 180,360' \
  -fill '#ffe14d' -draw 'circle 180,140 225,140' "$pictures/Поле.jpg"
names=("Закат.jpg" "Море.bmp" "Горы.jpg" "Поле.jpg")
for n in "${names[@]}"; do say "  $n"; done

# --- The program folder: Murivo.exe and a list of the four pictures with an
# interval of 0 days, so that every window-less run changes the picture.
# Under Wine the demo's folder is drive D:, as a Windows user's would be.
windows_path() { local p=${1#"$demo"}; printf 'D:%s' "${p//\//\\}"; }
cp "$build/Murivo.exe" "$program/"
listed=()
for n in "${names[@]}"; do listed+=("$(windows_path "$pictures/$n")"); done
python3 "$root/tools/settings_file.py" "$program/MV.ini" 0 "${listed[@]}"
say "Program folder $program: Murivo.exe, MV.ini (interval 0 days, ${#names[@]} pictures)"

# --- A Wine session of the demo's own, on a private X server.
unset DISPLAY
session=$(env "${wine_env[@]:1}" "$root/tools/wine-session.sh" start "$demo") || exit
eval "$session"
keep=""
cleanup() {
  [ -n "$keep" ] && exec 3>&- && rm -f "$keep"
  if [ "$MURIVO_SESSION_STARTED" = Y ]; then "$root/tools/wine-session.sh" stop "$demo"; fi
}
trap cleanup EXIT
ln -sfn "$demo" "$WINEPREFIX/dosdevices/d:"
# The caption's buttons are glyphs of the Marlett font, which Wine ships
# (Debian's fonts-wine) but under this locale does not find by itself:
# the prefix gets it as Windows keeps it, in its Fonts folder, registered.
marlett=/usr/share/wine/fonts/marlett.ttf
if [ -f "$marlett" ]; then
  cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
  run_wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' /v 'Marlett (TrueType)' \
    /d marlett.ttf /f
else
  say "No $marlett (Debian's fonts-wine): the caption's buttons show as letters"
fi
exe=$(windows_path "$program/Murivo.exe")
desktop=(explorer /desktop=murivo,1024x768)
# Every program of the prefix runs on that virtual desktop, so that a plain
# "wine Murivo.exe" lands there and returns when the program ends.
run_wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d murivo /f
run_wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v murivo /d 1024x768 /f

shot() { import -window root "$1"; }
# Waits until the screen has changed from $1 and then stayed the same for
# half a second (the new picture fully drawn); false after 20 s.
wait_for_new_screen() {
  local before=$1 now=$shots/.now.png last=$shots/.last.png i
  rm -f "$last"
  for i in $(seq 1 80); do
    sleep 0.25
    shot "$now"
    if [ -f "$last" ] && same "$now" "$last" && ! same "$now" "$before"; then
      rm -f "$now" "$last"
      return 0
    fi
    mv "$now" "$last"
  done
  rm -f "$last"
  return 1
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
# The mean colour difference of two pictures, from 0 to 1.
difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true; }

# The virtual desktop lives while a program runs on it: a console waiting
# for a key on a pipe that this script holds open keeps it for the demo.
keep=$demo/.desktop-keep
rm -f "$keep" && mkfifo "$keep"
env "${wine_env[@]}" wine "${desktop[@]}" cmd /c pause <"$keep" >>"$log" 2>&1 &
exec 3>"$keep"
convert -size 1024x768 xc:black "$shots/.empty.png"  # the bare X screen
wait_for_new_screen "$shots/.empty.png" || { say "Wine's desktop did not appear (see $log)"; exit 1; }
shot "$shots/desktop-0.png"
say "Wine virtual desktop 'murivo', 1024x768: $shots/desktop-0.png (before the first run)"

# --- The window-less rotation. Any argument but -w applies the new
# wallpaper at once (-w, the autostart's, only records it for the next
# logon).
shown_flags() { iconv -f CP1251 -t UTF-8 "$program/MV.ini" | tr -d '\r' | sed -n 's/^Was\([0-9]*\)=1$/\1/p'; }
previous=$shots/desktop-0.png
for run in 1 2 3; do
  before=$(shown_flags)
  run_wine "$exe" -now
  index=$(comm -13 <(printf '%s\n' "$before" | sort) <(shown_flags | sort) | head -1)
  [ -n "$index" ] || { say "Run $run: no new picture was chosen (see $log)"; exit 1; }
  name=${names[$((index - 1))]}
  file=$pictures/$name
  [[ $name == *.jpg ]] && file=$program/Wallpaper.bmp  # what a JPEG becomes
  out=$shots/wallpaper-$run.png
  wait_for_new_screen "$previous" || true
  shot "$out"
  if awk -v d="$(difference "$out" "$file")" 'BEGIN { exit !(d < 0.05) }'; then
    say "Run $run: Murivo.exe -now chose $name; the desktop shows it: $out"
  else
    convert "$file" "$out"
    say "Run $run: Murivo.exe -now chose $name, but Wine's desktop did not paint it;" \
        "$out shows the wallpaper file $(basename "$file") instead"
  fi
  previous=$out
done

# --- The editor window, with the list read from MV.ini and a picture
# selected for its preview. Its window is centred: on a 1024 × 768 screen
# its outer top-left corner is (237, 176), and its client area begins at
# (240, 218).
click_client() { xdotool mousemove $((240 + $1)) $((218 + $2)) click 1; }
env "${wine_env[@]}" wine "$exe" >>"$log" 2>&1 </dev/null &
if ! wait_for_new_screen "$previous"; then
  say "The editor window did not appear (see $log)"
  exit 1
fi
# A click on the list's first row selects it (the list box begins at
# (10, 50) of the client area).
shot "$shots/.editor.png"
click_client 60 56
if wait_for_new_screen "$shots/.editor.png"; then
  shot "$shots/editor.png"
  say "Editor window with the list and the preview of its first picture: $shots/editor.png"
else
  shot "$shots/editor.png"
  say "Editor window with the list: $shots/editor.png (the click on the first row changed nothing:" \
      "no preview)"
fi

# --- The full-screen viewer: Enter on the list shows the selected picture;
# a key hides it again.
xdotool key Return
if wait_for_new_screen "$shots/editor.png"; then
  shot "$shots/viewer.png"
  say "Full-screen viewer of the selected picture: $shots/viewer.png"
else
  say "Enter on the list showed no viewer (see $log)"
fi
xdotool key Escape
wait_for_new_screen "$shots/viewer.png" || true

# --- The settings dialog, from its button ("Установки...", at (425, 85) of
# the client area, 90 × 25), then closed with Escape.
shot "$shots/.before-settings.png"
click_client 470 97
# The dialog asks the Task Scheduler for the program's task as it opens;
# Wine's starts its service at the first call, which takes seconds: the
# screen with the button pressed may come first, and the dialog after it.
if wait_for_new_screen "$shots/.before-settings.png"; then
  shot "$shots/settings.png"
  wait_for_new_screen "$shots/settings.png" && shot "$shots/settings.png"
  say "Settings dialog: $shots/settings.png"
else
  say "The settings button opened no dialog (see $log)"
fi
xdotool key Escape
wait_for_new_screen "$shots/settings.png" || true
xdotool key alt+F4
rm -f "$shots"/.*.png
say "Done. Screenshots in $shots; Wine's output in $log"
