// The map of the page: the background tiles, one layer of markers per kind of point (read from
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

  var layers = {};      // layer name -> { group, markers: { id -> marker } }
  var draggable = false;

  function layer(name) {
    if (!layers[name]) layers[name] = { group: L.layerGroup().addTo(map), markers: {}, shown: true };
    return layers[name];
  }

  // Only the markers in and around the view are on the page; the others join when the view moves
  // to them (a marker being dragged always stays).
  function cull(l) {
    var area = map.getBounds().pad(0.5);
    Object.keys(l.markers).forEach(function (id) {
      var m = l.markers[id];
      var inside = area.contains(m.getLatLng()) || m.merovinDragging;
      var on = l.group.hasLayer(m);
      if (inside && !on) l.group.addLayer(m);
      else if (!inside && on) l.group.removeLayer(m);
    });
  }
  map.on('moveend zoomend resize', function () { Object.keys(layers).forEach(function (n) { cull(layers[n]); }); });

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

  // The marker and its label as one element, made when the marker comes into view: placing it
  // reads no layout, so a layer of hundreds of points is drawn at once.
  var PointIcon = L.DivIcon.extend({
    createIcon: function (oldIcon) {
      var div = L.DivIcon.prototype.createIcon.call(this, oldIcon);
      var box = document.createElement('div');
      box.className = 'merovin-point';
      var img = document.createElement('img');
      img.className = 'merovin-marker-img';
      img.src = picture(this.options.href);
      box.appendChild(img);
      box.appendChild(labelOf(this.options.point));
      div.appendChild(box);
      return div;
    }
  });
  function markerIcon(href, point) {
    return new PointIcon({ html: '', className: 'merovin-marker', iconSize: null, href: href, point: point });
  }

  function labelOf(point) {
    var box = document.createElement('div');
    box.className = 'merovin-label';
    point.items.forEach(function (item) {
      if (item.shown !== true) return;
      var line = document.createElement('div');
      line.className = 'merovin-label-line';
      line.dataset.key = item.key;
      line.textContent = item.value;
      box.appendChild(line);
    });
    if (!box.firstChild) {
      var only = document.createElement('div');
      only.textContent = point.id;
      box.appendChild(only);
    }
    return box;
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
      var marker = L.marker([p.lat, p.lon], { icon: markerIcon(parsed.styles[p.style], p), draggable: draggable,
                                               title: p.description, riseOnHover: true });
      marker.merovinId = p.id;
      marker.on('click', function () { answerPosition(p.id, marker.getLatLng(), 'SELECT_MARKER'); });
      marker.on('dragstart', function () { marker.merovinDragging = true; });
      marker.on('dragend', function () {
        marker.merovinDragging = false;
        answerPosition(p.id, marker.getLatLng(), 'MOVE_MARKER');
      });
      target.markers[p.id] = marker;
    });
    cull(target);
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
    // Calls back once the tiles in view have come (or after 3 seconds).
    whenIdle: function (callback) {
      map.invalidateSize({ animate: false });
      if (!tiles || !tilesLoading) { callback(); return; }
      var finished = false;
      var finish = function () { if (!finished) { finished = true; tiles.off('load', finish); callback(); } };
      tiles.on('load', finish);
      setTimeout(finish, 3000);
    }
  };

  // A coordinate given as a text of a number (or a number); null for anything else.
  function coordinate(value) {
    var text = String(value).trim();
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text)) return null;
    var n = Number(text);
    return isFinite(n) ? n : null;
  }

  // ---- page functions called by the program
  window.initLayer = function () {
    Object.keys(layers).forEach(function (name) { layer(name); });
    return true;
  };
  window.clearLayer = function (name) {
    var l = layers[name];
    if (l) { l.group.clearLayers(); l.markers = {}; }
    return true;
  };
  window.loadLayer = function (url, name, flag) {
    return addPoints(name, parseKml(readFile(url)));
  };
  window.displayLayer = function (name, flag) {
    var l = layer(name);
    if (Number(flag)) l.group.addTo(map); else map.removeLayer(l.group);
    return true;
  };
  window.ChgLatlon = function (flag) {
    draggable = Number(flag) === 1;
    Object.keys(layers).forEach(function (name) {
      var markers = layers[name].markers;
      Object.keys(markers).forEach(function (id) {
        var d = markers[id].dragging;
        if (d) { if (draggable) d.enable(); else d.disable(); }
        markers[id].options.draggable = draggable;
      });
    });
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
    var m = l && l.markers[id];
    if (!m) return null;
    var p = map.latLngToContainerPoint(m.getLatLng());
    var box = document.getElementById('map').getBoundingClientRect();
    return { x: Math.round(p.x + box.left), y: Math.round(p.y + box.top) };
  };
  // The number of placemarks of a KML text and the milliseconds its reading took, without drawing.
  window.countKmlPoints = function (text) {
    var start = performance.now();
    var n = parseKml(text).points.length;
    return { count: n, ms: performance.now() - start };
  };
})();
