#!/usr/bin/python3
"""Rebuilds Vexmoor's pictures and sounds in file/ from the source here.

    /usr/bin/python3 tools/assets/generate.py                 # everything
    /usr/bin/python3 tools/assets/generate.py --pictures-only --out DIR
    /usr/bin/python3 tools/assets/generate.py --sounds-only

Pictures need PIL (python3-pil); sounds need the `lame` encoder. The pictures
come out the same, byte for byte, on every run.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import screens  # noqa: E402
import sprites  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))

# Every picture of the game's catalogue and what draws it.
PICTURES = {
    'coin_item.png': sprites.coin_item,
    'coin_icon.png': sprites.coin_icon_sheet,
    'clock_icon1.png': sprites.clock_icon_sheet,
    'big_rocket.png': sprites.big_rocket,
    'inseki.png': sprites.inseki,
    'number.png': sprites.number,
    'back.png': screens.back,
    'score_bar.png': screens.score_bar,
    'title_back.png': screens.title_back,
    'title_1.png': screens.title_logo,
    'title_2.png': screens.title_buttons,
    'title_3.png': screens.score_label,
    'title_4.png': screens.title_art,
    'stage.png': screens.stage_label,
    'combo.png': screens.combo_label,
    'nomal.png': screens.shop,
    'next.png': screens.shop_start,
    'rate.png': screens.shop_rate,
    'game_clear.png': screens.game_clear,
    'Failed....png': screens.failed,
    'tutorial.png': screens.tutorial,
    'sousa.png': screens.controls,
    'success.png': screens.success,
    'stage_start.png': screens.stage_start,
    'retry.png': screens.retry,
    'Quit.png': screens.quit_button,
    'Buy.png': screens.buy_notice,
    'length_bar.png': screens.length_bar,
    'srocket.png': sprites.srocket,
}


def write_pictures(out):
    os.makedirs(out, exist_ok=True)
    for name, make in PICTURES.items():
        make().save(os.path.join(out, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    group = parser.add_mutually_exclusive_group()
    group.add_argument('--pictures-only', action='store_true')
    group.add_argument('--sounds-only', action='store_true')
    parser.add_argument('--out', default=os.path.join(ROOT, 'file'),
                        help='folder to write into (default: file/)')
    parser.add_argument('--icon', default=os.path.join(ROOT, 'packaging', 'vexmoor.png'),
                        help='where the application icon goes ("" for none)')
    args = parser.parse_args()
    if not args.sounds_only:
        write_pictures(args.out)
        if args.icon:
            os.makedirs(os.path.dirname(args.icon), exist_ok=True)
            screens.icon().save(args.icon)
    if not args.pictures_only:
        import sounds  # needs lame; imported only when sounds are made
        sounds.write_all(args.out)


if __name__ == '__main__':
    main()
