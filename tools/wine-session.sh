#!/usr/bin/env bash
# Starts or stops what running Murivo under Wine needs: the build's private
# Wine prefix (created once), an X server when there is no display, and a
# primed persistent wineserver (about 0.07 s per process instead of 3 s).
#   eval "$(tools/wine-session.sh start BUILD)"   exports WINEPREFIX, DISPLAY
#   tools/wine-session.sh stop BUILD
# A session already running for the build (started by another script, or by
# hand) is joined, not started twice; start then exports
# MURIVO_SESSION_STARTED=N, and the joiner leaves the stop to its starter.
set -euo pipefail
usage() {
  echo "usage: $0 start BUILD   starts (or joins) the session; eval what it prints" >&2
  echo "       $0 stop BUILD    stops it" >&2
}
if [ $# -ne 2 ]; then
  usage
  exit 2
fi
action=$1
build=$(cd "$2" && pwd)
state=$build/.wine-session
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='

# Wine takes the ANSI code page from the locale's name (ru_RU.UTF-8: 1251,
# the tests' own; en_US.UTF-8: 1252, for the runs that must read the same
# on a system of another language), and converts Unix file names by its
# character set. Without such a locale on the machine it still gets the
# code page but cannot map non-ASCII names (a Cyrillic folder made on disk
# cannot be opened); private copies of the C.UTF-8 locale under both names
# give it UTF-8, and leave the machine as it is. A private folder is the
# only one searched, so it holds both.
locales=""
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' || ! locale -a 2>/dev/null | grep -qix 'en_US\.utf-\?8'; then
  locales=$build/locale
  for name in ru_RU.UTF-8 en_US.UTF-8; do
    if [ ! -d "$locales/$name" ]; then
      mkdir -p "$locales"
      rm -rf "$locales/$name.new"
      cp -r /usr/lib/locale/C.utf8 "$locales/$name.new"
      mv "$locales/$name.new" "$locales/$name"
    fi
  done
  export LOCPATH=$locales
fi

# The session is marked by $state/session, made by the start that began it
# and removed by stop. It lives while its own X server does, or, on a
# display it was given, while the prefix's wineserver runs.
session_alive() {
  [ -f "$state/session" ] || return 1
  if [ -f "$state/xvfb.pid" ]; then
    kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
    return
  fi
  [ -f "$WINEPREFIX/system.reg" ] || return 1
  # Exit code 2: a server runs already. Where none ran, this starts the
  # one the new session needs anyway.
  local code=0
  wineserver -p >/dev/null 2>&1 </dev/null || code=$?
  [ $code -eq 2 ]
}

# One line of what start prints: an export that eval reads back as the
# value itself.
exported() {
  printf 'export %s=%q\n' "$1" "$2"
}

start() {
  mkdir -p "$state"
  local started=N managed=Y
  if session_alive; then
    if [ -f "$state/display" ] && [ -z "${DISPLAY:-}" ]; then
      export DISPLAY=$(cat "$state/display")
    fi
  else
    started=Y
    rm -f "$state/session" "$state/xvfb.pid" "$state/display"
  fi
  if [ $started = Y ] && [ -z "${DISPLAY:-}" ]; then
    managed=N
    # Xvfb picks a free display itself and takes its lock atomically, so
    # two sessions starting at the same moment never share one screen. It
    # keeps its settings (the keyboard below) when its last client goes.
    rm -f "$state/display.n"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$state/display.n" >/dev/null 2>&1 </dev/null &
    echo $! >"$state/xvfb.pid"
    local i n=""
    for i in $(seq 1 200); do
      n=$(tr -dc 0-9 <"$state/display.n" 2>/dev/null || true)
      [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || break
      sleep 0.05
    done
    if [ -z "$n" ] || [ ! -e "/tmp/.X11-unix/X$n" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
      rm -f "$state/xvfb.pid"
      echo "wine-session: the X server did not start" >&2
      exit 1
    fi
    export DISPLAY=":$n"
    # A second, Russian keyboard group, as a Russian user's keyboard has:
    # with only the US keys, Wine takes no Cyrillic letter that xdotool
    # types, and the typing tests could not type a Russian path.
    setxkbmap -display "$DISPLAY" -layout us,ru >/dev/null 2>&1 </dev/null \
      || echo "wine-session: no Russian keyboard group on the X server; Cyrillic typing tests will skip" >&2
  fi
  # For a joiner that has no display of its own.
  [ $started = N ] || [ -z "${DISPLAY:-}" ] || echo "$DISPLAY" >"$state/display"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    LC_ALL=ru_RU.UTF-8 wineboot -i >/dev/null 2>&1 </dev/null || true
    wineserver -w
  fi
  # Fails when the server already runs, which is as good.
  wineserver -p >/dev/null 2>&1 </dev/null || true
  if [ $started = Y ]; then
    # With no window manager on our own X server, Wine waits two seconds
    # for every hidden window to be withdrawn unless it manages windows
    # itself. A joined session keeps what its starter chose.
    LC_ALL=ru_RU.UTF-8 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f \
      >/dev/null 2>&1 </dev/null || true
  fi
  # Services Wine starts on first use would inherit the first test's
  # output pipes; start them now with nothing attached.
  LC_ALL=ru_RU.UTF-8 wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  if [ -n "${DISPLAY:-}" ] && [ -f "$build/wine_primer.exe" ]; then
    LC_ALL=ru_RU.UTF-8 wine "$build/wine_primer.exe" >/dev/null 2>&1 </dev/null || true
    # And one that keeps the desktop process for the whole session (ended
    # with the server at the stop), so no test ever starts it again.
    LC_ALL=ru_RU.UTF-8 nohup wine "$build/wine_primer.exe" hold >/dev/null 2>&1 </dev/null &
  fi
  # Quoted for the caller's eval whatever the build's path holds (a space,
  # a quote, a dollar sign).
  exported WINEPREFIX "$WINEPREFIX"
  exported WINEDEBUG "$WINEDEBUG"
  exported WINEDLLOVERRIDES "$WINEDLLOVERRIDES"
  [ -z "$locales" ] || exported LOCPATH "$locales"
  [ -z "${DISPLAY:-}" ] || exported DISPLAY "$DISPLAY"
  exported MURIVO_SESSION_STARTED "$started"
  [ $started = N ] || : >"$state/session"
  return 0
}

stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -f "$state/xvfb.pid" ]; then
    local pid i
    pid=$(cat "$state/xvfb.pid")
    kill "$pid" 2>/dev/null || true
    for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$state/xvfb.pid"
  fi
  rm -f "$state/session" "$state/display"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) usage; exit 2 ;;
esac
