; The Windows installer, made by tools/windows.sh with makensis:
;   -DSTAGE=folder with vexmoor.exe, file\, the font and licences\
;   -DUNINSTALL_LIST=Delete/RMDir lines for every file and folder of STAGE
;   -DICON=vexmoor.ico  -DOUTFILE=vexmoor-setup.exe
; For the current user only: no administrator rights, into
; %LOCALAPPDATA%\Programs\Vexmoor, a Start-menu entry, and an entry in the
; list of installed programs whose uninstaller removes exactly what was put
; down. /S installs silently (and /D=folder chooses another folder).

Unicode true
; 64-bit stub: the default 32-bit one needs 32-bit Windows support.
Target amd64-unicode
SetCompressor /SOLID lzma

Name "Vexmoor"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Vexmoor"
InstallDirRegKey HKCU "Software\Vexmoor" "InstallDir"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexmoor"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Vexmoor"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Vexmoor.lnk" "$INSTDIR\vexmoor.exe" "" "$INSTDIR\vexmoor.exe" 0
  WriteRegStr HKCU "Software\Vexmoor" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vexmoor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vexmoor.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Vexmoor.lnk"
!include "${UNINSTALL_LIST}"
  ; Written by the game itself when it has something to say and no console.
  Delete "$INSTDIR\vexmoor.log"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Vexmoor"
SectionEnd
