// The page's side of the bridge to the program.
//
// The program runs page functions through MerovinBridge.run(name, args): the function is looked
// up among the page's own functions and called with the arguments as values. Answers go to the
// program over the channel, numbered in the order they are written:
//   MerovinBridge.answer('boxLat', '35.68')    a field: boxID, boxLat, boxLon, boxsts, boxZoom
//   MerovinBridge.check('MOVE_MARKER')         an item of select_evt: SELECT_MARKER, MOVE_MARKER
// The document's click and mouse-up are sent after everything the event itself wrote.
(function () {
  'use strict';
  // Names that exist before the page's own scripts run (the browser's, the map library's) are
  // never run from the program.
  var builtIn = new Set(Object.getOwnPropertyNames(window));
  var serial = 0;
  var queue = [];
  var host = null;
  var paintWaiters = [];

  function send(method, args) {
    serial += 1;
    var message = [method, [serial].concat(args)];
    if (host) host[method].apply(host, message[1]);
    else queue.push(message);
  }

  function documentEvent(kind) {
    // After the handlers of the event (a marker's drag end, a marker's click) have written.
    setTimeout(function () { send('documentEvent', [kind]); }, 0);
  }

  window.MerovinBridge = {
    run: function (name, args) {
      var f = Object.prototype.hasOwnProperty.call(window, name) && !builtIn.has(name) ? window[name] : undefined;
      if (typeof f !== 'function') return { ok: false, error: 'ページに関数 ' + name + ' がありません。', answers: serial };
      try {
        var result = f.apply(window, Array.isArray(args) ? args : []);
        var json = JSON.stringify(result === undefined ? null : result);
        return { ok: true, value: json === undefined ? 'null' : json, answers: serial };
      } catch (e) {
        return { ok: false, error: String((e && e.message) || e), answers: serial };
      }
    },
    answer: function (name, value) {
      send('answer', [String(name), value === undefined || value === null ? '' : String(value)]);
    },
    check: function (item) { send('check', [String(item)]); },
    // The program asks for a picture of width x height: once the page has that size, what is
    // still loading has come (or given up) and two frames have been drawn, it says so.
    whenPainted: function (width, height) {
      var started = Date.now();
      var done = function () {
        requestAnimationFrame(function () {
          requestAnimationFrame(function () { if (host) host.painted(); });
        });
      };
      var sized = function () {
        if ((window.innerWidth >= (width || 0) && window.innerHeight >= (height || 0)) || Date.now() - started > 2000) {
          if (window.MerovinMap && MerovinMap.whenIdle) MerovinMap.whenIdle(done);
          else done();
        } else {
          requestAnimationFrame(sized);
        }
      };
      sized();
    }
  };

  document.addEventListener('click', function () { documentEvent('click'); }, true);
  // The end of a press reaches the host once: as the pointer's event, or as the mouse's where the
  // page kept the mouse's events from the map (a point being dragged) or there are no pointers.
  var upSent = false;
  if (window.PointerEvent) {
    document.addEventListener('pointerdown', function () { upSent = false; }, true);
    document.addEventListener('pointerup', function () { upSent = true; documentEvent('mouseup'); }, true);
  }
  document.addEventListener('mouseup', function () {
    if (upSent) { upSent = false; return; }
    documentEvent('mouseup');
  }, true);

  if (window.qt && window.qt.webChannelTransport && window.QWebChannel) {
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      host = channel.objects.host;
      queue.forEach(function (m) { host[m[0]].apply(host, m[1]); });
      queue = [];
    });
  }
})();
