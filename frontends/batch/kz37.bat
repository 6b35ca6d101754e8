REM kz37 垂直寸法線の作図（直列寸法の最初の寸法）
REM #jww
REM #cd
REM #zw
REM #zz
REM #h0
REM #hf
REM #1 寸法を測る１点目を指示して下さい
REM #2 寸法を測る２点目を指示して下さい
REM #3 寸法線の位置を指示して下さい
REM #e
kz37.exe
