// The time-zone boundaries reduced to a quadtree of zones, for the zone of a
// point. Run by make_atlas.py with NODE_PATH at a temporary npm install of
// geo-tz (timezone-boundary-builder's boundaries, ODbL):
//
//   node atlas_zones.js GEO_TZ_DIR TOWNS.json ZONES.bin TOWN_ZONES.json
//
// geo-tz keeps the boundaries as a quadtree of the world (each cell split
// into four at its middle latitude and longitude) whose leaves are either
// one zone or the exact polygons clipped to the cell. This keeps geo-tz's
// cells and splits each cell of polygons further, down to kDepth levels
// (cells of 0.011 degrees of longitude by 0.0055 of latitude, 1.2 km by
// 0.6 km at most), where one zone lies in the cell or the boundary passes.
// Zones that tzdata keeps as one (a link: Africa/Bamako and
// Africa/Abidjan) count as one there: a cell of both takes the one at its
// middle. A cell
// on a boundary at the last level takes the zone at its middle, unless a
// town of TOWNS.json lies in it in another zone: then it is split on, down
// to kTownDepth, until the town's cell lies in the town's zone. Every town
// thus gets the zone of its own position exactly.
//
// The sea: a cell with one zone and open sea (no zone) takes that zone, so
// that a coastal town typed to the minute never falls into the sea; open
// sea alone is zone 0, the nautical zone of the longitude (Etc/GMT+12 to
// Etc/GMT-12, 15 degrees each), as geo-tz has it.
//
// Where two zones overlap (disputed land), the first one geo-tz lists is
// taken, except Abkhazia, which the boundaries give to both Asia/Tbilisi
// and Europe/Moscow: it is the zone "Abkhazia" of its own, whose clock the
// program decides.
//
// ZONES.bin (little-endian):
//   "ORVZ" magic, uint32 version 1, uint32 nodes N, uint32 nodes of four
//   leaves M, uint32 zones Z, uint32 bytes of names B; then N nodes of four
//   uint32 children (a NE, b NW, c SW, d SE, as geo-tz orders them; the
//   root is node 0): bit 31 set is a leaf whose low bits are a zone number,
//   bit 30 set a node of four leaves whose number is in the low bits, else
//   the number of the child node; then M nodes of four leaves, four uint16
//   zone numbers each; then the Z zone names, each ended by a NUL byte
//   (zone 0 is the empty name of the open sea).
'use strict'
const fs = require('fs')
const path = require('path')
const Pbf = require('pbf')
const geobuf = require('geobuf')

const [geoTzDir, townsFile, zonesFile, townZonesFile] = process.argv.slice(2)
const kDepth = 15
const kTownDepth = 30
const kAbkhazia = 'Abkhazia'

const dataDir = path.join(geoTzDir, 'data')
const index = JSON.parse(fs.readFileSync(path.join(dataDir, 'timezones.geojson.index.json')))
const datFd = fs.openSync(path.join(dataDir, 'timezones.geojson.geo.dat'), 'r')

// Zone numbers: 0 the open sea, then names in order of first use.
// Zones whose tzdata files are the same bytes are one clock.
const clockOf = new Map()
function clockClass(name) {
  if (!clockOf.has(name)) {
    let bytes = name
    try {
      bytes = fs.readFileSync(path.join('/usr/share/zoneinfo', name)).toString('base64')
    } catch (e) {}
    clockOf.set(name, bytes)
  }
  return clockOf.get(name)
}
const zoneNames = ['']
const zoneNumbers = new Map([['', 0]])
function zoneNumber(name) {
  if (!zoneNumbers.has(name)) {
    zoneNumbers.set(name, zoneNames.length)
    zoneNames.push(name)
  }
  return zoneNumbers.get(name)
}
// The zone of a list of overlapping zones.
function groupOf(names) {
  if (names.length === 0) return ''
  const set = new Set(names)
  if (set.size === 2 && set.has('Asia/Tbilisi') && set.has('Europe/Moscow')) return kAbkhazia
  return names[0]
}

