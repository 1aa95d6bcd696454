; The setup program: Murivo for the user alone, without administrator
; rights, into the user's own program folder, where the program may write
; its list and its wallpaper file beside itself.
;   makensis -INPUTCHARSET UTF8 -DVERSION=2.5 -DEXE=<Murivo.exe> -DICON=<murivo.ico> -DOUTFILE=<setup.exe> setup.nsi
; The same inputs give the same bytes: no file time and no build folder
; goes into the installer.

Unicode true
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!ifndef VERSION | EXE | ICON | OUTFILE
  !error "VERSION, EXE, ICON and OUTFILE must be defined"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Murivo"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define MURIVO_KEY "Software\Murivo"
!define PUBLISHER "Авторы Murivo"

Name "Murivo ${VERSION}"
; At the bottom of every page: the program, not the tool that made the setup.
BrandingText "Murivo ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Murivo"
; An upgrade goes where the earlier install is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
; Installed files get the time of their installation, and the installer's
; bytes do not depend on when the program was built.
SetDateSave off
ShowInstDetails nevershow
ShowUninstDetails nevershow
; A program file that cannot be replaced fails the install (Retry or
; Cancel; silently, Cancel): skipped, the old program would stay behind an
; install that reports success.
AllowSkipFiles off

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "ProductName" "Murivo"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка Murivo ${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "(c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; An install for the user alone: nothing of the system's is touched.
!define MUI_WELCOMEPAGE_TEXT "Эта программа установит Murivo ${VERSION} только для вас, в папку вашей учётной записи. Права администратора для этого не нужны, перезагрузка компьютера тоже.$\r$\n$\r$\nЕсли Murivo уже установлен, ваш список картинок останется прежним.$\r$\n$\r$\n$_CLICK"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW NameTheProgramAtTheBottom
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page's first box turns the change on, as the settings dialog's
; two boxes do; the second starts the program. The first box's function
; runs before the second's, so the program starts with the change on.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Менять фон рабочего стола при входе в Windows"
!define MUI_FINISHPAGE_RUN_FUNCTION TurnTheChangeOn
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Запустить Murivo"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION StartTheProgram
!define MUI_PAGE_CUSTOMFUNCTION_SHOW NameTheProgramAtTheBottom
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; The editor's window open (its class is "Murivo") holds the program file,
; which then can be neither replaced nor removed: the user closes it first.
; Silently the setup stops with exit code 2.
!macro WaitForTheEditorClosed
  ${Do}
    FindWindow $0 "Murivo"
    ${IfThen} $0 == 0 ${|} ${Break} ${|}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Murivo сейчас открыт. Закройте его окно и повторите попытку." /SD IDCANCEL IDRETRY +2
    Abort
  ${Loop}
!macroend

; The value the program writes for itself, in this folder: the same
; command, compared as Windows compares paths, without regard to case.
!macro RemoveOwnAutostart ROOT
  ReadRegStr $0 ${ROOT} "${RUN_KEY}" "WinMurivo"
  ${If} $0 == '"$INSTDIR\Murivo.exe" -w'
    DeleteRegValue ${ROOT} "${RUN_KEY}" "WinMurivo"
  ${EndIf}
!macroend

; This copy's scheduled task, named as the program names it: "Murivo " and
; the folder, each of \ / : * ? " < > | written as _. A task of another
; copy has another folder in its name and stays. Where there is none (or no
; Task Scheduler 2.0, Windows XP) schtasks fails, as is fine.
Function un.RemoveOwnTask
  StrCpy $1 ""
  StrCpy $2 0
  ${Do}
    StrCpy $3 "$INSTDIR" 1 $2
    ${IfThen} $3 == "" ${|} ${Break} ${|}
    ${If} $3 == "\"
    ${OrIf} $3 == "/"
    ${OrIf} $3 == ":"
    ${OrIf} $3 == "*"
    ${OrIf} $3 == "?"
    ${OrIf} $3 == '"'
    ${OrIf} $3 == "<"
    ${OrIf} $3 == ">"
    ${OrIf} $3 == "|"
      StrCpy $3 "_"
    ${EndIf}
    StrCpy $1 "$1$3"
    IntOp $2 $2 + 1
  ${Loop}
  nsExec::Exec '"$SYSDIR\schtasks.exe" /delete /tn "Murivo $1" /f'
  Pop $0  ; its exit code, not looked at
FunctionEnd

; The desktop setting, then the running desktop told (SPI_SETDESKWALLPAPER,
; SPIF_UPDATEINIFILE | SPIF_SENDCHANGE); an empty path is a desktop
; without a picture.
!macro SetWallpaper PATH
  WriteRegStr HKCU "Control Panel\Desktop" "WallPaper" "${PATH}"
  System::Call 'user32::SystemParametersInfoW(i 20, i 0, w "${PATH}", i 3)'
!macroend

; A desktop placement value as it was before Murivo first wrote it, which
; the program keeps beside the earlier wallpaper (an empty text: there was
; none). A wallpaper kept by an earlier version has no such value beside
; it: the desktop's value then stays as it is.
!macro RestoreEarlierPlacement VALUE KEPT
  ClearErrors
  ReadRegStr $1 HKCU "${MURIVO_KEY}" "${KEPT}"
  ${IfNot} ${Errors}
    ${If} $1 == ""
      DeleteRegValue HKCU "Control Panel\Desktop" "${VALUE}"
    ${Else}
      WriteRegStr HKCU "Control Panel\Desktop" "${VALUE}" $1
    ${EndIf}
    DeleteRegValue HKCU "${MURIVO_KEY}" "${KEPT}"
  ${EndIf}
!macroend

; The wallpaper the user had before Murivo's first change (the program
; keeps its path as EarlierWallpaper under HKCU\Software\Murivo) comes back
; where that file still exists; otherwise the desktop goes to the system's
; default rather than name a file of a program that is gone. Without such a
; value, a desktop that names this install's wallpaper file goes to the
; default once that file is gone.
!macro RestoreEarlierWallpaper
  ClearErrors
  ReadRegStr $0 HKCU "${MURIVO_KEY}" "EarlierWallpaper"
  ${IfNot} ${Errors}
    ${If} $0 != ""
    ${AndIfNot} ${FileExists} "$0"
      StrCpy $0 ""
    ${EndIf}
    ; The user's placement first: the system reads it with the wallpaper.
    !insertmacro RestoreEarlierPlacement "WallpaperStyle" "EarlierWallpaperStyle"
    !insertmacro RestoreEarlierPlacement "TileWallpaper" "EarlierTileWallpaper"
    !insertmacro SetWallpaper $0
    DeleteRegValue HKCU "${MURIVO_KEY}" "EarlierWallpaper"
    DeleteRegKey /ifempty HKCU "${MURIVO_KEY}"
  ${Else}
    ReadRegStr $0 HKCU "Control Panel\Desktop" "WallPaper"
    ${If} $0 == "$INSTDIR\Wallpaper.bmp"
    ${AndIfNot} ${FileExists} "$INSTDIR\Wallpaper.bmp"
      !insertmacro SetWallpaper ""
    ${EndIf}
  ${EndIf}
  ClearErrors
