#!/usr/bin/env python3
"""Writes hostile skins, pictures, presets and model files into a folder, for trying them by hand
through the real editor (try-in-editor.sh). Each skin is a complete replacement for a bundle's
Skins/default.xml; pictures go beside it in default/.

With --corpus, writes the same inputs (compressed where they are large) into the fuzz targets'
kept failures under tests/fuzz instead, where the fuzz tests replay them."""
import argparse
import gzip
import os
import struct
import zlib

INT_MAX = 2**31 - 1
INT_MIN = -(2**31)


def skin(body):
    return '<SKIN width="400" height="300">' + body + '</SKIN>'


def nested(tag, count, attributes=''):
    return ('<%s%s>' % (tag, attributes)) * count + ('</%s>' % tag) * count


def doubled_variable(times):
    parts = ['<VARIABLE id="v0" value="ab"/>']
    for i in range(1, times + 1):
        parts.append('<VARIABLE id="v%d" value="$v%d$$v%d$"/>' % (i, i - 1, i - 1))
    parts.append('<TEXT value="$v%d$"/>' % times)
    return ''.join(parts)


def chunk(kind, data, declared=None):
    length = len(data) if declared is None else declared
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack('>I', length) + kind + data + struct.pack('>I', crc)


def png_header(width=4, height=4):
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0,
                                                             0, 0))


def png_declaring(kind, declared):
    # Only the header of the chunk and a few bytes: the length is a lie.
    return png_header() + struct.pack('>I', declared) + kind + b'\0' * 8


def png_filmstrip(width, height):
    row = b'\0' + b'\x40\x80\xc0\xff' * width
    data = zlib.compress(row * height, 9)
    return png_header(width, height) + chunk(b'IDAT', data) + chunk(b'IEND', b'')


def skins():
    knob = '<IMAGE_PARAM_KNOB param_id="dsp.input1" image="default/%s" images_count="2"/>'
    made = {
        'nested-rows-20000.xml': skin(nested('ROW', 20000)),
        'nested-unknown-100000.xml': skin(nested('X', 100000)),
        'variable-doubled-30.xml': skin(doubled_variable(30)),
        'texts-of-1mb-variable.xml': skin('<VARIABLE id="big" value="%s"/>' % ('x' * (1 << 20)) +
                                          '<TEXT value="$big$"/>' * 2000),
        'text-1mb.xml': skin('<TEXT value="%s"/>' % ('x' * (1 << 20))),
        'view3d-200.xml': skin('<VIEW_3D width="100" height="100"/>' * 200),
        'grid-subdiv-100m.xml': skin('<GRID width="200" height="100" x_param_info_id="dsp.input1"'
                                     ' y_param_info_id="dsp.input2" x_subdiv_count="100000000"'
                                     ' y_subdiv_count="100000000"/>'),
        'grid-subdiv-intmax.xml': skin('<GRID width="200" height="100" x_param_info_id="dsp.input1"'
                                       ' y_param_info_id="dsp.input2" x_subdiv_count="%d"'
                                       ' y_subdiv_count="%d"/>' % (INT_MAX, INT_MAX)),
        'cell-100000.xml': skin('<CELL width="100000" height="100000"/>'),
        'view3d-100000.xml': skin('<VIEW_3D width="100000" height="100000"/>'),
        'cell-30000.xml': skin('<CELL width="30000" height="30000"/>'),
        'spacing-intmax.xml': skin('<ROW spacing="%d"><CELL width="1"/><CELL width="1"/></ROW>'
                                   '<COLUMN spacing="%d"><CELL width="1"/><CELL width="1"/>'
                                   '</COLUMN>' % (INT_MAX, INT_MAX)),
        'margin-intmin.xml': skin('<ROW margin="%d" h_margin="%d" v_margin="%d"><CELL width="5"/>'
                                  '</ROW>' % (INT_MIN, INT_MIN, INT_MIN)),
        'include-binary-2000.xml': skin('<INCLUDE file="default/binary.bin"/>' * 2000),
        'knob-splt-2gb.xml': skin(knob % 'splt.png'),
        'knob-pcal-2gb.xml': skin(knob % 'pcal.png'),
        'knob-scal-2gb.xml': skin(knob % 'scal.png'),
        'knob-exif-1gb.xml': skin(knob % 'exif.png'),
        'knob-tall-filmstrip.xml': skin('<IMAGE_PARAM_KNOB param_id="dsp.input1"'
                                        ' image="default/tall.png" images_count="400"/>'),
    }
    return made


