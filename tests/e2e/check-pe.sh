#!/bin/sh
# check-pe.sh OBJDUMP EXE...: each EXE is a 32-bit Windows GUI program for i386 that imports only
# Windows system DLLs, none of the compiler's run-time DLLs (libstdc++, libgcc, winpthread).
objdump=$1
shift
status=0
for exe in "$@"; do
  kind=$(file -b "$exe")
  case "$kind" in
    "PE32 executable (GUI) Intel 80386"*) ;;
    *) echo "$exe: not a PE32 GUI program for i386: $kind"; status=1 ;;
  esac
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [ -n "$dlls" ] || { echo "$exe: no imports found"; status=1; }
  for dll in $dlls; do
    case "$(echo "$dll" | tr 'A-Z' 'a-z')" in
      kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | shlwapi.dll | comctl32.dll | \
        comdlg32.dll | ole32.dll | oleaut32.dll | uxtheme.dll | version.dll | imm32.dll | winmm.dll | \
        msvcrt.dll | api-ms-win-*.dll) ;;
      *) echo "$exe: imports $dll, which is not a Windows system DLL"; status=1 ;;
    esac
  done
  echo "$exe: $(echo $dlls)"
done
exit $status
