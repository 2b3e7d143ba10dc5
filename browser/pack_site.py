#!/usr/bin/env python3
"""Packs the game's assets for the page by what each scene needs, writes the site's manifest
(site.json), the page's own files under names carrying their hash, and precompressed copies.

  browser/pack_site.py SITE_DIR [--root REPO] [--list]

A pack is one file of the site: the files of a group laid end to end, at one image density
("sd" the plain images, "hd" the "-hd" ones and the plain images that have none, with an empty
stand-in for each plain file an -hd one replaces). The title's group holds what the title
needs; every other file is in the group of the one document that needs it, or, when several
do, in a shared group those documents name among theirs (site.json's "needs"). site.json gives
each pack's size and SHA-256 and where each file lies in it, so the page can check what it got
and place the files. Every file but index.html and a few plain ones is named by its content and
may be kept for good; the folder keeps the version before's too, so that a tab opened before a
deploy still finds its own.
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


LEVELS = '*levels'  # the level runtime's code: it plays its files for every level
# Shared files whose users differ are packed together until a pack holds this much: fewer
# requests on a slow network, at the cost of a scene fetching a little it does not use.
SHARED_PACK_BYTES = 256 * 1024


def code_owners(root, docs):
    """Which documents each source file plays its files for: a level's folder for the
    documents it names, a story's script for its story (the stories' common code for every
    story), the map's code for the map, the title's and the engine's for the title, the rest
    (the level runtime) for every level."""
    texts = {rel: read(os.path.join(root, rel)).decode('utf-8', 'replace') for rel in source_files(root)}
    quoted = lambda text: {d for d in re.findall(r'"([^"/\\\s]+)"', text) if d in docs}
    by_folder = {}
    for rel, text in texts.items():
        if rel.startswith('levels' + os.sep) and rel.count(os.sep) == 2:
            by_folder.setdefault(os.path.dirname(rel), set()).update(quoted(text))
    stories = sorted(d for d in docs if d.startswith('story'))
    owners = {}
    for rel, text in texts.items():
        folder = os.path.dirname(rel)
        if by_folder.get(folder):
            owners[rel] = sorted(by_folder[folder])
        elif rel.startswith('story' + os.sep):
            owners[rel] = sorted(d for d in quoted(text) if d in stories) or stories
        elif rel.startswith('map' + os.sep):
            owners[rel] = ['owmap']
        elif rel.startswith(TITLE_CODE):
            owners[rel] = ['title']
        else:
            owners[rel] = [LEVELS]
    return owners, texts


def player_order(root, docs):
    """The documents in the order a new player needs their files: the title, the level the
    opening story leads to (a story is skipped in a moment, a level's files cannot wait),
    the opening story, the map, then the levels in the order of the transit table's rows,
    each other story after the level that leads to it; whatever else after. Also each story
    that leads straight into a level, with that level."""
    scene_doc = {}
    for rel in source_files(root):
        if rel.startswith(('levels' + os.sep, 'story' + os.sep)):
            text = read(os.path.join(root, rel)).decode('utf-8', 'replace')
            for scene, doc in re.findall(r'setSceneAndTransits\(c,\s*"([^"]+)"\);\s*c\.document\s*=\s*"([^"]+)"', text):
                scene_doc[scene] = doc
            for scene, doc in re.findall(r'c\.scene\s*=\s*"([^"]+)";\s*c\.document\s*=\s*"([^"]+)"', text):
                scene_doc[scene] = doc
            for scene, doc in re.findall(r'make\("(story[^"]*)",\s*"([^"]+)"', text):
                scene_doc[scene] = doc
    table = read(os.path.join(root, 'transit/transit_table.cpp')).decode('utf-8', 'replace')
    levels = []
    for scene in re.findall(r'(?:fromMap|load)\("[^"]+",\s*(?:"[^"]+",\s*)?"([^"]+)"', table):
        if scene in scene_doc:
            levels.append(scene_doc[scene])
    # A story after the level it leads to (story1 leads to the first level), else after the
    # level whose folder enters it.
    after = {}
    for story, nxt in re.findall(r'\{"[^"]+",\s*K::storyReturn,\s*"([^"]+)",\s*"([^"]+)"', table):
        if scene_doc.get(story) and scene_doc.get(nxt) in levels:
            after[scene_doc[story]] = scene_doc[nxt]
    leads = {s: lv for s, lv in after.items() if s in docs and lv in docs}
    for rel in source_files(root):
        if rel.startswith('levels' + os.sep):
            text = read(os.path.join(root, rel)).decode('utf-8', 'replace')
            level_docs = [scene_doc[s] for s in re.findall(r'setSceneAndTransits\(c,\s*"([^"]+)"\)', text) if s in scene_doc]
            for scene, doc in scene_doc.items():
                if doc.startswith('story') and doc not in after and level_docs and f'"{scene}"' in text:
                    after[doc] = level_docs[-1]
    order = ['title']
    for d in ([after.get('story1', 'story1'), 'owmap'] + levels + sorted(docs)):
        if d in docs and d not in order:
            order.append(d)
        order += sorted(s for s, lv in after.items() if lv == d and s in docs and s not in order)
        if d == after.get('story1') and 'story1' not in order:
            order.append('story1')
    return [d for d in order if d in docs], leads


def merge_shared(parts, size):
    """Packs the files several scenes share: one pack per set of users, the smallest merged
    into the one that adds the least a scene would fetch without using it, until each holds
    SHARED_PACK_BYTES."""
    while len(parts) > 1:
        small = sorted((size[u], sorted(u)) for u in parts if size[u] < SHARED_PACK_BYTES)
        if not small:
            break
        p = frozenset(small[0][1])
        q = min((u for u in parts if u != p),
                key=lambda u: (size[p] * len(u - p) + size[u] * len(p - u), sorted(u)))
        joined = p | q
        files = parts.pop(p) + parts.pop(q)
        bytes_ = size.pop(p) + size.pop(q)
        if joined in parts:
            files += parts.pop(joined)
            bytes_ += size.pop(joined)
        parts[joined], size[joined] = sorted(files), bytes_
    return parts


def plan(root, assets):
    """The groups in the order they are fetched, each group's files, the groups each
    document needs, and the level each story leads straight into. The title's group holds every file the title needs. Every other file
    goes to the group of the one document that needs it, or, when several do, to a shared
    group that those documents name among theirs: no file is sent twice, and no scene waits
    for another's files because that one named them first."""
    files = []
    for folder, _, names in os.walk(assets):
        for n in sorted(names):
            files.append(os.path.relpath(os.path.join(folder, n), assets).replace(os.sep, '/'))
    files.sort()
    docs = {os.path.splitext(os.path.basename(f))[0]: f for f in files
            if f.startswith('documents/') and f.count('/') == 1 and f.endswith('.tmj')}
    order, leads = player_order(root, docs)
    levels = [d for d in order if d not in ('title', 'owmap') and not d.startswith('story')]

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

    members = {d: [] for d in order}
    parts, size = {}, {}
    for f in files:
        stem = os.path.splitext(os.path.basename(f))[0]
        if f in docs.values():
            members[stem].append(f)
            continue
        name = os.path.basename(plain_name(f))
        users = {d for d in order if name in doc_text[d]}
        for rel, names in code.items():
            if name in names:
                users.update(owners[rel])
        # What nothing names may be asked for by any level.
        if LEVELS in users or not users:
            users = (users - {LEVELS}) | set(levels)
        if 'title' in users:
            members['title'].append(f)
        elif len(users) == 1:
            members[users.pop()].append(f)
        else:
            key = frozenset(users)
            parts.setdefault(key, []).append(f)
            size[key] = size.get(key, 0) + os.path.getsize(os.path.join(assets, f))
    merge_shared(parts, size)

    # Each shared group is named after the first document that needs it; the one every level
    # needs is "shared".
    rank = {d: i for i, d in enumerate(order)}
    shared_names = {}
    for users in sorted(parts, key=lambda u: (min(rank[d] for d in u), -len(u), sorted(u))):
        name = SHARED if set(levels) <= users and SHARED not in shared_names.values() else \
            f'{SHARED}-{min(users, key=rank.__getitem__)}'
        base, n = name, 1
        while name in shared_names.values() or name in members:
            n += 1
            name = f'{base}-{n}'
        shared_names[users] = name
        members[name] = parts[users]
    needs = {}
    for d in order:
        mine = sorted((u for u in parts if d in u), key=lambda u: (-len(u), shared_names[u]))
        needs[d] = ([] if d == 'title' else ['title']) + [shared_names[u] for u in mine] + [d]
    # Fetched in that order: each document's groups before the next document's.
    groups = []
    for d in order:
        groups += [g for g in needs[d] if g not in groups]
    return groups, members, needs, leads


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


# The page's scripts and style, named by their content from index.html, so that a page runs
# the files of one version only, whichever copy (the host's or the offline one) it was given.
SHELL_HASHED = ('tabs.js', 'loader.js', 'page.js', 'page.css')
SHELL_PLAIN = ('sw.js', 'manifest.webmanifest')
# Content-named files of a version: the packs, the code, the shell, the version's site.json.
CONTENT_NAMED = re.compile(r'(packs/.*\.pack|skyrun\.[0-9a-f]{16}\.(js|wasm)|(tabs|loader|page)\.[0-9a-f]{16}\.(js|css)'
                           r'|site\.[0-9a-f]{16}\.json)(\.gz|\.br)?')
# How many versions the host keeps: a tab opened before a deploy still finds its own files.
KEPT_VERSIONS = 2


def write_shell(page, site):
    shell = {}
    for name in SHELL_HASHED:
        data = read(os.path.join(page, name))
        stem, ext = os.path.splitext(name)
        shell[name] = f'{stem}.{sha256(data)[:16]}{ext}'
        write_if_changed(os.path.join(site, shell[name]), data)
        # The plain copy an earlier build left would only be a second version beside it.
        for old in (name, name + '.gz', name + '.br'):
            if os.path.exists(os.path.join(site, old)):
                os.remove(os.path.join(site, old))
    return shell


def write_pages(page, site, shell, version):
    """index.html naming the version's shell, and the offline worker, which keeps them."""
    html = read(os.path.join(page, 'index.html')).decode()
    for name, url in shell.items():
        html = html.replace(f'"{name}"', f'"{url}"')
    html = html.replace('</head>', f'<meta name="skyrun-version" content="{version}">\n</head>')
    write_if_changed(os.path.join(site, 'index.html'), html.encode())
    worker = read(os.path.join(page, 'sw.js')).decode()
    names = [f'site.{version}.json'] + list(shell.values())
    worker = re.sub(r"(var SHELL = \[)", lambda m: m.group(1) + ''.join(f"'{n}', " for n in names), worker, count=1)
    worker = worker.replace("var VERSION = '';", f"var VERSION = '{version}';")
    write_if_changed(os.path.join(site, 'sw.js'), worker.encode())
    shutil.copyfile(os.path.join(page, 'manifest.webmanifest'), os.path.join(site, 'manifest.webmanifest'))


def write_if_changed(path, data):
    if os.path.exists(path) and read(path) == data:
        return
    with open(path, 'wb') as f:
        f.write(data)


def keep_versions(site, version, files):
    """Keeps the content-named files of this version and the one before (versions.json), and
    removes every older one."""
    path = os.path.join(site, 'versions.json')
    try:
        versions = json.loads(read(path))
    except (OSError, ValueError):
        versions = []
    versions = [{'version': version, 'files': sorted(files)}] + [v for v in versions if v.get('version') != version]
    versions = versions[:KEPT_VERSIONS]
    with open(path, 'w') as f:
        json.dump(versions, f, indent=1)
    kept = {f for v in versions for f in v['files']}
    for folder, _, names in os.walk(site):
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), site).replace(os.sep, '/')
            m = CONTENT_NAMED.fullmatch(rel)
            if m and m.group(1) not in kept:
                os.remove(os.path.join(folder, n))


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
    groups, members, needs, leads = plan(root, assets)

    if args.list:
        for g in groups:
            for d, files in densities(members[g]).items():
                total = sum(os.path.getsize(os.path.join(assets, f)) for f in files)
                print(f'{g:24} {d:3} {len(files):4} files {total / 1048576:6.2f} MB')
        for d, gs in needs.items():
            print(f'{d:24} needs {" ".join(gs)}')
        return

    packs_dir = os.path.join(site, 'packs')
    os.makedirs(packs_dir, exist_ok=True)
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
            entry['packs'][density] = {'url': url, 'bytes': len(data), 'sha256': digest, 'files': index}
            if density == 'hd':
                # A document names the plain file and looks for it before the engine takes the
                # -hd one in its place: the page writes an empty file there.
                entry['packs'][density]['standIns'] = sorted(plain_name(f) for f in files if plain_name(f) != f)
        manifest_groups.append(entry)
    if not shutil.which('brotli'):
        print('pack_site: no brotli on the PATH (scripts/setup --web): gzip only', file=sys.stderr)
    code = {'script': hashed_copy(site, 'skyrun.js'), 'wasm': hashed_copy(site, 'skyrun.wasm')}
    # What each file costs on the wire, by the copy a host sends: the loading bar counts it.
    hashed = [code['script'], code['wasm']] + [p for g in manifest_groups for p in g['packs'].values()]
    compress_all([os.path.join(site, e['url']) for e in hashed])
    for entry in hashed:
        path = os.path.join(site, entry['url'])
        entry['encoded'] = {encoding: os.path.getsize(path + ext)
                            for encoding, ext in (('br', '.br'), ('gzip', '.gz')) if os.path.exists(path + ext)}
    shell = write_shell(os.path.join(root, 'browser', 'page'), site)
    site_json = {'script': code['script'], 'wasm': code['wasm'], 'shell': shell, 'groups': manifest_groups,
                 'needs': needs, 'leadsTo': leads}
    version = site_json['version'] = sha256(json.dumps(site_json, sort_keys=True).encode())[:16]
    for name in ('site.json', f'site.{version}.json'):
        write_if_changed(os.path.join(site, name), json.dumps(site_json, separators=(',', ':')).encode())
    write_pages(os.path.join(root, 'browser', 'page'), site, shell, version)
    files = [e['url'] for e in hashed] + list(shell.values()) + [f'site.{version}.json']
    keep_versions(site, version, files)
    make_icons(assets, site)
    compress_site(site)


if __name__ == '__main__':
    main()
