#!/usr/bin/env python3
"""Writes the special functions' reference values (tests/numeric/data/SpecialReferences.txt).

Run once with mpmath installed; the tests read the committed file. Every argument is first rounded to
the nearest 80-bit real (64-bit significand), so the reference is the exact value at the argument the
test passes. Columns: name n re im value_re value_im floor — floor is the magnitude below which the
test measures absolute error (the envelope of an oscillating function; 0 where relative error holds).
"""
import sys
import mpmath as mp

mp.mp.prec = 64


def r80(v):
    """The 80-bit real nearest to v."""
    mp.mp.prec = 64
    x = mp.mpf(v)
    mp.mp.prec = 256
    return x


def fmt(v):
    return mp.nstr(v, 30, min_fixed=1, max_fixed=0) if v != 0 else "0"


rows = []


def add(name, n, z, val, floor=0):
    z = mp.mpc(z)
    val = mp.mpc(val)
    rows.append(f"{name} {n} {fmt(z.real)} {fmt(z.imag)} {fmt(val.real)} {fmt(val.imag)} {fmt(mp.mpf(floor))}")


def grid(lo, hi, count, log=False):
    out = []
    for i in range(count):
        t = mp.mpf(i) / (count - 1)
        v = lo * (hi / lo) ** t if log else lo + (hi - lo) * t
        out.append(r80(mp.nstr(v, 12)))
    return out


mp.mp.prec = 256
sqrt_half_pi = mp.sqrt(mp.pi / 2)


def fresnel_c(x):  # ∫₀ˣ cos(t²) dt
    return sqrt_half_pi * mp.fresnelc(x / sqrt_half_pi)


def fresnel_s(x):
    return sqrt_half_pi * mp.fresnels(x / sqrt_half_pi)


xs = sorted(set(grid(1e-12, 1, 25, True) + grid(0.01, 8, 80) + [r80("0.4999"), r80("0.5"), r80("0.5001"),
            r80("2.4999"), r80("2.5"), r80("5.9999"), r80(6)]))
for x in xs:
    add("erf", 0, x, mp.erf(x))
    add("erf", 0, -x, mp.erf(-x))
for x in sorted(set(xs + grid(8, 100, 60) + [r80(100), r80(106)])):
    add("erfc", 0, x, mp.erfc(x))
for x in grid(0.01, 5, 20):
    add("erfc", 0, -x, mp.erfc(-x))

for x in sorted(set(grid(1e-8, 1, 15, True) + grid(0.02, 12, 90) + grid(12, 2000, 40, True) + [r80(1e6), r80(1e9)])):
    add("FresnelC", 0, x, fresnel_c(x))
    add("FresnelS", 0, x, fresnel_s(x))

for x in sorted(set(grid(1e-10, 1, 15, True) + grid(0.02, 30, 120) + grid(30, 1e7, 40, True))):
    si, ci = mp.si(x), mp.ci(x)
    add("Si", 0, x, si)
    add("Ci", 0, x, ci, abs(mp.mpc(ci, si - mp.pi / 2)))
for x in [r80("0.6165054856207162337971104"), r80("3.384180422551186426397851"), r80("6.427047744050102")]:
    si, ci = mp.si(x), mp.ci(x)
    add("Ci", 0, x, ci, abs(mp.mpc(ci, si - mp.pi / 2)))

for n in [0, 1, 2, 3, 5, 10, 20, 50, 100]:
    for x in sorted(set(grid(1e-6, 1, 7, True) + grid(0.25, 40, 40) + grid(40, 1e5, 12, True))):
        j = mp.besselj(n, x)
        floor = 0 if x < 0.9 * n else abs(mp.mpc(j, mp.bessely(n, x)))
        add("J", n, x, j, floor)
    add("J", -n, r80(3.5), mp.besselj(-n, r80(3.5)), abs(mp.mpc(mp.besselj(n, 3.5), mp.bessely(n, 3.5))) if n < 4 else 0)
    add("J", n, r80(-7.25), mp.besselj(n, r80(-7.25)), abs(mp.mpc(mp.besselj(n, 7.25), mp.bessely(n, 7.25))) if n < 7 else 0)
for n in [0, 1, 4, 10]:
    for z in [(1, 2), (0.5, -0.3), (-3, 4), (10, 1), (2, -20), (25, 25), (0, 5), (0.001, 0.002)]:
        zz = mp.mpc(r80(z[0]), r80(z[1]))
        add("Jc", n, zz, mp.besselj(n, zz))

for x in sorted(set(grid(0.001, 1, 10, True) + grid(0.05, 30, 60) + grid(30, 1750, 50, True)
                    + [r80("170.5"), r80("1500.25"), r80("1700.7"), r80("1754.5")])):
    add("Gamma", 0, x, mp.gamma(x))
for x in grid(0.05, 170, 40):
    if abs(x - mp.nint(x)) > 1e-6:
        add("Gamma", 0, -x, mp.gamma(-x))
for z in [(2, 3), (-1.5, 0.5), (0.5, 0), (5, 0), (0.1, 10), (30, -4), (-7.3, 2), (100, 100), (1e-3, -1e-3), (12, 0.5)]:
    zz = mp.mpc(r80(z[0]), r80(z[1]))
    add("Gc", 0, zz, mp.gamma(zz))

for n in [0, 1, 2, 3, 10, 63, 64, 65, 100, 999, 1000, 1001, 12345, 10**6, 2500000, 10**9, 1001000000,
          1001000001, 2 * 10**9, 10**12, 2**62]:
    add("H", n, 0, mp.harmonic(n))

for n in [0, 1, 2, 5, 10, 20, 30, 40, 60]:
    for x in grid(-5, 80, 35) + [r80(15)]:
        v = mp.laguerre(n, 0, x)
        # |Lₙ(x)| ≤ e^(x/2) for x ≥ 0 is the envelope; below 0 there are no zeros.
        add("L", n, x, v, mp.exp(x / 2) if x >= 0 else 0)
    for x in grid(-1.2, 1.2, 41) + [r80(0.3)]:
        v = mp.legendre(n, x)
        add("P", n, x, v, 1 if abs(x) <= 1 else 0)  # |Pₙ| ≤ 1 on [−1, 1], no zeros outside
    for x in grid(-1.5, 1.5, 31):
        v = mp.chebyt(n, x)
        add("T", n, x, v, 1 if abs(x) <= 1 else 0)  # |Tₙ| ≤ 1 on [−1, 1], no zeros outside
for n in range(11):
    for x in grid(-4, 4, 17):
        v = mp.hermite(n, x)
        add("Hermite", n, x, v, max(abs(v), abs(mp.hermite(n - 1, x)) if n > 0 else 0))
for n in [3, 10, 25]:
    for z in [(0.5, 0.5), (1, 2), (-3, 0.25), (10, -5)]:
        zz = mp.mpc(r80(z[0]), r80(z[1]))
        add("Lc", n, zz, mp.laguerre(n, 0, zz))
        add("Pc", n, zz, mp.legendre(n, zz))
        add("Tc", n, zz, mp.chebyt(n, zz))

sys.stdout.write("# mpmath %s at 256 bits; see tools/specialrefs.py\n" % mp.__version__)
sys.stdout.write("\n".join(rows) + "\n")
