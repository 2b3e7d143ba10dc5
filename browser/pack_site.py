#!/usr/bin/env python3
"""Packs the game's assets for the page, in the order a player meets them, and writes the site's
manifest (site.json) and precompressed copies of its files.

  browser/pack_site.py SITE_DIR [--root REPO]

A pack is one file of the site: the files of a group (the title's, the shared ones, then each
document's own) laid end to end, at one image density ("sd" the plain images, "hd" the "-hd"
ones and the plain images that have none, with an empty stand-in for each plain file an -hd
one replaces). Each file is found the group of the first document
that names it, in the documents, their tilesets or the code that plays them; a file nothing names
goes to the shared group, fetched right after the title's. site.json gives each pack's size and
SHA-256 and where each file lies in it, so the page can check what it got and place the files.
The page's code (skyrun.js, skyrun.wasm) is copied under names carrying its hash, so that every
file but the page's own few is named by its content and may be kept for good.
"""
import argparse
import base64
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

IMAGE_EXT = ('.png', '.jpg', '.jpeg', '.webp')
HD = '-hd'
# Code whose files the title may need as soon as it shows; the rest of the code's go shared.
TITLE_CODE = ('app', 'engine')
SHARED = 'shared'
# Files a browser compresses well enough to be worth a precompressed copy.
COMPRESSED_EXT = ('.js', '.wasm', '.json', '.html', '.css', '.pack', '.webmanifest', '.svg')


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def named_files(text):
    """The file names a text quotes, whole or as a path's last segment."""
    return set(re.findall(r'["/]([^"/\\\s]+\.[A-Za-z0-9]+)"', text))


def plain_name(rel):
    stem, ext = os.path.splitext(rel)
    return stem[:-len(HD)] + ext if ext in IMAGE_EXT and stem.endswith(HD) else rel


