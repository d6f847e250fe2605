' Runs the update batch file without a console window and without waiting for it.
' Arguments: the path of update.bat, the program's working folder, the archive's base name
' ("app-<version>").
Option Explicit

Dim args, shell, command
Set args = WScript.Arguments
If args.Count < 3 Then
    WScript.Echo "usage: runcmd.vbs <update.bat> <working folder> <app-version>"
    WScript.Quit 1
End If

Set shell = CreateObject("WScript.Shell")
command = """" & args(0) & """ """ & args(1) & """ """ & args(2) & """"
shell.Run command, 0, False