!macroend

; The Start menu's second shortcut, "Следующая картинка": the program with
; -next, which changes the wallpaper at once, with the program's icon, for
; users to pin to the taskbar. Like the first, it starts the program in its
; own folder.
!define NEXT_PICTURE_SHORTCUT "$SMPROGRAMS\Следующая картинка.lnk"
!macro CreateNextPictureShortcut
  CreateShortcut "${NEXT_PICTURE_SHORTCUT}" "$INSTDIR\Murivo.exe" "-next" "$INSTDIR\Murivo.exe" 0
!macroend
!macro RemoveNextPictureShortcut
  Delete "${NEXT_PICTURE_SHORTCUT}"
!macroend

; The welcome and finish pages cover the bottom line where the other pages
; name the program: they name it in their own place there.
Function NameTheProgramAtTheBottom
  ${NSD_CreateLabel} 120u 180u 195u 10u "Murivo ${VERSION}"
  Pop $0
  SetCtlColors $0 "${MUI_TEXTCOLOR}" "${MUI_BGCOLOR}"
FunctionEnd

; The program itself writes its autostart entry and registers its task,
; exactly as its settings dialog does; a scheduler that refuses leaves the
; entry alone, which is enough to change the wallpaper at every logon.
Function TurnTheChangeOn
  ExecWait '"$INSTDIR\Murivo.exe" -autostart'