def source_files(root):
    for top in ('app', 'engine', 'runtime', 'levels', 'map', 'story', 'transit'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if f.endswith(('.cpp', '.h')) and not f.endswith('_test.cpp'):
                    yield os.path.relpath(os.path.join(folder, f), root)


def code_owners(root, docs):
    """Which documents each source file plays its files for; [SHARED] or ['title'] for the
    engine's and the game's common code."""
    owners, by_folder = {}, {}
    texts = {}
    for rel in source_files(root):
        text = read(os.path.join(root, rel)).decode('utf-8', 'replace')
        texts[rel] = text
        named = [d for d in re.findall(r'document\s*=\s*"([^"]+)"', text) if d in docs]
        if rel.startswith('map' + os.sep):
            named = named or ['owmap']
        if rel.startswith(os.path.join('app', 'title')):
            named = named or ['title']
        owners[rel] = named
        if named and rel.startswith(('levels' + os.sep, 'story' + os.sep)):
            by_folder.setdefault(os.path.dirname(rel), []).extend(named)
    for rel, named in owners.items():
        if not named:
            folder = os.path.dirname(rel)
            if rel.startswith('levels' + os.sep) and folder in by_folder:
                owners[rel] = by_folder[folder][:1]
            elif rel.startswith('story' + os.sep):
                owners[rel] = ['story1']  # the stories' common code: the first story's
            else:
                owners[rel] = ['title'] if rel.startswith(TITLE_CODE) else [SHARED]
    return owners, texts


def player_order(root, docs):
    """The documents in the order a player meets them: the title, the first story, the map,
    the other stories (a level may end in one without a transit between), then the levels in
    the order of the transit table's rows; whatever else after."""
    scene_doc = {}
    for rel in source_files(root):
        if not rel.startswith('levels' + os.sep):
            continue
        text = read(os.path.join(root, rel)).decode('utf-8', 'replace')
        for scene, doc in re.findall(r'setSceneAndTransits\(c,\s*"([^"]+)"\);\s*c\.document\s*=\s*"([^"]+)"', text):
            scene_doc[scene] = doc
    table = read(os.path.join(root, 'transit/transit_table.cpp')).decode('utf-8', 'replace')
    order = ['title', 'story1', 'owmap'] + sorted(d for d in docs if d.startswith('story'))
    for scene in re.findall(r'(?:fromMap|load)\("[^"]+",\s*(?:"[^"]+",\s*)?"([^"]+)"', table):
        if scene in scene_doc:
            order.append(scene_doc[scene])
    order += sorted(docs)
    seen, out = set(), []
    for d in order:
        if d in docs and d not in seen:
            seen.add(d)
            out.append(d)
    return out


def plan(root, assets):
    files = []
    for folder, _, names in os.walk(assets):
        for n in sorted(names):
            files.append(os.path.relpath(os.path.join(folder, n), assets).replace(os.sep, '/'))
    files.sort()
    docs = {os.path.splitext(os.path.basename(f))[0]: f for f in files
            if f.startswith('documents/') and f.count('/') == 1 and f.endswith('.tmj')}
    order = player_order(root, docs)
    groups = ['title', SHARED] + [d for d in order if d != 'title']
    rank = {g: i for i, g in enumerate(groups)}

    # A document's text with its tilesets', so what a tileset names is the document's.
    doc_text = {}
    for d, f in docs.items():
        text = read(os.path.join(assets, f)).decode('utf-8', 'replace')
        for ts in sorted(set(re.findall(r'"source"\s*:\s*"([^"]+\.tsj)"', text))):
            p = os.path.normpath(os.path.join(assets, 'documents', ts))
            if os.path.isfile(p):
                text += read(p).decode('utf-8', 'replace')
        doc_text[d] = named_files(text)
    owners, code = code_owners(root, docs)
    code = {rel: named_files(text) for rel, text in code.items()}

    members = {g: [] for g in groups}
    for f in files:
        stem = os.path.splitext(os.path.basename(f))[0]
        if f in docs.values():
            members[stem].append(f)
            continue
        name = os.path.basename(plain_name(f))
        users = [d for d in order if name in doc_text[d]]
        for rel, names in code.items():
            if name in names:
                users += owners[rel]
        members[min(users, key=rank.__getitem__) if users else SHARED].append(f)
    return groups, members


def pack(assets, files):
    out, index = bytearray(), []
    for f in files:
        data = read(os.path.join(assets, f))
        index.append([f, len(out), len(data)])
        out += data
    return bytes(out), index


def densities(files):
    """The group's files for each density: sd the plain images, hd the "-hd" ones and the plain
    images without one; one list for both when the group has no image of two densities."""
    have = set(files)
    hd_twins = {plain_name(f) for f in files if plain_name(f) != f}
    sd = [f for f in files if plain_name(f) == f]
    hd = [f for f in files if plain_name(f) != f or f not in hd_twins]
    if not hd_twins:
        return {'any': sorted(have)}
    return {'sd': sd, 'hd': hd}


def hashed_copy(site, name):
    data = read(os.path.join(site, name))
    digest = sha256(data)
    stem, ext = os.path.splitext(name)
    url = f'{stem}.{digest[:16]}{ext}'
    target = os.path.join(site, url)
    if not os.path.exists(target):
        shutil.copyfile(os.path.join(site, name), target)
    return {'url': url, 'bytes': len(data), 'sha256': digest,
            'integrity': 'sha256-' + base64.b64encode(hashlib.sha256(data).digest()).decode()}


def compress_one(path, brotli):
    """Writes path.gz (and path.br) when they are missing or older than path; a copy that
    saves under 5% is not kept, so a host sends the file as it is."""
    size = os.path.getsize(path)
    for ext, make in (('.gz', lambda d: gzip.compress(d, 9, mtime=0)),
                      ('.br', (lambda d: subprocess.run([brotli, '-c', '-q', '11', '-'], input=d,
                                                         capture_output=True, check=True).stdout) if brotli else None)):
        target = path + ext
        if make is None:
            continue
        if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
            continue
        packed = make(read(path))
        if len(packed) < size * 0.95:
            with open(target, 'wb') as f:
                f.write(packed)
        elif os.path.exists(target):
            os.remove(target)


def compress_all(paths):
    brotli = shutil.which('brotli')
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        list(pool.map(lambda p: compress_one(p, brotli), paths))


def compress_site(site):
    paths = []
    for folder, _, names in os.walk(site):
        for n in names:
            # The link's own skyrun.js and skyrun.wasm are served under their hashed names.
            if n.endswith(COMPRESSED_EXT) and n not in ('skyrun.js', 'skyrun.wasm'):
                paths.append(os.path.join(folder, n))
    compress_all(paths)


def make_icons(assets, site):
    """The home screen's icons, from the game's own art: the hero running over the stars. The
    maskable one keeps the hero inside the circle a phone may cut it to."""
    art = [os.path.join(assets, 'images/earth3bxs-hd.png'), os.path.join(assets, 'images/tiles/player/hrun_2-hd.png')]
    folder = os.path.join(site, 'icons')
    os.makedirs(folder, exist_ok=True)
    newest = max(os.path.getmtime(a) for a in art + [os.path.abspath(__file__)])
    for name, size, hero in (('icon-192.png', 192, 0.64), ('icon-512.png', 512, 0.64),
                             ('icon-maskable-512.png', 512, 0.47), ('apple-touch-icon.png', 180, 0.64)):
        target = os.path.join(folder, name)
        if os.path.exists(target) and os.path.getmtime(target) >= newest:
            continue
        subprocess.run(['convert', '-size', '512x512', 'xc:#0b0f24',
                        '(', art[0], '-resize', '1000x', ')', '-gravity', 'south', '-geometry', '+0-380', '-composite',
                        '(', art[1], '-resize', f'x{round(512 * hero)}', ')', '-gravity', 'center', '-geometry', '+0-10',
                        '-composite', '-resize', f'{size}x{size}', '-strip', target], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('site')
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--list', action='store_true', help='print the groups and their sizes, write nothing')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    assets = os.path.join(root, 'assets')
    site = os.path.abspath(args.site)
    groups, members = plan(root, assets)

    if args.list:
        for g in groups:
            for d, files in densities(members[g]).items():
                total = sum(os.path.getsize(os.path.join(assets, f)) for f in files)
                print(f'{g:24} {d:3} {len(files):4} files {total / 1048576:6.2f} MB')
        return

    packs_dir = os.path.join(site, 'packs')
    os.makedirs(packs_dir, exist_ok=True)
    written = set()
    manifest_groups = []
    for g in groups:
        if not members[g]:
            continue
        entry = {'name': g, 'packs': {}}
        for density, files in densities(members[g]).items():
            data, index = pack(assets, files)
            digest = sha256(data)
            url = f'packs/{g}-{density}.{digest[:16]}.pack'
            target = os.path.join(site, url)
            if not os.path.exists(target):
                with open(target, 'wb') as f:
                    f.write(data)
            written.add(os.path.basename(url))
            entry['packs'][density] = {'url': url, 'bytes': len(data), 'sha256': digest, 'files': index}
            if density == 'hd':
                # A document names the plain file and looks for it before the engine takes the
                # -hd one in its place: the page writes an empty file there.
                entry['packs'][density]['standIns'] = sorted(plain_name(f) for f in files if plain_name(f) != f)
        manifest_groups.append(entry)
    # Packs of earlier builds would only fill the host.
    for n in os.listdir(packs_dir):
        if n.split('.pack')[0] + '.pack' not in written:
            os.remove(os.path.join(packs_dir, n))

    if not shutil.which('brotli'):
        print('pack_site: no brotli on the PATH (scripts/setup --web): gzip only', file=sys.stderr)
    code = {'script': hashed_copy(site, 'skyrun.js'), 'wasm': hashed_copy(site, 'skyrun.wasm')}
    for n in os.listdir(site):
        if re.fullmatch(r'skyrun\.[0-9a-f]{16}\.(js|wasm)(\.gz|\.br)?', n) and \
                n.split('.')[1] not in (code['script']['sha256'][:16], code['wasm']['sha256'][:16]):
            os.remove(os.path.join(site, n))
    # What each file costs on the wire, by the copy a host sends: the loading bar counts it.
    hashed = [code['script'], code['wasm']] + [p for g in manifest_groups for p in g['packs'].values()]
    compress_all([os.path.join(site, e['url']) for e in hashed])
    for entry in hashed:
        path = os.path.join(site, entry['url'])
        entry['encoded'] = {encoding: os.path.getsize(path + ext)
                            for encoding, ext in (('br', '.br'), ('gzip', '.gz')) if os.path.exists(path + ext)}
    site_json = {'script': code['script'], 'wasm': code['wasm'], 'groups': manifest_groups}
    site_json['version'] = sha256(json.dumps(site_json, sort_keys=True).encode())[:16]
    with open(os.path.join(site, 'site.json'), 'w') as f:
        json.dump(site_json, f, separators=(',', ':'))
    make_icons(assets, site)
    compress_site(site)


if __name__ == '__main__':
    main()
