#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/translations-check on small trees of its own: each fault it must
report, a complete file it must pass, and --fix making a new language's file.

    test_translations_check.py <path of scripts/translations-check>
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

SOURCE = r'''
#define FF_TEXT(module, name, english) QString name() { return Lookup(#module, #name, english); }
namespace Menu {
FF_TEXT(Menu, kFile, "&File")
FF_TEXT(Menu, kLong, "One sentence, "
                     "and its second half.")
}
QString kAlert() { return Localizable::Lookup("Alert", "kAlert", "^ $ \\b \"alone\""); }
QString kCount() { return Localizable::Lookup("Window", "kCount", "%1 of %2"); }
'''

COMPLETE = {
    ('Alert', 'kAlert'): ('^ $ \\b "alone"', '^ $ \\b「単独」'),
    ('Menu', 'kFile'): ('&File', 'ファイル(&F)'),
    ('Menu', 'kLong'): ('One sentence, and its second half.', '一文、その後半。'),
    ('Window', 'kCount'): ('%1 of %2', '%2 件中 %1 件'),
}


def escape(text):
    return text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def ts(entries, extra=''):
    """A .ts file; entries map (context, name) to (english comment, translation, kind)."""
    contexts = {}
    for (context, name), value in entries.items():
        contexts.setdefault(context, []).append((name,) + value)
    out = ['<?xml version="1.0" encoding="utf-8"?>', '<!DOCTYPE TS>', '<TS version="2.1" language="ja_JP">']
    for context, messages in contexts.items():
        out += ['<context>', '    <name>' + context + '</name>']
        for name, english, translation, kind in messages:
            out += ['    <message>', '        <source>' + name + '</source>']
            if english is not None:
                out.append('        <extracomment>English: ' + escape(english) + '</extracomment>')
            attribute = ' type="' + kind + '"' if kind else ''
            out += ['        <translation' + attribute + '>' + escape(translation) + '</translation>',
                    '    </message>']
        out.append('</context>')
    out += [extra, '</TS>']
    return '\n'.join(out) + '\n'


def complete(**changes):
    entries = {key: (english, translation, '') for key, (english, translation) in COMPLETE.items()}
    for name, value in changes.items():
        context, key = name.split('__')
        if value is None:
            del entries[(context, key)]
        else:
            entries[(context, key)] = value
    return entries


class TranslationsCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        os.makedirs(os.path.join(self.root, 'src', 'menus'))
        with open(os.path.join(self.root, 'src', 'menus', 'Texts.cpp'), 'w', encoding='utf-8') as f:
            f.write(SOURCE)

    def tearDown(self):
        self.dir.cleanup()

    def run_check(self, *arguments):
        result = subprocess.run([sys.executable, SCRIPT, '--sources', os.path.join(self.root, 'src')]
                                + list(arguments), capture_output=True, text=True, cwd=self.root)
        return result.returncode, result.stdout + result.stderr

    def write(self, name, text):
        path = os.path.join(self.root, name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return path

    def test_keys_are_read_with_their_english(self):
        status, output = self.run_check('--keys')
        self.assertEqual(status, 0, output)
        # Adjacent literals are joined and escapes decoded, in the order of the code.
        self.assertEqual(output.splitlines(), [
            'Menu.kFile\t&File',
            'Menu.kLong\tOne sentence, and its second half.',
            'Alert.kAlert\t^ $ \\b "alone"',
            'Window.kCount\t%1 of %2',
        ])

    def test_a_complete_file_passes(self):
        path = self.write('familyfiler_ja.ts', ts(complete()))
        status, output = self.run_check(path)
        self.assertEqual(status, 0, output)
        self.assertIn('4 of 4 texts translated, nothing to report', output)

    def test_each_fault_is_reported(self):
        cases = [
            ('missing', complete(Menu__kLong=None), 'missing Menu.kLong'),
            ('marked unfinished', complete(Menu__kFile=('&File', 'ファイル(&F)', 'unfinished')),
             'unfinished Menu.kFile'),
            ('empty', complete(Window__kCount=('%1 of %2', '', '')), 'unfinished Window.kCount'),
            ('English changed', complete(Menu__kFile=('&Files', 'ファイル(&F)', '')), 'changed Menu.kFile'),
            ('no English recorded', complete(Menu__kFile=(None, 'ファイル(&F)', '')), 'changed Menu.kFile'),
            ('placeholder lost', complete(Window__kCount=('%1 of %2', '%1 件', '')), 'placeholders Window.kCount'),
            ('placeholder renumbered', complete(Window__kCount=('%1 of %2', '%1 / %3', '')),
             'placeholders Window.kCount'),
            ('mnemonic lost', complete(Menu__kFile=('&File', 'ファイル', '')), 'mnemonic Menu.kFile'),
            ('obsolete', complete(Menu__kGone=('Gone', '消えた', '')), 'obsolete Menu.kGone'),
        ]
        for name, entries, report in cases:
            with self.subTest(name):
                path = self.write('familyfiler_ja.ts', ts(entries))
                status, output = self.run_check(path)
                self.assertEqual(status, 1, output)
                self.assertIn(report + ':', output)
                self.assertEqual(sum(': ' + kind + ' ' in output for kind in (
                    'missing', 'unfinished', 'changed', 'placeholders', 'mnemonic', 'obsolete')), 1, output)

    def test_fix_makes_a_new_language_mechanical(self):
        path = os.path.join(self.root, 'familyfiler_ko.ts')
        status, output = self.run_check('--fix', path)
        self.assertEqual(status, 1, output)
        self.assertIn('0 of 4 texts translated', output)
        for key in ('Menu.kFile', 'Menu.kLong', 'Alert.kAlert', 'Window.kCount'):
            self.assertIn('unfinished ' + key, output)
        with open(path, encoding='utf-8') as f:
            made = f.read()
        self.assertIn('<TS version="2.1" language="ko">', made)
        self.assertIn('<extracomment>English: &amp;File</extracomment>', made)

        # The translator fills in the blanks (the contexts in name order); the
        # check then passes, and a second --fix leaves the file as it is.
        translations = iter(['^ $ \\b 단독 "금지"', '파일(&amp;F)', '한 문장, 그 후반.', '%2개 중 %1개'])
        filled = re.sub('<translation type="unfinished"></translation>',
                        lambda _: '<translation>' + next(translations) + '</translation>', made)
        self.write('familyfiler_ko.ts', filled)
        status, output = self.run_check(path)
        self.assertEqual(status, 0, output)
        status, output = self.run_check('--fix', path)
        self.assertEqual(status, 0, output)
        with open(path, encoding='utf-8') as f:
            self.assertEqual(f.read(), filled)

    def test_fix_keeps_translations_and_marks_what_changed(self):
        entries = complete(Menu__kFile=('&Files', 'ファイル(&F)', ''), Menu__kGone=('Gone', '消えた', ''),
                           Menu__kLong=None)
        path = self.write('familyfiler_ja.ts', ts(entries))
        status, output = self.run_check('--fix', path)
        self.assertEqual(status, 1, output)
        # The stale text waits for the translator, with the new English beside it;
        # the missing one is added, the obsolete one gone, the rest untouched.
        self.assertIn('unfinished Menu.kFile', output)
        self.assertIn('unfinished Menu.kLong', output)
        self.assertNotIn('kGone', output)
        self.assertIn('2 of 4 texts translated', output)
        with open(path, encoding='utf-8') as f:
            fixed = f.read()
        self.assertIn('<extracomment>English: &amp;File</extracomment>\n'
                      '        <translation type="unfinished">ファイル(&amp;F)</translation>', fixed)
        self.assertIn('<translation>%2 件中 %1 件</translation>', fixed)


if __name__ == '__main__':
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
