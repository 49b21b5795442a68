@echo off
REM comment
:label
tool a > C:\OUT.TXT
DIR /W >> OUT.TXT
TYPE IN.TXT | sort < IN.TXT 2>&1
 after eof