// The four children of a cell, as geo-tz splits it; the root's middle is 0, 0.
function children(q, depth) {
  const midLat = depth === 0 ? 0 : (q.top + q.bottom) / 2
  const midLon = depth === 0 ? 0 : (q.left + q.right) / 2
  return [
    { top: q.top, bottom: midLat, left: midLon, right: q.right },
    { top: q.top, bottom: midLat, left: q.left, right: midLon },
    { top: midLat, bottom: q.bottom, left: q.left, right: midLon },
    { top: midLat, bottom: q.bottom, left: midLon, right: q.right },
  ]
}
// Which child holds a point: the same comparisons as the lookup.
function childOf(q, depth, lat, lon) {
  const midLat = depth === 0 ? 0 : (q.top + q.bottom) / 2
  const midLon = depth === 0 ? 0 : (q.left + q.right) / 2
  if (lat >= midLat && lon >= midLon) return 0
  if (lat >= midLat && lon < midLon) return 1
  if (lat < midLat && lon < midLon) return 2
  return 3
}

// --- Geometry of one cell of polygons ----------------------------------------

// Does the segment cross the closed rectangle?
function segmentMeetsCell(s, q) {
  const [x1, y1, x2, y2] = s
  if (Math.max(x1, x2) < q.left || Math.min(x1, x2) > q.right) return false
  if (Math.max(y1, y2) < q.bottom || Math.min(y1, y2) > q.top) return false
  // The corners of the rectangle on both sides of the segment's line.
  const side = (x, y) => (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)
  const c = [side(q.left, q.bottom), side(q.left, q.top), side(q.right, q.bottom), side(q.right, q.top)]
  return !(c.every((v) => v > 0) || c.every((v) => v < 0))
}

// Even-odd test of a point against the rings of one feature.
function inFeature(f, lon, lat) {
  if (lon < f.minX || lon > f.maxX || lat < f.minY || lat > f.maxY) return false
  let inside = false
  for (const ring of f.rings)
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
      const [xi, yi] = ring[i]
      const [xj, yj] = ring[j]
      if (yi > lat !== yj > lat && lon < ((xj - xi) * (lat - yi)) / (yj - yi) + xi) inside = !inside
    }
  return inside
}

function zoneAt(features, lon, lat) {
  return groupOf(features.filter((f) => inFeature(f, lon, lat)).map((f) => f.tzid))
}

// --- The tree ------------------------------------------------------------------

const nodes = [] // four numbers each
const kLeaf = 0x80000000
function newNode() {
  nodes.push(0, 0, 0, 0)
  return nodes.length / 4 - 1
}
const leaf = (name) => (kLeaf | zoneNumber(name)) >>> 0

const townZones = new Map() // town index -> zone name
let boundaryLeaves = 0
let townSplits = 0

// A cell of polygons: edges are those that cross it, towns those in it.
function splitCell(q, depth, features, edges, towns) {
  const center = zoneAt(features, (q.left + q.right) / 2, (q.top + q.bottom) / 2)
  const present = new Set(edges.map((e) => e[4]))
  const clocks = new Set([...present].map(clockClass))
  const uniform =
    present.size === 0 || (clocks.size === 1 && (center === '' || clocks.has(clockClass(center))))
  if (uniform) {
    const name = present.size === 0 ? center : center === '' ? [...present][0] : center
    for (const t of towns) townZones.set(t.i, present.size === 0 ? name : zoneAt(features, t.lon, t.lat) || name)
    return leaf(name)
  }
  const last = depth >= kDepth
  const fallback = center !== '' ? center : [...present][0]
  if (last) {
    const astray = towns.filter((t) => clockClass(zoneAt(features, t.lon, t.lat)) !== clockClass(fallback))
    if (astray.length === 0 || depth >= kTownDepth) {
      for (const t of towns) townZones.set(t.i, zoneAt(features, t.lon, t.lat) || fallback)
      ++boundaryLeaves
      return leaf(fallback)
    }
    ++townSplits
  }
  const node = newNode()
  const parts = children(q, depth)
  const townsOf = [[], [], [], []]
  for (const t of towns) townsOf[childOf(q, depth, t.lat, t.lon)].push(t)
  for (let k = 0; k < 4; ++k) {
    let entry
    if (last && townsOf[k].length === 0) {
      ++boundaryLeaves
      entry = leaf(zoneAt(features, (parts[k].left + parts[k].right) / 2, (parts[k].top + parts[k].bottom) / 2) || fallback)
    } else {
      entry = splitCell(parts[k], depth + 1, features, edges.filter((e) => segmentMeetsCell(e, parts[k])), townsOf[k])
    }
    nodes[node * 4 + k] = entry
  }
  return node
}

