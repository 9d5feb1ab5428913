#!/usr/bin/env python3
# The summary of a soak (bench/soak.sh): samples of the process, every recorded file checked with
# ffprobe, and the gaps between a slot's segments. Usage: soak_report.py HOME SAMPLES SCALE STOPPED
import json, os, re, statistics, struct, subprocess, sys
from datetime import datetime

home, samples, scale, stopped = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
segment = 1201 / scale  # the slot timer's period as it runs here
frame_period = 0.066

rows = [line.split('\t') for line in open(samples).read().splitlines()[1:]]
if rows:
    rss = [int(r[1]) for r in rows]
    thr = [int(r[2]) for r in rows]
    fds = [int(r[3]) for r in rows]
    anon = [int(r[4]) for r in rows if len(r) > 5]
    mapped = [int(r[5]) for r in rows if len(r) > 5]
    half = len(rss) // 2
    print(f"samples: {len(rows)} over {rows[-1][0]} s")
    print(f"  RSS MB: first {rss[0]/1024:.1f}, last {rss[-1]/1024:.1f}, min {min(rss)/1024:.1f}, max {max(rss)/1024:.1f}, "
          f"mean of first half {statistics.mean(rss[:half] or rss)/1024:.1f}, of second half {statistics.mean(rss[half:])/1024:.1f}")
    if anon:
        print(f"  of which anonymous MB: first {anon[0]/1024:.1f}, last {anon[-1]/1024:.1f}; "
              f"mapped files MB: first {mapped[0]/1024:.1f}, last {mapped[-1]/1024:.1f}")
    print(f"  threads: first {thr[0]}, last {thr[-1]}, min {min(thr)}, max {max(thr)}")
    print(f"  open descriptors: first {fds[0]}, last {fds[-1]}, min {min(fds)}, max {max(fds)}")

def index_of(path):
    """idx1 when the RIFF holds a legacy index, odml when only an OpenDML super index, else none."""
    with open(path, 'rb') as f:
        head = f.read(12)
        if len(head) < 12 or head[:4] != b'RIFF' or head[8:12] != b'AVI ':
            return 'no RIFF'
        size = struct.unpack('<I', head[4:8])[0]
        pos, found = 12, 'none'
        while pos + 8 <= 8 + size:
            f.seek(pos)
            chunk = f.read(8)
            if len(chunk) < 8:
                break
            fourcc, length = chunk[:4], struct.unpack('<I', chunk[4:])[0]
            if fourcc == b'idx1':
                return 'idx1'
            if fourcc == b'LIST' and f.read(4) == b'hdrl' and b'indx' in f.read(min(length, 65536)):
                found = 'odml'
            pos += 8 + length + (length & 1)
        return found

def start_of(name):
    m = re.match(r'\((\d)\)(\d+)年(\d+)月(\d+)日(?:(\d+)时)?(?:(\d+)分)?(?:(\d+)秒)?(?:_\d+)?\.avi$', name)
    if not m:
        return None, None
    y, mo, d, h, mi, s = (int(g) if g else 0 for g in m.groups()[1:])
    return int(m.group(1)), datetime(y, mo, d, h, mi, s).timestamp()

files = []
for folder, _, names in os.walk(os.path.join(home, 'Vidmora')):
    for name in names:
        path = os.path.join(folder, name)
        if not name.endswith('.avi'):
            print(f"  not a recording: {name}")
            continue
        slot, start = start_of(name)
        born = float(subprocess.run(['stat', '-c', '%.9W', path], capture_output=True, text=True).stdout or 0)
        probe = subprocess.run(['ffprobe', '-v', 'error', '-count_packets', '-show_entries',
                                'stream=codec_type,nb_read_packets:format=duration', '-of', 'json', path],
                               capture_output=True, text=True)
        info = json.loads(probe.stdout or '{}')
        video = [s for s in info.get('streams', []) if s.get('codec_type') == 'video']
        audio = [s for s in info.get('streams', []) if s.get('codec_type') == 'audio']
        files.append(dict(name=name, slot=slot, start=start, born=born, size=os.path.getsize(path),
                          frames=int(video[0].get('nb_read_packets', 0)) if video else 0,
                          audio=bool(audio), index=index_of(path),
                          duration=float(info.get('format', {}).get('duration', 0) or 0),
                          errors=probe.stderr.strip().splitlines()))

print(f"files: {len(files)}, {sum(f['size'] for f in files) / 1e6:.1f} MB")
bad = [f for f in files if f['frames'] == 0 or f['index'] == 'none' or f['index'] == 'no RIFF' or f['errors']]
for f in bad:
    print(f"  BAD {f['name']}: {f['frames']} frames, index {f['index']}, {f['duration']:.2f} s, {f['errors'][:2]}")
print(f"  every file readable with frames and an index: {'yes' if not bad else f'no, {len(bad)} bad'}")

for slot in sorted({f['slot'] for f in files if f['slot']}):
    mine = sorted((f for f in files if f['slot'] == slot), key=lambda f: (f['born'], f['start']))
    whole = mine[:-1]  # the last one was cut by the end of the run
    durations = [f['duration'] for f in whole]
    fps = [f['frames'] / f['duration'] for f in whole if f['duration'] > 0]
    name_gaps = [b['start'] - (a['start'] + a['duration']) for a, b in zip(mine, mine[1:])]
    born_gaps = [b['born'] - (a['born'] + a['duration']) for a, b in zip(mine, mine[1:])]
    # A skipped segment leaves a gap of a whole segment; each rotation runs from its own start, so
    # the count of segments alone drifts from the timer's period by the GUI's lateness at each tick.
    missing = sum(round((b['born'] - a['born']) / segment) - 1 for a, b in zip(mine, mine[1:]))
    print(f"slot {slot}: {len(mine)} segments, {missing} missing (a gap of a whole period of {segment:.2f} s), "
          f"index {','.join(sorted({f['index'] for f in mine}))}, sound {'yes' if all(f['audio'] for f in mine) else 'NOT in all'}")
    if durations:
        print(f"  whole segments: duration {min(durations):.2f}-{max(durations):.2f} s (limit {1200 / scale:.2f} s), "
              f"frames {min(f['frames'] for f in whole)}-{max(f['frames'] for f in whole)}, "
              f"{min(fps):.1f}-{max(fps):.1f} frames/s")
    if name_gaps:
        print(f"  gap to the next segment from the names (1 s resolution): {min(name_gaps):+.2f} to {max(name_gaps):+.2f} s")
        print(f"  gap from the files' creation times: {min(born_gaps):+.3f} to {max(born_gaps):+.3f} s, "
              f"over one frame period plus 1 s/K: {sum(g > frame_period + 1 / scale for g in born_gaps)}")
