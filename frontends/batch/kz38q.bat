REM kz38q 垂直寸法線の作図＋（ダイアログなし・前回の設定で継ぎ足す）
REM #jww
REM #cd
REM #zw
REM #zz
REM #h0
REM #hf
REM #hr
REM #1 寸法を継ぎ足す先の点を指示して下さい
REM #e
kz38.exe /q
