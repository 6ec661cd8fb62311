#!/usr/bin/python3
"""Checks that the generator's pictures match the committed ones in file/
pixel for pixel, and that two runs of it write the same bytes.
Exit status 0 when all match; prints every difference otherwise."""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402

import generate  # noqa: E402


def differences(made_dir, committed_dir):
    problems = []
    for name in generate.PICTURES:
        committed = os.path.join(committed_dir, name)
        if not os.path.exists(committed):
            problems.append(f'{name}: missing from {committed_dir}')
            continue
        a = Image.open(os.path.join(made_dir, name)).convert('RGBA')
        b = Image.open(committed).convert('RGBA')
        if a.size != b.size:
            problems.append(f'{name}: generated {a.size}, committed {b.size}')
            continue
        pa, pb = a.load(), b.load()
        wrong = [(x, y) for y in range(a.height) for x in range(a.width) if pa[x, y] != pb[x, y]]
        if wrong:
            x, y = wrong[0]
            problems.append(f'{name}: {len(wrong)} pixels differ, first at ({x}, {y}): '
                            f'generated {pa[x, y]}, committed {pb[x, y]}')
    return problems


def main():
    committed = sys.argv[1] if len(sys.argv) > 1 else os.path.join(generate.ROOT, 'file')
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        generate.write_pictures(first)
        generate.write_pictures(second)
        problems = differences(first, committed)
        for name in generate.PICTURES:
            with open(os.path.join(first, name), 'rb') as fa, open(os.path.join(second, name), 'rb') as fb:
                if fa.read() != fb.read():
                    problems.append(f'{name}: two runs of the generator wrote different bytes')
    for p in problems:
        print(p)
    print(f'{len(generate.PICTURES) - len({p.split(":")[0] for p in problems})} pictures match, '
          f'{len(problems)} problems')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
