#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The peer a user would write instead: file every font given into a folder
named after its family, next to it, with fontTools.

    fonttools_organiser.py FONT...
"""
import os
import sys

from fontTools.ttLib import TTFont


def family_of(path):
    with TTFont(path, lazy=True) as font:
        return font["name"].getBestFamilyName()


def main():
    for path in sys.argv[1:]:
        try:
            family = family_of(path)
        except Exception:
            continue
        if not family or "/" in family or family in (".", ".."):
            continue
        folder = os.path.join(os.path.dirname(path), family)
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, os.path.basename(path))
        if not os.path.exists(target):
            os.rename(path, target)


if __name__ == "__main__":
    main()
