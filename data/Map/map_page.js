// The map of the page: the background tiles, one layer of points per kind (read from
// KML 2.2 files the program writes), marker selection and dragging, and the page functions the
// program calls through the bridge. Texts of points are shown as text, never read as markup.
(function () {
  'use strict';
  var settings = window.MerovinSettings || { tiles: { url: '', attribution: '', maxZoom: 18 } };
  var fallbackIcon = 'leaflet/images/marker-icon.png';

  // No fading or zoom animation: a picture taken of the map shows it finished.
  var map = L.map('map', { zoomControl: true, attributionControl: true, doubleClickZoom: false,
                           fadeAnimation: false, zoomAnimation: false, markerZoomAnimation: false });
  map.attributionControl.setPrefix('Leaflet');
  map.setView([35.681236, 139.767125], 15);

  var tiles = null;
  var tilesLoading = false;
  if (settings.tiles && settings.tiles.url) {
    tiles = L.tileLayer(settings.tiles.url, {
      attribution: settings.tiles.attribution || '',
      maxZoom: settings.tiles.maxZoom || 18,
      crossOrigin: false
    });
    tiles.on('loading', function () { tilesLoading = true; });
    tiles.on('load', function () { tilesLoading = false; });
    tiles.addTo(map);
  }

  // Points are drawn on one canvas rather than as page elements: a layer of hundreds of points
  // with labels is drawn in a few milliseconds and costs the page nothing while it sits there.
  var layers = {};      // layer name -> { points: [...], byId: { id -> point }, shown }
  var order = [];       // layer names in the order they were made: later ones are drawn on top
  var draggable = false;
  var loadTimes = {};   // where the last layer's loading spent its time (for the benchmark)

  function layer(name) {
    if (!layers[name]) {
      layers[name] = { points: [], byId: {}, shown: true };
      order.push(name);
    }
    return layers[name];
  }

  var pane = map.createPane('merovinPoints');
  pane.style.zIndex = 600;
  pane.style.pointerEvents = 'none';
  var canvas = L.DomUtil.create('canvas', 'merovin-points', pane);
  var context = canvas.getContext('2d');
  var canvasOrigin = L.point(0, 0);   // the layer point at the canvas's top-left corner
  var PAD = 0.3;                      // drawn around the view, so that a pan shows points at once

  var LABEL_FONT = '12px "IPAGothic", "IPAexGothic", sans-serif';
  var labelColor = '#8000ff';
  var lineStyle = { font: LABEL_FONT, color: '#0000ff', lineColor: '#008000', shown: true };
  var distanceLines = [];   // { layer, from: [layer, id], to: [layer, id] }
  var LINE = 16, LABEL_X = 14, LABEL_Y = -34, DEFAULT_PICTURE = { width: 25, height: 41 };

  function pictureSize(entry) {
    return entry && entry.ready ? entry : DEFAULT_PICTURE;
  }

  var textWidths = {};   // a layer loaded again has the same texts
  function labelSize(point) {
    if (!point.labelWidth) {
      context.font = LABEL_FONT;
      var widest = 0;
      point.lines.forEach(function (line) {
        if (!(line in textWidths)) textWidths[line] = context.measureText(line).width;
        widest = Math.max(widest, textWidths[line]);
      });
      point.labelWidth = Math.ceil(widest) + 10;
    }
    return { width: point.labelWidth, height: point.lines.length * LINE + 4 };
  }

  // Where a point stands on the canvas, or null when it is too far outside to show anything.
  function canvasPlace(point, width, height) {
    var at = map.latLngToLayerPoint(point.latlng).subtract(canvasOrigin);
    if (at.x < -300 || at.y < -100 || at.x > width + 100 || at.y > height + 100) return null;
    return at.round();
  }

  // Pictures are laid over each other in the page's own pixel buffer and put on the canvas in one
  // step: the canvas draws a picture far more slowly than this loop does.
  var frame = null, frameWords = null;   // the buffer's bytes, and the same as one word a pixel
  // A pixel is a word (its alpha the top byte): a picture's solid pixels and those over nothing are
  // copied whole, and only its rows' non-transparent stretches are visited.
  function blendPicture(entry, left, top) {
    var out = frame.data, words = frameWords, src = entry.pixels, sw = entry.words, pw = entry.pixelWidth, W = frame.width;
    var y0 = Math.max(0, -top), y1 = Math.min(entry.pixelHeight, frame.height - top);
    var cx0 = Math.max(0, -left), cx1 = Math.min(pw, W - left);
    for (var y = y0; y < y1; y++) {
      var x0 = Math.max(cx0, entry.rowFrom[y]), x1 = Math.min(cx1, entry.rowTo[y]);
      var s = y * pw + x0, d = (top + y) * W + left + x0;
      for (var x = x0; x < x1; x++, s++, d++) {
        var word = sw[s];
        var a = word >>> 24;
        if (a === 0) continue;
        if (a === 255) { words[d] = word; continue; }
        var under = words[d] >>> 24;
        if (under === 0) { words[d] = word; continue; }
        var S = s * 4, D = d * 4;
        var kept = under * (255 - a) / 255, total = a + kept;
        out[D] = (src[S] * a + out[D] * kept) / total;
        out[D + 1] = (src[S + 1] * a + out[D + 1] * kept) / total;
        out[D + 2] = (src[S + 2] * a + out[D + 2] * kept) / total;
        out[D + 3] = total;
      }
    }
  }

  // Each row's first and last pixel that is not transparent.
  function preparePixels(entry) {
    var p = entry.pixels, pw = entry.pixelWidth, ph = entry.pixelHeight;
    entry.words = new Uint32Array(p.buffer, p.byteOffset, pw * ph);
    entry.rowFrom = new Int32Array(ph);
    entry.rowTo = new Int32Array(ph);
    for (var y = 0; y < ph; y++) {
      var from = pw, to = 0;
      for (var x = 0; x < pw; x++) if (p[(y * pw + x) * 4 + 3]) { if (x < from) from = x; to = x + 1; }
      entry.rowFrom[y] = from;
      entry.rowTo[y] = to;
    }
  }

  function drawLabel(point, at) {
    var label = labelSize(point);
    var dx = point.labelHidden ? LABEL_X : point.labelDx, dy = point.labelHidden ? LABEL_Y : point.labelDy;
    var x = at.x + dx + 0.5, y = at.y + dy + 0.5;
    // A label moved off its usual place keeps a thin line to its marker.
    if (dx !== LABEL_X || dy !== LABEL_Y) {
      var lx = Math.max(x, Math.min(at.x, x + label.width)), ly = Math.max(y, Math.min(at.y - 14, y + label.height));
      context.beginPath();
      context.moveTo(at.x, at.y - 14);
      context.lineTo(lx, ly);
      context.stroke();
    }
    context.fillStyle = 'rgba(255, 255, 255, 0.85)';
    context.beginPath();
    context.rect(x, y, label.width, label.height);
    context.fill();
    context.stroke();
    context.fillStyle = labelColor;
    var lines = point.lines;
    for (var i = 0; i < lines.length; i++) context.fillText(lines[i], x + 5, y + 2 + LINE * i + LINE / 2);
  }

  // Labels give way to each other and to the markers: each goes to the first of the places beside
  // its marker where it covers no label placed before it and no other marker (the active point's
  // first, then in drawing order); a label with no free place is left out, and shown while the
  // pointer is over its marker (as its description is). Rectangles are found through a grid of
  // cells, so that many points cost little.
  var CELL = 64;
  function Occupied() { this.cells = {}; }
  Occupied.prototype.key = function (cx, cy) { return cx + ',' + cy; };
  Occupied.prototype.each = function (r, visit) {
    for (var cx = Math.floor(r.x / CELL); cx <= Math.floor((r.x + r.w) / CELL); cx++)
      for (var cy = Math.floor(r.y / CELL); cy <= Math.floor((r.y + r.h) / CELL); cy++)
        if (visit(this.key(cx, cy)) === false) return false;
    return true;
  };
  Occupied.prototype.add = function (r) {
    var cells = this.cells;
    this.each(r, function (k) { (cells[k] = cells[k] || []).push(r); });
  };
  Occupied.prototype.free = function (r) {
    var cells = this.cells;
    return this.each(r, function (k) {
      var list = cells[k];
      if (!list) return true;
      for (var i = 0; i < list.length; i++) {
        var o = list[i];
        if (o.owner !== r.owner && r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) return false;
      }
      return true;
    });
  };
  function placeLabels(placed) {
    var occupied = new Occupied();
    placed.forEach(function (p) {
      var picture = pictureSize(pictureOf(p[0].picture));
      occupied.add({ x: p[1].x - picture.width / 2, y: p[1].y - picture.height, w: picture.width, h: picture.height, owner: p[0] });
    });
    var order = placed.filter(function (p) { return p[0].active; }).concat(placed.filter(function (p) { return !p[0].active; }));
    order.forEach(function (p) {
      var point = p[0], at = p[1], label = labelSize(point), picture = pictureSize(pictureOf(point.picture));
      var w = label.width, h = label.height, gap = 4;
      var places = [[LABEL_X, LABEL_Y], [LABEL_X, 2], [-LABEL_X - w, LABEL_Y], [-LABEL_X - w, 2],
                    [-Math.round(w / 2), -picture.height - h - gap], [-Math.round(w / 2), gap],
                    [LABEL_X, LABEL_Y - h - gap], [LABEL_X, 2 + h + gap], [-LABEL_X - w, LABEL_Y - h - gap],
                    [-LABEL_X - w, 2 + h + gap]];
      point.labelHidden = true;
      for (var i = 0; i < places.length; i++) {
        var r = { x: at.x + places[i][0], y: at.y + places[i][1], w: w, h: h, owner: point };
        if (!occupied.free(r)) continue;
        occupied.add(r);
        point.labelDx = places[i][0];
        point.labelDy = places[i][1];
        point.labelHidden = false;
        break;
      }
      // The active point's label is always shown, over the others if it must.
      if (point.labelHidden && point.active) {
        point.labelDx = LABEL_X;
        point.labelDy = LABEL_Y;
        point.labelHidden = false;
      }
    });
  }
  var hovered = null;   // the point under the pointer, whose label is shown even where it had no room

  // Every shown point: pictures first, then the labels above them.
  function redraw() {
    var size = map.getSize();
    var pad = size.multiplyBy(PAD).round();
    var width = size.x + 2 * pad.x, height = size.y + 2 * pad.y;
    var ratio = window.devicePixelRatio || 1;
    var pixelWidth = Math.round(width * ratio), pixelHeight = Math.round(height * ratio);
    if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
      canvas.width = pixelWidth;
      canvas.height = pixelHeight;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
    }
    if (!frame || frame.width !== pixelWidth || frame.height !== pixelHeight) {
      frame = context.createImageData(pixelWidth, pixelHeight);
      frameWords = new Uint32Array(frame.data.buffer);
    }
    frameWords.fill(0);
    canvasOrigin = map.containerPointToLayerPoint([0, 0]).subtract(pad).round();
    L.DomUtil.setPosition(canvas, canvasOrigin);

    var placed = [], drawnApart = [];
    order.forEach(function (name) {
      var l = layers[name];
      if (!l.shown) return;
      l.points.forEach(function (point) {
        point.labelHidden = true;   // placed again below when the point is in view
        if (!point.shown) return;
        var at = canvasPlace(point, width, height);
        if (!at) return;
        placed.push([point, at]);
        var entry = pictureOf(point.picture);
        if (!entry.ready) return;
        var left = Math.round((at.x - entry.width / 2) * ratio), top = Math.round((at.y - entry.height) * ratio);
        if (entry.pixels) blendPicture(entry, left, top);
        else drawnApart.push([entry, at]);
      });
    });
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.putImageData(frame, 0, 0);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawDistanceLines();
    // A picture from another host cannot be read into the buffer: the canvas draws it.
    drawnApart.forEach(function (d) {
      context.drawImage(d[0].sprite, d[1].x - Math.round(d[0].width / 2), d[1].y - d[0].height, d[0].width, d[0].height);
    });
    placed.forEach(function (p) {
      if (!p[0].active) return;
      context.beginPath();
      context.strokeStyle = '#ff0000';
      context.lineWidth = 3;
      context.arc(p[1].x, p[1].y - 14, 16, 0, Math.PI * 2);
      context.stroke();
    });
    context.font = LABEL_FONT;
    context.textBaseline = 'middle';
    context.strokeStyle = labelColor;
    context.lineWidth = 1;
    placeLabels(placed);
    var hoveredAt = null;
    placed.forEach(function (p) {
      if (p[0] === hovered) hoveredAt = p;
      else if (!p[0].labelHidden) drawLabel(p[0], p[1]);
    });
    if (hoveredAt) drawLabel(hoveredAt[0], hoveredAt[1]);
  }
  var redrawAsked = false;
  function redrawSoon() {
    if (redrawAsked) return;
    redrawAsked = true;
    requestAnimationFrame(function () { redrawAsked = false; redraw(); });
  }
  map.on('moveend zoomend resize viewreset', redraw);

  // The topmost point whose picture or label is under a view point, with its layer's name.
  function pointAt(containerPoint) {
    for (var i = order.length - 1; i >= 0; i--) {
      var l = layers[order[i]];
      if (!l.shown) continue;
      for (var j = l.points.length - 1; j >= 0; j--) {
        var point = l.points[j];
        if (!point.shown) continue;
        var at = map.latLngToContainerPoint(point.latlng);
        var dx = containerPoint.x - at.x, dy = containerPoint.y - at.y;
        var picture = pictureSize(pictureOf(point.picture));
        if (Math.abs(dx) <= picture.width / 2 && dy <= 0 && dy >= -picture.height) return point;
        if (point.labelHidden && point !== hovered) continue;
        var label = labelSize(point);
        var lx = point.labelHidden || point.labelDx === undefined ? LABEL_X : point.labelDx;
        var ly = point.labelHidden || point.labelDy === undefined ? LABEL_Y : point.labelDy;
        if (dx >= lx && dx <= lx + label.width && dy >= ly && dy <= ly + label.height) return point;
      }
    }
    return null;
  }

  // A press on a point selects it when let go where it was, and moves it when dragged (if
  // dragging is on). The press is kept from the map, which would otherwise pan: the map starts its
  // own drag on the pointer's first event, so the point takes that one (and the mouse's after it),
  // and the map's dragging is off until the point is let go.
  var press = null;
  var container = map.getContainer();
  var pointers = !!window.PointerEvent;
  var DOWN = pointers ? 'pointerdown' : 'mousedown', MOVE = pointers ? 'pointermove' : 'mousemove',
      UP = pointers ? 'pointerup' : 'mouseup';
  var mapDragged = false;
  container.addEventListener(DOWN, function (e) {
    if (e.button !== 0) return;
    var at = map.mouseEventToContainerPoint(e);
    var point = pointAt(at);
    if (!point) return;
    e.stopPropagation();
    e.preventDefault();
    mapDragged = map.dragging.enabled();
    if (mapDragged) map.dragging.disable();
    press = { point: point, start: at, grab: at.subtract(map.latLngToContainerPoint(point.latlng)), moved: false };
    document.addEventListener(MOVE, onPressMove, true);
    document.addEventListener(UP, onPressUp, true);
  }, true);
  // The mouse's own events of a press on a point reach the map no more than the pointer's.
  ['mousedown', 'touchstart'].forEach(function (name) {
    container.addEventListener(name, function (e) {
      if (!press) return;
      e.stopPropagation();
      e.preventDefault();
    }, true);
  });

  function followPress(e) {
    var at = map.mouseEventToContainerPoint(e);
    if (!press.moved && Math.abs(at.x - press.start.x) + Math.abs(at.y - press.start.y) < 3) return;
    if (!draggable) return;
    press.moved = true;
    press.point.latlng = map.containerPointToLatLng(at.subtract(press.grab));
    redrawSoon();
  }
  function onPressMove(e) {
    if (press) followPress(e);
  }
  function onPressUp(e) {
    document.removeEventListener(MOVE, onPressMove, true);
    document.removeEventListener(UP, onPressUp, true);
    if (!press) return;
    followPress(e);
    var point = press.point, moved = press.moved;
    press = null;
    if (mapDragged) map.dragging.enable();
    mapDragged = false;
    if (moved) {
      redraw();
      answerPosition(point.id, point.latlng, 'MOVE_MARKER');
    } else {
      answerPosition(point.id, point.latlng, 'SELECT_MARKER');
    }
  }

  // Over a point: a hand, and the point's description as the tooltip.
  container.addEventListener('mousemove', function (e) {
    if (press) return;
    var point = pointAt(map.mouseEventToContainerPoint(e));
    container.style.cursor = point ? 'pointer' : '';
    container.title = point ? point.description : '';
    if (point !== hovered) {
      hovered = point;
      redrawSoon();
    }
  });
  container.addEventListener('mouseleave', function () {
    if (!hovered) return;
    hovered = null;
    redrawSoon();
  });

  function childText(node, tag) {
    for (var c = node.firstElementChild; c; c = c.nextElementSibling)
      if (c.localName === tag) return c.textContent;
    return '';
  }
  function child(node, tag) {
    for (var c = node.firstElementChild; c; c = c.nextElementSibling)
      if (c.localName === tag) return c;
    return null;
  }

  // A KML 2.2 layer: its styles (id -> picture) and its placemarks.
  function parseKml(text) {
    var doc = new DOMParser().parseFromString(text, 'application/xml');
    if (doc.getElementsByTagName('parsererror').length) throw new Error('KMLを読めません。');
    var styles = {};
    var styleNodes = doc.getElementsByTagNameNS('*', 'Style');
    for (var i = 0; i < styleNodes.length; i++) {
      var s = styleNodes[i];
      var iconStyle = child(s, 'IconStyle');
      var icon = iconStyle ? child(iconStyle, 'Icon') : null;
      var id = s.getAttribute('id') || '';
      // The first style of an id is the layer's; later ones of the same id belong to other rows.
      if (!(id in styles)) styles[id] = icon ? childText(icon, 'href') : '';
    }
    var points = [];
    var marks = doc.getElementsByTagNameNS('*', 'Placemark');
    for (var j = 0; j < marks.length; j++) {
      var m = marks[j];
      var point = child(m, 'Point');
      var coords = point ? childText(point, 'coordinates').trim().split(',') : [];
      var lon = parseFloat(coords[0]), lat = parseFloat(coords[1]);
      if (!isFinite(lat) || !isFinite(lon)) continue;
      var items = [];
      var extended = child(m, 'ExtendedData');
      for (var d = extended ? extended.firstElementChild : null; d; d = d.nextElementSibling) {
        if (d.localName !== 'Data') continue;
        var raw = childText(d, 'value');
        var shown = null;
        var found = /^display:([01]);value:/.exec(raw);
        if (found) { shown = found[1] === '1'; raw = raw.slice(found[0].length); }
        items.push({ key: d.getAttribute('name') || '', label: childText(d, 'displayName'),
                     value: raw.replace(/^\u3000/, ''), shown: shown });
      }
      var styleUrl = childText(m, 'styleUrl').replace(/^#/, '');
      points.push({ id: m.getAttribute('id') || '', name: childText(m, 'name'), description: childText(m, 'description'),
                    style: styleUrl, lat: lat, lon: lon, items: items });
    }
    return { styles: styles, points: points };
  }

  // Marker pictures the page has: each address asked once, a missing one replaced by the map
  // library's marker (so a layer of many points does not ask for a missing picture many times).
  var pictures = {};
  function picture(href) {
    if (!href) return fallbackIcon;
    if (!(href in pictures)) {
      var found = false;
      try {
        var request = new XMLHttpRequest();
        request.open('GET', href, false);
        request.send(null);
        found = request.status === 200 || (request.status === 0 && request.response !== null && request.responseText !== '');
      } catch (e) {
        found = false;
      }
      pictures[href] = found ? href : fallbackIcon;
    }
    return pictures[href];
  }

  // Pictures still loading, and what waits for the page to be idle: a picture of the map taken
  // before a marker's picture has come would show the point without it.
  var picturesLoading = 0;
  var idleChecks = [];
  function pictureSettled() {
    picturesLoading -= 1;
    redraw();
    idleChecks.slice().forEach(function (check) { check(); });
  }

  // The picture of an address, drawn once at its shown size, with its pixels kept for the buffer.
  var images = {};
  function pictureOf(url) {
    var entry = images[url];
    if (!entry) {
      var image = new Image();
      entry = images[url] = { ready: false, width: 0, height: 0, sprite: null, pixels: null };
      image.onload = function () {
        var scale = Math.min(1, 48 / image.naturalWidth, 48 / image.naturalHeight);
        entry.width = Math.max(1, Math.round(image.naturalWidth * scale));
        entry.height = Math.max(1, Math.round(image.naturalHeight * scale));
        var ratio = window.devicePixelRatio || 1;
        entry.sprite = document.createElement('canvas');
        entry.sprite.width = Math.round(entry.width * ratio);
        entry.sprite.height = Math.round(entry.height * ratio);
        var sprite = entry.sprite.getContext('2d');
        sprite.drawImage(image, 0, 0, entry.sprite.width, entry.sprite.height);
        try {
          entry.pixels = sprite.getImageData(0, 0, entry.sprite.width, entry.sprite.height).data;
          entry.pixelWidth = entry.sprite.width;
          entry.pixelHeight = entry.sprite.height;
          preparePixels(entry);
        } catch (e) {
          entry.pixels = null;
        }
        entry.ready = true;
        pictureSettled();
      };
      image.onerror = pictureSettled;
      picturesLoading += 1;
      image.src = url;
    }
    return entry;
  }

  // The lines of a point's label: the items marked shown, else its identifier.
  function labelLines(point) {
    var lines = [];
    point.items.forEach(function (item) { if (item.shown === true) lines.push(item.value); });
    if (!lines.length) lines.push(point.id);
    return lines;
  }

  function answerPosition(id, latlng, item) {
    MerovinBridge.answer('boxID', id);
    MerovinBridge.answer('boxLat', String(latlng.lat));
    MerovinBridge.answer('boxLon', String(latlng.lng));
    MerovinBridge.check(item);
  }

  function addPoints(name, parsed) {
    var target = layer(name);
    parsed.points.forEach(function (p) {
      var point = { id: p.id, latlng: L.latLng(p.lat, p.lon), picture: picture(parsed.styles[p.style]),
                    items: p.items, lines: labelLines(p), description: p.description, shown: true, active: false };
      var earlier = target.byId[p.id];
      if (earlier) target.points.splice(target.points.indexOf(earlier), 1);
      target.byId[p.id] = point;
      target.points.push(point);
    });
    var drawn = performance.now();
    redraw();
    loadTimes.draw = performance.now() - drawn;
    return parsed.points.length;
  }

  function readFile(url) {
    var request = new XMLHttpRequest();
    request.open('GET', url, false);   // the program's next command uses the layer
    request.send(null);
    if (request.status !== 200 && request.status !== 0) throw new Error('レイヤーを読めません: ' + url);
    if (!request.responseText) throw new Error('レイヤーが空です: ' + url);
    return request.responseText;
  }

  window.MerovinMap = {
    map: map,
    parseKml: parseKml,
    layer: function (name) { return layers[name]; },
    // Calls back once the tiles in view and the markers' pictures have come: a picture of the map
    // without them is of no use, so a slow tile host is given up to 7 seconds.
    whenIdle: function (callback) {
      map.invalidateSize({ animate: false });
      var finished = false;
      var check = function () { if ((!tiles || !tilesLoading) && picturesLoading === 0) finish(); };
      var finish = function () {
        if (finished) return;
        finished = true;
        if (tiles) tiles.off('load', check);
        idleChecks.splice(idleChecks.indexOf(check), 1);
        callback();
      };
      if (tiles) tiles.on('load', check);
      idleChecks.push(check);
      setTimeout(finish, 7000);
      check();
    }
  };

  // A coordinate given as a text of a number (or a number); null for anything else.
  function coordinate(value) {
    var text = String(value).trim();
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text)) return null;
    var n = Number(text);
    return isFinite(n) ? n : null;
  }


  // ---- distance lines, measuring, panels

  function findPoint(layerName, id) {
    var l = layers[layerName];
    return l ? l.byId[id] || null : null;
  }

  // Kilometres on a sphere of radius 6378.137 km, as the program measures.
  function kilometres(a, b) {
    var rad = Math.PI / 180;
    var p1 = a.lat * rad, p2 = b.lat * rad, dl = (a.lng - b.lng) * rad;
    var h = Math.pow(Math.sin((p1 - p2) / 2), 2) + Math.cos(p1) * Math.cos(p2) * Math.pow(Math.sin(dl / 2), 2);
    return 2 * Math.atan2(Math.sqrt(h), Math.sqrt(1 - h)) * 6378.137;
  }
  function distanceText(km) {
    return km < 1 ? Math.round(km * 1000) + 'm' : (Math.round(km * 100) / 100) + 'km';
  }

  function drawDistanceLines() {
    if (!lineStyle.shown) return;
    distanceLines.forEach(function (line) {
      var l = layers[line.layer];
      if (l && !l.shown) return;
      var a = findPoint(line.from[0], line.from[1]), b = findPoint(line.to[0], line.to[1]);
      if (!a || !b || !a.shown || !b.shown) return;
      var pa = map.latLngToLayerPoint(a.latlng).subtract(canvasOrigin);
      var pb = map.latLngToLayerPoint(b.latlng).subtract(canvasOrigin);
      context.beginPath();
      context.strokeStyle = lineStyle.lineColor;
      context.lineWidth = 2;
      context.moveTo(pa.x, pa.y);
      context.lineTo(pb.x, pb.y);
      context.stroke();
      context.font = lineStyle.font;
      context.fillStyle = lineStyle.color;
      context.textBaseline = 'middle';
      context.fillText(distanceText(kilometres(a.latlng, b.latlng)), (pa.x + pb.x) / 2 + 4, (pa.y + pb.y) / 2);
    });
  }

  function cssFont(name, size, bold, italic) {
    var n = Number(size);
    return (Number(italic) ? 'italic ' : '') + (Number(bold) ? 'bold ' : '') + (n > 0 ? n : 12) + 'px "' +
      String(name).replace(/["\\]/g, '') + '", "IPAGothic", "IPAexGothic", sans-serif';
  }

  function colour(text, fallback) {
    return /^#[0-9A-Fa-f]{6}$/.test(String(text)) ? String(text) : fallback;
  }

  // Measuring: each click on the map adds a point; the total stands beside the last one.
  var measure = null;
  function measureClick(e) {
    measure.points.push(e.latlng);
    measure.line.setLatLngs(measure.points);
    var total = 0;
    for (var i = 1; i < measure.points.length; i++) total += kilometres(measure.points[i - 1], measure.points[i]);
    measure.label.textContent = '距離：' + distanceText(total);
  }

  function panel(id, build) {
    var box = document.getElementById(id);
    if (!box) {
      box = document.createElement('div');
      box.id = id;
      box.className = 'merovin-panel';
      build(box);
      L.DomEvent.disableClickPropagation(box);
      document.body.appendChild(box);
    }
    return box;
  }

  // The search panel finds a listed point by a part of its name or address.
  function searchPanel() {
    return panel('merovin-search', function (box) {
      var input = document.createElement('input');
      input.type = 'text';
      input.placeholder = '地名・番号';
      var button = document.createElement('button');
      button.textContent = '検索';
      var note = document.createElement('span');
      button.addEventListener('click', function () {
        var text = input.value.trim();
        note.textContent = '';
        if (!text) return;
        for (var i = 0; i < order.length; i++) {
          var l = layers[order[i]];
          for (var j = 0; j < l.points.length; j++) {
            var p = l.points[j];
            if (p.id.indexOf(text) >= 0 || (p.description || '').indexOf(text) >= 0) {
              map.setView(p.latlng, map.getZoom(), { animate: false });
              return;
            }
          }
        }
        note.textContent = '該当なし';
      });
      box.appendChild(input);
      box.appendChild(button);
      box.appendChild(note);
    });
  }

  // The drawing panel: clicks draw a line on the map until the panel closes; 消去 takes it away.
  var sketch = null;
  function sketchClick(e) {
    if (!sketch || measure) return;
    sketch.points.push(e.latlng);
    sketch.line.setLatLngs(sketch.points);
  }
  function sketchPanel() {
    return panel('merovin-sketch', function (box) {
      var title = document.createElement('span');
      title.textContent = '作図：地図をクリックして線を描きます';
      var clear = document.createElement('button');
      clear.textContent = '消去';
      clear.addEventListener('click', function () {
        if (sketch) { sketch.points = []; sketch.line.setLatLngs([]); }
      });
      box.appendChild(title);
      box.appendChild(clear);
    });
  }

  // ---- page functions called by the program
  window.initLayer = function () {
    Object.keys(layers).forEach(function (name) { layer(name); });
    return true;
  };
  window.clearLayer = function (name) {
    var l = layers[name];
    if (l) { l.points = []; l.byId = {}; }
    distanceLines = distanceLines.filter(function (d) { return d.layer !== String(name); });
    redraw();
    return true;
  };
  window.loadLayer = function (url, name, flag) {
    loadTimes = { began: Date.now() };
    var started = performance.now();
    var text = readFile(url);
    var read = performance.now();
    var parsed = parseKml(text);
    var parse = performance.now();
    var n = addPoints(name, parsed);
    loadTimes.read = read - started;
    loadTimes.parse = parse - read;
    loadTimes.add = performance.now() - parse;
    loadTimes.ended = Date.now();   // the clock the program's own is compared with
    return n;
  };
  // Milliseconds of the last loadLayer: reading its file, parsing it, adding its points (drawing
  // them included), and when it ended.
  window.lastLoadTimes = function () { return loadTimes; };
  window.displayLayer = function (name, flag) {
    layer(name).shown = Number(flag) !== 0;
    redraw();
    return true;
  };
  window.ChgLatlon = function (flag) {
    draggable = Number(flag) === 1;
    return true;
  };
  window.setMapCenter = function (lat, lon) {
    var la = coordinate(lat), lo = coordinate(lon);
    if (la === null || lo === null) throw new Error('緯度経度が正しくありません。');
    map.setView([la, lo], map.getZoom(), { animate: false });
    return true;
  };
  window.setZoom = function (level) {
    map.setZoom(Number(level), { animate: false });
    return map.getZoom();
  };
  window.getMapScale = function () {
    MerovinBridge.answer('boxZoom', String(map.getZoom()));
    return map.getZoom();
  };
  window.DispResize = function (width, height) {
    var box = document.getElementById('map');
    var w = Number(width), h = Number(height);
    box.style.width = w > 0 ? w + 'px' : '100%';
    box.style.height = h > 0 ? h + 'px' : '100%';
    map.invalidateSize({ animate: false });
    return true;
  };
  // Where a marker stands in the view, in pixels from the view's top-left corner; null when none.
  window.markerPosition = function (name, id) {
    var l = layers[name];
    var point = l && l.byId[id];
    if (!point) return null;
    var p = map.latLngToContainerPoint(point.latlng);
    var box = document.getElementById('map').getBoundingClientRect();
    return { x: Math.round(p.x + box.left), y: Math.round(p.y + box.top) };
  };
  // The number of placemarks of a KML text and the milliseconds its reading took, without drawing.
  window.countKmlPoints = function (text) {
    var start = performance.now();
    var n = parseKml(text).points.length;
    return { count: n, ms: performance.now() - start };
  };

  window.AllMaerkerZoom = function () {
    var bounds = null;
    order.forEach(function (name) {
      var l = layers[name];
      if (!l.shown) return;
      l.points.forEach(function (p) {
        if (!p.shown) return;
        bounds = bounds ? bounds.extend(p.latlng) : L.latLngBounds(p.latlng, p.latlng);
      });
    });
    if (bounds) map.fitBounds(bounds.pad(0.2), { animate: false, maxZoom: 17 });
    return map.getZoom();
  };
  // A scale denominator to the nearest zoom level (96 dots per inch at the view's latitude).
  window.zoomToScale = function (scale) {
    var s = Number(scale);
    if (!(s > 0)) return map.getZoom();
    var metresPerPixel = s * 0.0254 / 96;
    var zoom = Math.log(156543.03392 * Math.cos(map.getCenter().lat * Math.PI / 180) / metresPerPixel) / Math.LN2;
    map.setZoom(Math.max(0, Math.min(18, Math.round(zoom))), { animate: false });
    return map.getZoom();
  };
  var eventWindow = '';
  window.attachEventLayer = function (name) {
    eventWindow = String(name);
    return true;
  };
  window.displayFeature = function (name, id, flag) {
    var p = findPoint(name, id);
    if (p) { p.shown = Number(flag) !== 0; redraw(); }
    return true;
  };
  window.deleteFeature = function (name, id) {
    var l = layers[name];
    var p = l && l.byId[id];
    if (p) { l.points.splice(l.points.indexOf(p), 1); delete l.byId[id]; redraw(); }
    return true;
  };
  window.ActiveMarker = function (name, id, flag) {
    var p = findPoint(name, id);
    if (p) p.active = Number(flag) === 1;
    return true;
  };
  window.LayerRedraw = function () {
    redrawSoon();
    return true;
  };
  window.openMeasure = function () {
    if (measure) return true;
    var label = document.createElement('div');
    label.className = 'merovin-panel merovin-measure';
    label.textContent = '距離：0m';
    document.body.appendChild(label);
    measure = { points: [], line: L.polyline([], { color: '#ff0000', weight: 3 }).addTo(map), label: label };
    map.on('click', measureClick);
    return true;
  };
  window.closeMeasure = function () {
    if (!measure) return true;
    map.off('click', measureClick);
    map.removeLayer(measure.line);
    measure.label.remove();
    measure = null;
    return true;
  };
  window.setSearchBlock = function (flag) {
    searchPanel().style.display = Number(flag) ? 'block' : 'none';
    return true;
  };
  window.setSakuzuBlock = function (flag) {
    var on = Number(flag) !== 0;
    sketchPanel().style.display = on ? 'block' : 'none';
    if (on && !sketch) {
      sketch = { points: [], line: L.polyline([], { color: '#0000ff', weight: 2 }).addTo(map) };
      map.on('click', sketchClick);
    } else if (!on && sketch) {
      map.off('click', sketchClick);
      map.removeLayer(sketch.line);
      sketch = null;
    }
    return true;
  };
  // '' the standard map, '250002' a coloured one, 'Grey' in grey, 'Blank' without the background.
  window.chgMap = function (style) {
    var pane = map.getPane('tilePane');
    var s = String(style);
    pane.style.filter = s === 'Grey' ? 'grayscale(1)' : s === '250002' ? 'saturate(1.8)' : '';
    pane.style.visibility = s === 'Blank' ? 'hidden' : '';
    return true;
  };
  window.DrawLine = function (lineLayer, fromLayer, fromId, toLayer, toId) {
    distanceLines.push({ layer: String(lineLayer), from: [String(fromLayer), String(fromId)], to: [String(toLayer), String(toId)] });
    redrawSoon();
    return true;
  };
  window.setLabel = function (name, key, value) {
    var l = layers[name];
    if (!l) return true;
    l.points.forEach(function (p) {
      (p.items || []).forEach(function (item) { if (item.key === key) item.shown = Number(value) === 1; });
      p.lines = labelLines(p);
      p.labelWidth = 0;
    });
    redraw();
    return true;
  };
  window.refreshProperty = function () {
    textWidths = {};
    order.forEach(function (name) { layers[name].points.forEach(function (p) { p.labelWidth = 0; }); });
    redraw();
    return true;
  };
  window.setLabelProperty = function (name, size, bold, italic, strike, underline, color) {
    LABEL_FONT = cssFont(name, size, bold, italic);
    labelColor = colour(color, labelColor);
    return window.refreshProperty();
  };
  window.setLineProperty = function (name, size, bold, italic, strike, underline, color, line) {
    var parts = String(line).split(',');
    lineStyle = { font: cssFont(name, size, bold, italic), color: colour(color, lineStyle.color),
                  lineColor: colour(parts[0], lineStyle.lineColor), shown: true };
    redrawSoon();
    return true;
  };
  window.setMove = function (direction) {
    var size = map.getSize(), dx = Math.round(size.x / 4), dy = Math.round(size.y / 4);
    var d = String(direction), x = 0, y = 0;
    if (d.indexOf('上') >= 0) y = -dy;
    if (d.indexOf('下') >= 0) y = dy;
    if (d.indexOf('左') >= 0) x = -dx;
    if (d.indexOf('右') >= 0) x = dx;
    map.panBy([x, y], { animate: false });
    return true;
  };
  // What the page shows of a point: its label lines, shown, active, and where its label stands
  // beside the marker (labelShown false: it gave way and shows while the pointer is over the
  // marker) (for the program's tests).
  window.pointState = function (name, id) {
    var p = findPoint(name, id);
    if (!p) return null;
    return { lines: p.lines, shown: p.shown, active: p.active, lat: p.latlng.lat, lon: p.latlng.lng,
             labelShown: p.labelHidden === false || p === hovered, labelDx: p.labelDx, labelDy: p.labelDy };
  };
  // The labels drawn now, as rectangles in view pixels: [{ id, x, y, width, height }].
  window.labelBoxes = function () {
    var out = [];
    order.forEach(function (name) {
      var l = layers[name];
      if (!l.shown) return;
      l.points.forEach(function (p) {
        if (!p.shown || p.labelHidden !== false) return;
        var at = map.latLngToContainerPoint(p.latlng), size = labelSize(p);
        out.push({ id: p.id, x: Math.round(at.x + p.labelDx), y: Math.round(at.y + p.labelDy), width: size.width, height: size.height });
      });
    });
    return out;
  };
  window.lineCount = function () { return distanceLines.length; };

  // ---- the nearest search's route pane and the point editor
  // One or two points of a layer of their own, placed by the program (no layer file).
  function placedPoint(layerName, id, lat, lon, href, label) {
    var la = coordinate(lat), lo = coordinate(lon);
    if (la === null || lo === null) throw new Error('緯度経度が正しくありません。');
    var items = label ? [{ key: 'ID_002', name: '番号', value: String(label), shown: true }] : [];
    return { id: String(id), lat: la, lon: lo, style: 'p', items: items, description: String(label || '') };
  }
  function messageBox() {
    return panel('merovin-message', function (box) { box.className = 'merovin-panel merovin-message'; });
  }
  // The text the pane shows instead of a route ('' hides it); the route's points go.
  window.showMessage = function (text) {
    window.clearLayer('ルート');
    var box = messageBox();
    box.textContent = String(text);
    box.style.display = String(text) ? 'block' : 'none';
    return true;
  };
  // The search point, the chosen point and the straight line between them, both in view.
  window.showRoute = function (lat1, lon1, lat2, lon2, zoom, startLabel, goalLabel) {
    window.clearLayer('ルート');
    messageBox().style.display = 'none';
    var start = placedPoint('ルート', 'start', lat1, lon1, '', startLabel);
    var goal = placedPoint('ルート', 'goal', lat2, lon2, '', goalLabel);
    addPoints('ルート', { points: [start], styles: { p: './Image/対象地.png' } });
    addPoints('ルート', { points: [goal], styles: { p: './Image/キャプチャー.png' } });
    distanceLines.push({ layer: 'ルート', from: ['ルート', 'start'], to: ['ルート', 'goal'] });
    // Both ends in view, at most as near as the zoom the user last left the pane at (17 before).
    var bounds = L.latLngBounds([start.lat, start.lon], [goal.lat, goal.lon]);
    map.fitBounds(bounds.pad(0.3), { animate: false, maxZoom: Number(zoom) > 12 ? Number(zoom) : 17 });
    redraw();
    return map.getZoom();
  };
  // One point to be placed by dragging (the point editor): its marker is moved with the mouse.
  window.showPoint = function (lat, lon, zoom, label) {
    window.clearLayer('ポイント');
    addPoints('ポイント', { points: [placedPoint('ポイント', 'ポイント', lat, lon, '', label || '')],
                          styles: { p: './Image/キャプチャー.png' } });
    draggable = true;
    map.setView([coordinate(lat), coordinate(lon)], Number(zoom) > 0 ? Number(zoom) : 18, { animate: false });
    return true;
  };
  // Where the point of the editor stands now (boxLat, boxLon).
  window.pointPosition = function () {
    var p = findPoint('ポイント', 'ポイント');
    if (!p) return false;
    MerovinBridge.answer('boxLat', String(p.latlng.lat));
    MerovinBridge.answer('boxLon', String(p.latlng.lng));
    return true;
  };
})();
