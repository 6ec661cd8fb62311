#!/usr/bin/env python3
"""Writes the hand-made hostile inputs of the committed corpus: pictures that
declare sizes far beyond ours, other formats under a PNG's name, and MP3s
whose header claims far more than the file holds. Each is small; the tests
put them in place of the game's own files.

Usage: make_inputs.py CORPUS_DIR   (writes CORPUS_DIR/picture and /sound)
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = os.path.join(HERE, '..', '..', 'file')


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(width, height, idat=b'', extra_idats=(), colour_type=2):
    out = b'\x89PNG\r\n\x1a\n'
    out += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0))
    for part in extra_idats:
        out += chunk(b'IDAT', part)
    out += chunk(b'IDAT', idat or zlib.compress(b'\0' * 16))
    return out + chunk(b'IEND', b'')


def largest_cut_short():
    """The largest picture allowed, RGBA, its pixels cut off halfway: the
    decoder works through half of it before it fails."""
    pixels = zlib.compress((b'\0' + b'\0' * 4096 * 4) * 4096, 9)
    return png(4096, 4096, pixels[:len(pixels) // 2], colour_type=6)


def small_inflating_to(size):
    """16x16 RGBA, its pixel data inflating to `size` bytes of zeros."""
    squeeze = zlib.compressobj(9)
    pixels = b''.join(squeeze.compress(b'\0' * (1 << 20)) for _ in range(size >> 20)) + squeeze.flush()
    return png(16, 16, pixels, colour_type=6)


def pcx(width, height):
    header = bytearray(128)
    header[0:4] = bytes([0x0A, 5, 1, 8])  # ZSoft, version 5, RLE, 8 bits
    struct.pack_into('<HHHH', header, 4, 0, 0, width - 1, height - 1)
    header[65] = 1                        # planes
    struct.pack_into('<H', header, 66, width + (width & 1))
    return bytes(header) + b'\xc1\x00'


def xcf(width, height):
    return b'gimp xcf file\0' + struct.pack('>III', width, height, 0) + b'\0' * 16


def gif(width, height):
    return b'GIF89a' + struct.pack('<HH', width, height) + b'\x00\x00\x00' + b',\0\0\0\0' + \
        struct.pack('<HH', width, height) + b'\x00\x02\x02\x44\x01\x00;'


def tiff(width, height):
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 1, 8), (259, 3, 1, 1),
               (262, 3, 1, 1), (273, 4, 1, 8), (277, 3, 1, 1), (278, 4, 1, height), (279, 4, 1, 4)]
    ifd = struct.pack('<H', len(entries))
    for tag, kind, count, value in entries:
        ifd += struct.pack('<HHII', tag, kind, count, value)
    return b'II*\0' + struct.pack('<I', 12) + b'\0\0\0\0' + ifd + b'\0\0\0\0'


SVG = (b'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="96">'
       b'<path d="M0 0L1e38 1e38 1e-38 0z" stroke-width="1e38" stroke="#000"/></svg>\n')


def mp3_claiming(frames):
    """The game's shortest effect, its Info header saying `frames` frames."""
    data = bytearray(open(os.path.join(FILES, '選択音.mp3'), 'rb').read())
    at = data.find(b'Info')
    assert at > 0 and data[at + 7] & 1, 'no frame count in the Info header'
    struct.pack_into('>I', data, at + 8, frames)
    return bytes(data)


def main():
    root = sys.argv[1]
    pictures = {
        'png_30000x30000.png': png(30000, 30000),
        'png_65535x65535.png': png(65535, 65535),
        'png_4097x1.png': png(4097, 1),
        'png_4096x4096_cut_short.png': largest_cut_short(),
        'png_16x16_inflating_to_16MB.png': small_inflating_to(16 << 20),
        'png_zero_length_idat.png': png(4, 4, zlib.compress(b'\0' * 13 * 4), extra_idats=[b'']),
        'pcx_32767x32767.png': pcx(32767, 32767),
        'xcf_30000x30000.png': xcf(30000, 30000),
        'gif_65535x65535.png': gif(65535, 65535),
        'tiff_30000x30000.png': tiff(30000, 30000),
        'svg.png': SVG,
    }
    sounds = {
        'mp3_claims_a_billion_frames.mp3': mp3_claiming(1_000_000_000),
        'mp3_truncated.mp3': open(os.path.join(FILES, 'stage clear.mp3'), 'rb').read()[:417],
    }
    for folder, inputs in (('picture', pictures), ('sound', sounds)):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for name, data in inputs.items():
            with open(os.path.join(root, folder, name), 'wb') as f:
                f.write(data)


if __name__ == '__main__':
    main()
