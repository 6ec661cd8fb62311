; The Windows installer, made by tools/windows/make_installer.sh with makensis:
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
;
; Each folder installed into is an install of its own, with its own entry in
; the list of installed programs and its own Start-menu link (Vexmoor,
; Vexmoor (2), ...): the entry names the folder (InstallLocation), and an
; uninstaller removes only the entry, link and keys of its own folder. A
; folder that cannot be written fails the install before any entry is
; written. An older copy in the folder is first removed by its own
; uninstaller, so that no file the new version no longer has stays behind.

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

!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"

; What the last page says when the install is over (and in its title).
Var finished
CompletedText "$finished"
SubCaption 4 ": $finished"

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

; The entry of the install in $INSTDIR: $R0 the name of its key under
; UNINSTALL_ROOT (also its Start-menu link's name and the name shown), the
; one whose InstallLocation is $INSTDIR, else ""; $R1 the first free name.
!macro ENTRY_OF_FOLDER un
Function ${un}entryOfFolder
  Push $R2
  Push $R3
  StrCpy $R0 ""
  StrCpy $R1 ""
  StrCpy $R2 1
  loop:
    StrCpy $R3 "Vexmoor"
    IntCmp $R2 1 +2
      StrCpy $R3 "Vexmoor ($R2)"
    ClearErrors
    EnumRegValue $0 HKCU "${UNINSTALL_ROOT}\$R3" 0
    IfErrors free
    ReadRegStr $0 HKCU "${UNINSTALL_ROOT}\$R3" "InstallLocation"
    StrCmp $0 "$INSTDIR" 0 next   ; (not case-sensitive, as Windows' paths)
      StrCpy $R0 $R3
      Goto done
  free:
    StrCmp $R1 "" 0 next
      StrCpy $R1 $R3
  next:
    IntOp $R2 $R2 + 1
    IntCmp $R2 100 0 loop
  done:
  Pop $R3
  Pop $R2
FunctionEnd
!macroend
!insertmacro ENTRY_OF_FOLDER ""
!insertmacro ENTRY_OF_FOLDER "un."

Function .onInit
  StrCpy $finished "Completed"
FunctionEnd
Function un.onInit   ; (the uninstaller's last page says it too)
  StrCpy $finished "Completed"
FunctionEnd

Section "Vexmoor"
  SetShellVarContext current
  ; Again for /S with /D=, which skips the page.
  Call ownFolder
  ; A folder we may not write (Program Files without rights) fails here,
  ; before an older copy in it is touched.
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $0 "$INSTDIR\vexmoor-setup.tmp" w
  IfErrors cannotWrite
  FileClose $0
  Delete "$INSTDIR\vexmoor-setup.tmp"
  ; An older copy goes first, by its own uninstaller, run in place (_?=)
  ; and waited for; the player's own files stay.
  IfFileExists "$INSTDIR\${UNINSTALLER}" 0 fresh
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  fresh:
  ClearErrors
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  IfErrors cannotWrite
  Call entryOfFolder
  StrCmp $R0 "" 0 +2
    StrCpy $R0 $R1
  StrCmp $R0 "" 0 +2
    StrCpy $R0 "Vexmoor (100)"   ; past 99 others: all further ones share this name
  CreateShortcut "$SMPROGRAMS\$R0.lnk" "$INSTDIR\vexmoor.exe" "" "$INSTDIR\vexmoor.exe" 0
  WriteRegStr HKCU "Software\Vexmoor" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_ROOT}\$R0" "DisplayName" "$R0"
  WriteRegStr HKCU "${UNINSTALL_ROOT}\$R0" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_ROOT}\$R0" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_ROOT}\$R0" "DisplayIcon" "$INSTDIR\vexmoor.exe"
  WriteRegStr HKCU "${UNINSTALL_ROOT}\$R0" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_ROOT}\$R0" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKCU "${UNINSTALL_ROOT}\$R0" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_ROOT}\$R0" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_ROOT}\$R0" "NoRepair" 1
  Return
  cannotWrite:
    StrCpy $finished "Not installed: $INSTDIR cannot be written"
    SetErrorLevel 2
    SetDetailsView show
    DetailPrint "$finished."
    MessageBox MB_OK|MB_ICONSTOP "Vexmoor could not be written into $INSTDIR.$\r$\n$\r$\nChoose a folder that you may write to (the one proposed is)." /SD IDOK
    Abort "$finished."
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only this folder's entry and link: another folder's install keeps its own.
  Call un.entryOfFolder
  StrCmp $R0 "" files
    Delete "$SMPROGRAMS\$R0.lnk"
    DeleteRegKey HKCU "${UNINSTALL_ROOT}\$R0"
  files:
  ReadRegStr $0 HKCU "Software\Vexmoor" "InstallDir"
  StrCmp $0 "$INSTDIR" 0 +2
    DeleteRegKey HKCU "Software\Vexmoor"
!include "${UNINSTALL_LIST}"
  ; Written by the game itself when it has something to say and no console:
  ; beside itself, or in the local application data folder when its own
  ; folder was read-only.
  Delete "$INSTDIR\vexmoor.log"
  Delete "$LOCALAPPDATA\Vexmoor\vexmoor.log"
  RMDir "$LOCALAPPDATA\Vexmoor"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
