; The Windows installer: the program, README and LICENSE in a folder of the user's choice, a Start
; menu entry, an entry in the system's list of installed programs, and the uninstaller. Made by
; cmake/windows_installer.cmake, which defines VERSION, PUBLISHER, HOMEPAGE, PROGRAM (the stripped
; dorvane.exe), SOURCE_DIR and OUTFILE. A 64-bit installer: Wine here runs no 32-bit program, and
; the program it installs is 64-bit anyway.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dorvane"
; The file that makes the program an installed copy (platform/settings_place.h).
!define MARK "dorvane-installed.txt"
; What the program makes outside its folder for the user: the start-up shortcut (core/autostart.h)
; and the timed rotation's scheduled task, known under either name it has had.
!define STARTUP_LINK "Dorvane AUTO mode.lnk"

Name "Dorvane"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Dorvane"
; A second install goes where the first went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Dorvane ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Dorvane"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Dorvane installer"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${SOURCE_DIR}\app\resources\dorvane.ico"
!define MUI_UNICON "${SOURCE_DIR}\app\resources\dorvane.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\dorvane.exe"
!insertmacro MUI_PAGE_LICENSE "${SOURCE_DIR}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Dorvane"
  SetRegView 64
  ; The Start menu entry is everyone's, as the program's folder is.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=dorvane.exe" "${PROGRAM}"
  File "${SOURCE_DIR}\README.md"
  File "${SOURCE_DIR}\LICENSE"
  File "${SOURCE_DIR}\packaging\windows\${MARK}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Dorvane.lnk" "$INSTDIR\dorvane.exe" "" "$INSTDIR\dorvane.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Dorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dorvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size the list shows, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Deletes the scheduled task named $0 when there is one.
Function un.DeleteTask
  nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /TN "$0" /F'
  Pop $1
FunctionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Dorvane.lnk"
  Delete "$INSTDIR\dorvane.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\${MARK}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: what the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; What the program made for the user who uninstalls.
  SetShellVarContext current
  Delete "$SMSTARTUP\${STARTUP_LINK}"
  StrCpy $0 "Dorvane rotation"
  Call un.DeleteTask
  StrCpy $0 "Dorvane"
  Call un.DeleteTask

  ; The settings are the user's: they go only when the user says so, which a silent uninstall
  ; does with /RemoveSettings.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RemoveSettings" $1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Remove your Dorvane settings ($APPDATA\Dorvane) too?" /SD IDNO IDNO keep_settings
  ${EndIf}
  RMDir /r "$APPDATA\Dorvane"
  keep_settings:
SectionEnd
