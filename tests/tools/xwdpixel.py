#!/usr/bin/env python3
"""Prints "R,G,B" of the pixel X, Y of an X window dump (xwd, TrueColor) read from standard input."""
import struct
import sys


def pixel(data, x, y):
    fields = struct.unpack(">25I", data[:100])
    header_size, byte_order, bits_per_pixel, bytes_per_line = fields[0], fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    width, height = fields[4], fields[5]
    if not (0 <= x < width and 0 <= y < height):
        raise SystemExit(f"pixel ({x}, {y}) outside the {width} × {height} dump")
    step = bits_per_pixel // 8
    at = header_size + ncolors * 12 + y * bytes_per_line + x * step
    value = int.from_bytes(data[at:at + step], "little" if byte_order == 0 else "big")

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return ((value & mask) >> shift) * 255 // (mask >> shift)

    return channel(red_mask), channel(green_mask), channel(blue_mask)


if __name__ == "__main__":
    print("%d,%d,%d" % pixel(sys.stdin.buffer.read(), int(sys.argv[1]), int(sys.argv[2])))
