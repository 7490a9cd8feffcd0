#!/usr/bin/env python3
"""Checks the SVG writer's driver: the empty document byte for byte, the sample's lines, that the sample
parses as XML, and that --out writes a byte-order mark first. Runs under a German locale as well."""
import os
import subprocess
import sys
import tempfile
import xml.dom.minidom

QBSVG = sys.argv[1]

EMPTY = ('<?xml version="1.0" encoding="UTF-8" standalone="no"?>\r\n'
         '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" '
         'width="10cm" height="10cm" viewBox="0 0 0 0">\r\n</svg>').encode()

SAMPLE_LINES = [
    '<text x="1.5" y="2" class="&amp;&lt;&gt;&quot;&apos;">&amp;&lt;&gt;&quot;&apos;</text>',
    '<rect x="0" y="0" width="10" height="5" class="axis Y-axis" style="fill:red; stroke:blue" />',
    '<line x1="0.100000001490116" y1="1E-5" x2="1.5E20" y2="-2" />',
    '<rect x="0" y="0" width="1" height="1" transform="translate(5) rotate(30)" stroke-width="1.25px" />',
    '<ellipse rx="6" ry="3" />',
    '<!-- a\u2013b -->',
    '<marker viewBox="-1 -1 2 2" refX="0" refY="0" markerUnits="userSpaceOnUse" markerWidth="2" '
    'markerHeight="2" id="m1">',
    '<polygon points="0,0 1,0 0,1" />',
    '</marker>',
    '</defs>',
    '<line x1="0" y1="0" x2="1" y2="1" marker-end="url(#m1)" />',
]


def run(args, env):
    return subprocess.run([QBSVG] + args, check=True, capture_output=True, env=env, timeout=30).stdout


def main():
    failures = []
    for lang in ('C', 'de_DE.UTF-8'):
        env = dict(os.environ, LC_ALL=lang)
        empty = run(['--empty'], env)
        if empty != EMPTY:
            failures.append(f'--empty ({lang}): {empty!r}')
        sample = run(['--sample'], env)
        lines = sample.decode('utf-8').split('\r\n')
        for line in SAMPLE_LINES:
            if line not in lines:
                failures.append(f'--sample ({lang}) lacks {line!r}')
        if lines.index('<defs>') != 2:
            failures.append('<defs> does not follow the root')
        paths = [l for l in lines if l.startswith('<path d="')]
        if len(paths) != 2 or not paths[0].startswith('<path d="M0,0 L10,0 A10,10 0 1,0 ') or \
                not paths[1].startswith('<path d="M0,0 L10,0 A10,10 0 0,0 '):
            failures.append(f'sector paths: {paths!r}')
        if sample.endswith(b'\n'):
            failures.append('final line break')
        xml.dom.minidom.parseString(sample)
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, 'sample.svg')
            run(['--sample', '--out', out], env)
            with open(out, 'rb') as f:
                data = f.read()
            if data != b'\xef\xbb\xbf' + sample:
                failures.append(f'--out ({lang}) does not hold the BOM and the document')
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