FunctionEnd

Function StartTheProgram
  Exec '"$INSTDIR\Murivo.exe"'
FunctionEnd

Function .onInit
  !insertmacro WaitForTheEditorClosed
FunctionEnd

; A silent install turns the change on as the last page's box does, unless
; the command line says /NOAUTOSTART (in any letter case).
Function .onInstSuccess
  ${IfNot} ${Silent}
    Return
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOAUTOSTART" $1
  ${If} ${Errors}
    Call TurnTheChangeOn
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro WaitForTheEditorClosed
FunctionEnd

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The list ("MV.ini") and the wallpaper file of an earlier install are
  ; not the installer's: they stay as they are, the program is replaced.
  File "/oname=Murivo.exe" "${EXE}"
  ; The notices of the libraries built into the program, as their source
  ; trees give them.
  SetOutPath "$INSTDIR\Licenses"
  File "${NOTICES}/*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; The shortcut starts the program in its own folder.
  CreateShortcut "$SMPROGRAMS\Murivo.lnk" "$INSTDIR\Murivo.exe" "" "$INSTDIR\Murivo.exe" 0
  !insertmacro CreateNextPictureShortcut

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Murivo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Murivo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; In kilobytes, rounded up: the program and its uninstaller, not the
  ; user's files.
  ${GetSize} "$INSTDIR" "/M=Murivo.exe /S=0B /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/M=Uninstall.exe /S=0B /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\Murivo.exe"
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$INSTDIR\Licenses\*.txt"
  RMDir "$INSTDIR\Licenses"
  Delete "$SMPROGRAMS\Murivo.lnk"
  !insertmacro RemoveNextPictureShortcut
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The autostart entry would start a program that is gone; one that names
  ; another copy of Murivo (a portable folder) is that copy's, and stays.
  ; The machine's key may be written only with administrator rights:
  ; without them the value there stays, and the failure is not shown.
  !insertmacro RemoveOwnAutostart HKCU
  !insertmacro RemoveOwnAutostart HKLM
  ; The scheduled task would start the gone program at every unlock.
  Call un.RemoveOwnTask
  ClearErrors

  ; The user's list, its damaged copies, the wallpaper file and what a
  ; stopped save left of them: removed only when the user says so, never
  ; in a silent uninstall.
  IfFileExists "$INSTDIR\MV.ini*" ask
  IfFileExists "$INSTDIR\Wallpaper.bmp*" ask
  IfFileExists "$INSTDIR\Wallpaper2.bmp*" ask done
  ask:
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Удалить также ваш список картинок и настройки (MV.ini) и рисунок Wallpaper.bmp?$\r$\n$\r$\nЕсли их не удалять, они останутся в папке $INSTDIR и пригодятся, если вы установите Murivo снова." \
    /SD IDNO IDNO done
  Delete "$INSTDIR\MV.ini"
  Delete "$INSTDIR\MV.ini.tmp"
  Delete "$INSTDIR\MV.ini.damaged*"
  Delete "$INSTDIR\Wallpaper.bmp"
  Delete "$INSTDIR\Wallpaper.bmp.tmp"
  Delete "$INSTDIR\Wallpaper2.bmp"
  Delete "$INSTDIR\Wallpaper2.bmp.tmp"
  done:
  !insertmacro RestoreEarlierWallpaper
  ; Only when nothing else is left in it.
  RMDir "$INSTDIR"
SectionEnd
