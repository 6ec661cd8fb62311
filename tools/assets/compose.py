"""Composes 640x480 mock-ups of the game's screens from the pictures in a
folder, drawn where and as the game draws them, to look at a layout without
running the game: /usr/bin/python3 tools/assets/compose.py FILE_DIR OUT_DIR
"""

import os
import sys

from PIL import Image


class Screen:
    def __init__(self, folder):
        self.folder = folder
        self.im = Image.new('RGBA', (640, 480), (0, 0, 0, 255))

    def load(self, name):
        return Image.open(os.path.join(self.folder, name)).convert('RGBA')

    def cell(self, name, i, cols, w, h):
        return self.load(name).crop(((i % cols) * w, (i // cols) * h,
                                     (i % cols) * w + w, (i // cols) * h + h))

    def scaled(self, x, y, scale, pic):
        big = pic.resize((int(pic.width * scale), int(pic.height * scale)), Image.NEAREST)
        left, top = x - big.width // 2, y - big.height // 2
        layer = Image.new('RGBA', (640, 480), (0, 0, 0, 0))
        layer.paste(big, (left, top))
        self.im.alpha_composite(layer)

    def digits(self, value, right_x, y, max_digits=7):
        k = 0
        while True:
            self.scaled(right_x - 20 * k, y, 3, self.cell('number.png', value % 10, 10, 8, 16))
            value //= 10
            if value == 0:
                break
            k += 1
            if k == max_digits:
                break


def compose(folder, out):
    os.makedirs(out, exist_ok=True)

    def new():
        return Screen(folder)

    s = new()
    for n in ('title_back.png', 'title_1.png', 'title_2.png'):
        s.scaled(320, 240, 5, s.load(n))
    s.scaled(430, 420, 3, s.load('title_3.png'))
    s.scaled(320, 240, 5, s.load('title_4.png'))
    s.digits(34567, 600, 460, 7)
    s.scaled(210, 220, 2, s.cell('coin_icon.png', 0, 2, 16, 16))
    s.im.save(os.path.join(out, 'title.png'))

    for name, pic in (('tutorial', 'tutorial.png'), ('controls', 'sousa.png')):
        s = new()
        s.scaled(320, 240, 5, s.load(pic))
        s.im.save(os.path.join(out, name + '.png'))

    s = new()
    for n in ('nomal.png', 'next.png', 'rate.png'):
        s.scaled(320, 240, 5, s.load(n))
    for x, d in ((240, 0), (220, 0), (200, 3), (410, 1)):
        s.scaled(x, 20, 3, s.cell('number.png', d, 10, 8, 16))
    s.scaled(195, 245, 4, s.cell('coin_icon.png', 1, 2, 16, 16))
    s.scaled(600, 250, 4, s.cell('clock_icon1.png', 1, 2, 16, 16))
    s.digits(9000, 165, 250, 5)
    s.digits(10, 565, 250, 5)
    s.im.save(os.path.join(out, 'shop.png'))

    s = new()
    s.scaled(320, 240, 5, s.load('stage_start.png'))
    s.scaled(460, 120, 8, s.cell('number.png', 3, 10, 8, 16))
    s.im.save(os.path.join(out, 'stage_start.png'))

    s = new()
    s.scaled(320 - 200, 240, 5, s.load('back.png'))
    s.scaled(960 - 200, 240, 5, s.load('back.png'))
    s.scaled(320, 240, 5, s.load('score_bar.png'))
    s.im.alpha_composite(s.load('length_bar.png'), (440, 45))
    s.scaled(int(0.4 * 180 + 450), 65, 1, s.load('srocket.png'))
    s.scaled(200, 250, 2, s.cell('big_rocket.png', 1, 8, 20, 20))
    for i, (x, y) in enumerate(((300, 200), (420, 330), (520, 150))):
        s.scaled(x, y, 4, s.cell('coin_item.png', i, 2, 8, 8))
    for i, (x, y) in enumerate(((360, 260), (580, 380), (470, 110))):
        s.scaled(x, y, 4, s.cell('inseki.png', i, 5, 8, 8))
    age = 10
    s.scaled(650 - 7 * age, 100, 5, s.cell('number.png', 2, 10, 8, 16))
    s.scaled(690 - 7 * age, 100, 5, s.cell('number.png', 0, 10, 8, 16))
    s.scaled(830 - 7 * age, 100, 5, s.load('combo.png'))
    s.scaled(470, 30, 3, s.cell('coin_item.png', 0, 2, 8, 8))
    s.digits(1234567, 615, 30, 7)
    s.scaled(80, 35, 3, s.load('stage.png'))
    s.scaled(125, 35, 3, s.cell('number.png', 3, 10, 8, 16))
    s.scaled(380, 30, 3, s.cell('clock_icon1.png', 1, 2, 16, 16))
    s.digits(150, 450, 30, 3)
    s.im.save(os.path.join(out, 'play.png'))

    for name, pic in (('stage_success', 'success.png'), ('buy_notice', 'Buy.png')):
        s = new()
        s.scaled(320, 240, 5, s.load('back.png'))
        s.scaled(320, 240, 5, s.load(pic))
        s.im.save(os.path.join(out, name + '.png'))

    s = new()
    s.scaled(320, 240, 5, s.load('game_clear.png'))
    s.scaled(250, 240, 5, s.load('title_3.png'))
    s.digits(34567, 480, 300, 5)
    s.im.save(os.path.join(out, 'game_clear.png'))

    s = new()
    for n in ('Failed....png', 'retry.png', 'Quit.png'):
        s.scaled(320, 240, 5, s.load(n))
    s.im.save(os.path.join(out, 'failed.png'))


if __name__ == '__main__':
    compose(sys.argv[1], sys.argv[2])
