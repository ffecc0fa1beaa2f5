# Sourced by shell tests that run a program against the virtual drive (see VirtualDrive.h).
#
# vdrive_set DIRECTIVE...   replaces the control file named by RIZUR_VDRIVE_CONTROL, one
#                           argument a line, in one step: it writes a temporary file beside it
#                           and renames that over it. No arguments empty the drive.
#   vdrive_set "disc $dir/demo.cue"
#   vdrive_set "disc $dir/demo.cue" "tray open"
#   vdrive_set "disc $dir/demo.cue" "unreadable 1000 10" "jitter 32"

vdrive_set() {
  : "${RIZUR_VDRIVE_CONTROL:?RIZUR_VDRIVE_CONTROL names no control file}"
  local temporary="$RIZUR_VDRIVE_CONTROL.tmp.$$"
  if (($#)); then printf '%s\n' "$@" >"$temporary"; else : >"$temporary"; fi
  mv -f "$temporary" "$RIZUR_VDRIVE_CONTROL"
}