function loadFeatures(pos, len) {
  const buf = Buffer.alloc(len)
  fs.readSync(datFd, buf, 0, len, pos)
  return geobuf.decode(new Pbf(buf)).features
}

// A leaf of geo-tz's polygons: its features, and their edges less those
// that geo-tz's clipping laid along the cell's own sides.
let cellsDone = 0
function polygonCell(q, depth, data, towns) {
  if (++cellsDone % 2000 === 0) process.stderr.write(`atlas_zones: ${cellsDone} of 21454 cells of polygons\n`)
  const features = []
  const edges = []
  const onSide = (a, b) =>
    (Math.abs(a[0] - q.left) < 2e-6 && Math.abs(b[0] - q.left) < 2e-6) ||
    (Math.abs(a[0] - q.right) < 2e-6 && Math.abs(b[0] - q.right) < 2e-6) ||
    (Math.abs(a[1] - q.top) < 2e-6 && Math.abs(b[1] - q.top) < 2e-6) ||
    (Math.abs(a[1] - q.bottom) < 2e-6 && Math.abs(b[1] - q.bottom) < 2e-6)
  for (const f of loadFeatures(data.pos, data.len)) {
    const g = f.geometry
    const polygons = g.type === 'Polygon' ? [g.coordinates] : g.coordinates
    const rings = polygons.flat()
    let minX = Infinity, maxX = -Infinity, minY = Infinity, maxY = -Infinity
    for (const ring of rings)
      for (let i = 0; i < ring.length; ++i) {
        const a = ring[i]
        minX = Math.min(minX, a[0]); maxX = Math.max(maxX, a[0])
        minY = Math.min(minY, a[1]); maxY = Math.max(maxY, a[1])
        const b = ring[(i + 1) % ring.length]
        if ((a[0] !== b[0] || a[1] !== b[1]) && !onSide(a, b)) edges.push([a[0], a[1], b[0], b[1], f.properties.tzid])
      }
    features.push({ tzid: f.properties.tzid, rings, minX, maxX, minY, maxY })
  }
  return splitCell(q, depth, features, edges.filter((e) => segmentMeetsCell(e, q)), towns)
}

// geo-tz's tree, followed: its one-zone leaves as they are, its open sea as
// zone 0, its cells of polygons split.
function follow(data, q, depth, towns) {
  const node = newNode()
  const parts = children(q, depth)
  const townsOf = [[], [], [], []]
  for (const t of towns) townsOf[childOf(q, depth, t.lat, t.lon)].push(t)
  for (let k = 0; k < 4; ++k) {
    const c = data['abcd'[k]]
    let entry
    if (!c) {
      entry = leaf('')
      for (const t of townsOf[k]) townZones.set(t.i, '')
    } else if (Array.isArray(c)) {
      const name = groupOf(c.map((i) => index.timezones[i]))
      entry = leaf(name)
      for (const t of townsOf[k]) townZones.set(t.i, name)
    } else if (c.pos >= 0 && c.len) {
      entry = polygonCell(parts[k], depth + 1, c, townsOf[k])
    } else {
      entry = follow(c, parts[k], depth + 1, townsOf[k])
    }
    nodes[node * 4 + k] = entry
  }
  return node
}