def pictures():
    return {
        'splt.png': png_declaring(b'sPLT', 0x7FFFFFF0),
        'pcal.png': png_declaring(b'pCAL', 0x7FFFFFF0),
        'scal.png': png_declaring(b'sCAL', 0x7FFFFFF0),
        'exif.png': png_declaring(b'eXIf', 0x40000000),
        # 400 frames of 100 pixels: 40,000 rows, under the pixel limit.
        'tall.png': png_filmstrip(100, 40000),
    }


def preset_with_states(count):
    states = ''.join('<p%d>%d</p%d>' % (i, i, i) for i in range(count))
    return ('<?xml version="1.0" encoding="utf-8" ?><Preset><version>2</version>'
            '<progName>Many</progName><GUI><skin>default.xml</skin><state><version>2</version>'
            + states + '</state></GUI></Preset>')


def model_doubling(times):
    return '<MODEL>' + doubled_variable(times).replace('<TEXT value=', '<VARIABLE id="w" value=') \
        + '</MODEL>'


def write_gz(path, data):
    # mtime 0: the same input gives the same file.
    with open(path, 'wb') as out:
        out.write(gzip.compress(data.encode() if isinstance(data, str) else data, 9, mtime=0))


def write_corpus(root):
    failures = os.path.join(root, 'skin', 'failures')
    for name, text in skins().items():
        if 'knob-' in name or name == 'include-binary-2000.xml':
            continue
        if len(text) > 4096:
            write_gz(os.path.join(failures, 'hostile-' + name + '.gz'), text)
        else:
            with open(os.path.join(failures, 'hostile-' + name), 'w') as out:
                out.write(text)
    # The fuzz skin's folder holds the default skin's pictures: a picture read as a skin file
    # again and again spends the included bytes.
    write_gz(os.path.join(failures, 'hostile-include-picture-2000.xml.gz'),
             skin('<INCLUDE file="default/knob.png"/>' * 2000))
    write_gz(os.path.join(failures, 'hostile-template-argument-multiplied.xml.gz'),
             skin('<VARIABLE id="big" value="%s"/><TEMPLATE id="T" a="">'
                  '<TEXT value="%s"/></TEMPLATE><T a="$big$"/>' % ('y' * 60000, '$a$' * 2000)))
    for name, data in pictures().items():
        if name != 'tall.png':
            for target in ('png', 'resources'):
                with open(os.path.join(root, target, 'failures', 'hostile-' + name), 'wb') as out:
                    out.write(data)
    with open(os.path.join(root, 'model', 'failures', 'hostile-model-doubling.model'), 'w') as out:
        out.write(model_doubling(30))
    # The state target: a first byte of 3 reads the rest as a preset file (fewer states than
    # by hand, to keep the file small).
    write_gz(os.path.join(root, 'state', 'failures', 'hostile-preset-10000-states.preset.gz'),
             '\x03' + preset_with_states(10000))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('folder', help='where the inputs go (with --corpus: tests/fuzz)')
    parser.add_argument('--corpus', action='store_true',
                        help='write the fuzz targets\' kept failures under the folder')
    parser.add_argument('--binary-mb', type=int, default=31,
                        help='size of the binary file the include skin names (default 31)')
    arguments = parser.parse_args()
    if arguments.corpus:
        write_corpus(arguments.folder)
        return
    os.makedirs(os.path.join(arguments.folder, 'default'), exist_ok=True)
    for name, text in skins().items():
        with open(os.path.join(arguments.folder, name), 'w') as out:
            out.write(text)
    for name, data in pictures().items():
        with open(os.path.join(arguments.folder, 'default', name), 'wb') as out:
            out.write(data)
    with open(os.path.join(arguments.folder, 'default', 'binary.bin'), 'wb') as out:
        out.write(os.urandom(arguments.binary_mb << 20))
    with open(os.path.join(arguments.folder, 'preset-40000-states.preset'), 'w') as out:
        out.write(preset_with_states(40000))
    with open(os.path.join(arguments.folder, 'model-doubling.model'), 'w') as out:
        out.write(model_doubling(30))


if __name__ == '__main__':
    main()
