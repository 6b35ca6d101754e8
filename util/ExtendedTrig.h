#pragma once
// Sine and cosine in extended precision that give the same bits on every target. The C
// libraries differ: glibc reduces the argument exactly, while the Windows runtime hands it to the
// x87 instruction, whose 66-bit pi leaves an error of about 1e-20 near every multiple of pi / 2,
// so that cos 90 degrees came out as 6.12303e-17 on Windows and 6.12323e-17 on Linux, and the
// two builds wrote different digits. These use extended arithmetic only.

// Not finite: NaN. Arguments up to about 1e9 radians are reduced exactly to within an extended
// rounding; beyond that the result is still the same on every target, only less accurate.
long double ExtendedSin(long double x) noexcept;
long double ExtendedCos(long double x) noexcept;