// The towns, clamped as the lookup clamps a point.
const towns = JSON.parse(fs.readFileSync(townsFile)).map(([lat, lon], i) => ({
  i,
  lat: Math.max(-89.9999, Math.min(89.9999, lat)),
  lon: Math.max(-179.9999, Math.min(179.9999, lon)),
}))
follow(index.lookup, { top: 89.9999, bottom: -89.9999, left: -179.9999, right: 179.9999 }, 0, towns)

// Leaves that name one node's four equal children are folded into the parent.
// (Done by the writer below: a node whose four entries are one leaf is
// replaced by that leaf.)
function fold() {
  const count = nodes.length / 4
  const replacement = new Array(count).fill(-1)
  for (let n = count - 1; n >= 0; --n) {
    for (let k = 0; k < 4; ++k) {
      const e = nodes[n * 4 + k]
      if (!(e & kLeaf) && replacement[e] >= 0) nodes[n * 4 + k] = replacement[e]
    }
    const e0 = nodes[n * 4]
    if (n > 0 && e0 & kLeaf && nodes[n * 4 + 1] === e0 && nodes[n * 4 + 2] === e0 && nodes[n * 4 + 3] === e0)
      replacement[n] = e0
  }
  // Renumber the nodes that stay, in order.
  const kept = []
  const number = new Array(count).fill(-1)
  for (let n = 0; n < count; ++n)
    if (replacement[n] < 0) {
      number[n] = kept.length
      kept.push(n)
    }
  const out = new Uint32Array(kept.length * 4)
  kept.forEach((n, i) => {
    for (let k = 0; k < 4; ++k) {
      const e = nodes[n * 4 + k]
      out[i * 4 + k] = e & kLeaf ? e : number[e]
    }
  })
  return out
}
// Children are numbered after their parents, so one pass from the end folds
// whole runs of equal cells.
const folded = fold()

// A node whose four children are leaves (most of those on a boundary) is
// kept in a second table of four 16-bit zone numbers.
const count = folded.length / 4
const isBottom = (n) => n > 0 && [0, 1, 2, 3].every((k) => folded[n * 4 + k] & kLeaf)
const innerNumber = new Array(count), bottomNumber = new Array(count)
let inner = 0, bottom = 0
for (let n = 0; n < count; ++n) {
  if (isBottom(n)) bottomNumber[n] = bottom++
  else innerNumber[n] = inner++
}
const kBottom = 0x40000000
const innerTable = new Uint32Array(inner * 4)
const bottomTable = new Uint16Array(bottom * 4)
for (let n = 0; n < count; ++n)
  for (let k = 0; k < 4; ++k) {
    const e = folded[n * 4 + k]
    if (isBottom(n)) {
      bottomTable[bottomNumber[n] * 4 + k] = e & 0xffff
    } else {
      innerTable[innerNumber[n] * 4 + k] =
        e & kLeaf ? e : isBottom(e) ? (kBottom | bottomNumber[e]) >>> 0 : innerNumber[e]
    }
  }

const names = Buffer.from(zoneNames.map((n) => n + '\0').join(''), 'utf8')
const header = Buffer.alloc(24)
header.write('ORVZ', 0, 'ascii')
header.writeUInt32LE(1, 4)
header.writeUInt32LE(inner, 8)
header.writeUInt32LE(bottom, 12)
header.writeUInt32LE(zoneNames.length, 16)
header.writeUInt32LE(names.length, 20)
fs.writeFileSync(zonesFile, Buffer.concat([header, Buffer.from(innerTable.buffer), Buffer.from(bottomTable.buffer), names]))
fs.writeFileSync(townZonesFile, JSON.stringify(towns.map((t) => townZones.get(t.i) ?? '')))
process.stderr.write(
  `atlas_zones: ${inner} nodes and ${bottom} of four leaves, ${zoneNames.length} zones, ${boundaryLeaves} boundary leaves, ` +
    `${townSplits} cells split further for a town\n`,
)
