; The Windows installer, made by tools/windows.sh with makensis:
;   -DSTAGE=folder with vexmoor.exe, its DLL, file\, the font and licences\
;   -DUNINSTALL_LIST=Delete/RMDir lines for every file and folder of STAGE
;   -DICON=vexmoor.ico  -DOUTFILE=vexmoor-VERSION-setup.exe  -DVERSION=1.0.0
; For the current user only: no administrator rights, into
; %LOCALAPPDATA%\Programs\Vexmoor, a Start-menu entry, and an entry in the
; list of installed programs whose uninstaller removes exactly what was put
; down. /S installs silently (and /D=folder chooses another folder).
;
; A folder chosen by the player that holds other things (C:\Games, say) gets
; a folder Vexmoor of our own inside it: our files never land on, and our
; uninstaller never deletes, another program's uninstall.exe or licences\.

Unicode true
; 64-bit stub: the default 32-bit one needs 32-bit Windows support.
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALLER "Uninstall Vexmoor.exe"
!define PUBLISHER "The Vexmoor developers"

Name "Vexmoor ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Vexmoor"
InstallDirRegKey HKCU "Software\Vexmoor" "InstallDir"

; The installer's own Properties: name, version and maker.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Vexmoor"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Vexmoor ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT License"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexmoor"

Page directory "" "" ownFolderOnLeave
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; $INSTDIR itself when it is new, empty or already Vexmoor's (a vexmoor.exe
; in it); else $INSTDIR\Vexmoor.
Function ownFolder
  IfFileExists "$INSTDIR\vexmoor.exe" done
  FindFirst $0 $1 "$INSTDIR\*"
  loop:
    StrCmp $1 "" empty
    StrCmp $1 "." next
    StrCmp $1 ".." next
    FindClose $0
    StrCpy $INSTDIR "$INSTDIR\Vexmoor"
    Goto done
  next:
    FindNext $0 $1
    Goto loop
  empty:
    FindClose $0
  done:
FunctionEnd

; Typed or browsed on the page: the page then shows the folder used.
Function ownFolderOnLeave
  Call ownFolder
FunctionEnd

Section "Vexmoor"
  SetShellVarContext current
  ; Again for /S with /D=, which skips the page.
  Call ownFolder
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\Vexmoor.lnk" "$INSTDIR\vexmoor.exe" "" "$INSTDIR\vexmoor.exe" 0
  WriteRegStr HKCU "Software\Vexmoor" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vexmoor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vexmoor.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Vexmoor.lnk"
!include "${UNINSTALL_LIST}"
  ; Written by the game itself when it has something to say and no console:
  ; beside itself, or in the local application data folder when its own
  ; folder was read-only.
  Delete "$INSTDIR\vexmoor.log"
  Delete "$LOCALAPPDATA\Vexmoor\vexmoor.log"
  RMDir "$LOCALAPPDATA\Vexmoor"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Vexmoor"
SectionEnd
