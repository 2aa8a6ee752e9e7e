#!/usr/bin/env python3
# Lists the tool button pictures and the help pages in velmor.qrc (run after adding or removing one).
import os

os.chdir(os.path.dirname(os.path.abspath(__file__)))
files = []
for folder in ['icons/tango/16x16', 'icons/tango/22x22', 'help']:
    for name in sorted(os.listdir(folder)):
        if name.endswith(('.png', '.html')):
            files.append(folder + '/' + name)
with open('velmor.qrc', 'w') as qrc:
    qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/velmor">\n')
    for f in files:
        qrc.write('    <file>%s</file>\n' % f)
    qrc.write('</qresource>\n</RCC>\n')
print(len(files), 'files')
