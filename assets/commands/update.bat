@echo off
rem Installs the downloaded version of the program and starts it again.
rem Arguments: the program's working folder and the archive's base name ("app-<version>").
rem The archive is "update.zip" in the working folder. The program is ended, the archive is
rem unpacked into a fresh folder (Expand-Archive refuses entries outside it) and copied over the
rem working folder (from its "app-<version>" folder when it has one), then the program starts.
setlocal EnableExtensions

set "WORKDIR=%~1"
set "BASE=%~2"
if "%WORKDIR%"=="" exit /b 2
if "%BASE%"=="" exit /b 2
cd /d "%WORKDIR%" || exit /b 1

set "ARCHIVE=%WORKDIR%\update.zip"
set "STAGE=%WORKDIR%\update-unpack"
set "LOG=%WORKDIR%\update.log"
echo update to %BASE% > "%LOG%"

rem The running program of this user ends before its files are replaced.
taskkill /F /IM Vurn.exe /FI "USERNAME eq %USERNAME%" >> "%LOG%" 2>&1
timeout /t 2 /nobreak > nul

if not exist "%ARCHIVE%" goto failed
if exist "%STAGE%" rmdir /s /q "%STAGE%"
powershell -NoProfile -ExecutionPolicy Bypass -Command "Expand-Archive -LiteralPath $env:ARCHIVE -DestinationPath $env:STAGE -Force" >> "%LOG%" 2>&1
if errorlevel 1 goto failed

set "SOURCE=%STAGE%"
if exist "%STAGE%\%BASE%\" set "SOURCE=%STAGE%\%BASE%"
xcopy "%SOURCE%\*" "%WORKDIR%\" /E /Y /Q /H /R >> "%LOG%" 2>&1
if errorlevel 1 goto failed

rmdir /s /q "%STAGE%"
del /q "%ARCHIVE%"
echo installed %BASE% >> "%LOG%"
goto restart

:failed
echo update failed >> "%LOG%"
if exist "%STAGE%" rmdir /s /q "%STAGE%"

:restart
start "" "%WORKDIR%\Vurn.exe"
endlocal
exit /b 0
