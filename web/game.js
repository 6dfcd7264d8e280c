// The page's half of the game: the canvas the render list is drawn on, the one pointer, the
// page's visibility and online state, Web Audio sound, links and the offline cache. The program's
// half (app/web/ and platform/web/) calls the functions of `Kestrel`; the page calls the program's exports.
"use strict";

const STAGE_W = 800, STAGE_H = 480;
const ASCENT = 0.928, LINE = 1.164;  // DejaVu Sans, as a share of the font size

const Kestrel = (() => {
  const canvas = document.getElementById("stage");
  const ctx = canvas.getContext("2d");
  let art = [];            // the art table, by art id
  let texts = [];          // the text table, by text id: each text and its style, laid out once
  let overlays = [];       // the overlay items above the stage, as last sent
  let painted = false;     // a frame has been painted: a late picture paints it again
  const pictures = [];     // art id (or an overlay's icon) -> its picture, once asked for
  let icons = {};          // the game's pictures from the icon set
  let sx = 1, sy = 1;
  // The program's exports exist before its WebAssembly does: events reach them once the game runs.
  let running = false;
  // record: when the benchmark sets it to an array, what each painting copied, for its floor
  const stats = { firstFrameMs: null, paints: 0, paintMs: 0, record: null };

  const show = (id, on) => document.getElementById(id).classList.toggle("shown", on);

  // --- Pictures ------------------------------------------------------------------------------
  const hex = (c) => c.slice(0, 7);
  const opacity = (c) => (c.length > 7 ? parseInt(c.slice(7, 9), 16) / 255 : 1);

  function shapeSvg(a, iconBody, iconSize = {}) {
    const w = Math.max(a.box[2], 1), h = Math.max(a.box[3], 1);
    let defs = "", fill = `fill="${hex(a.fill)}" fill-opacity="${opacity(a.fill)}"`, stroke = "", inset = 0;
    if (a.to && a.kind !== "icon") {
      const [x2, y2] = a.horizontal ? ["100%", "0%"] : ["0%", "100%"];
      defs = `<defs><linearGradient id="g" x1="0%" y1="0%" x2="${x2}" y2="${y2}">` +
             `<stop offset="0" stop-color="${hex(a.fill)}" stop-opacity="${opacity(a.fill)}"/>` +
             `<stop offset="1" stop-color="${hex(a.to)}" stop-opacity="${opacity(a.to)}"/></linearGradient></defs>`;
      fill = `fill="url(#g)"`;
    }
    if (a.stroke && a.strokeWidth > 0) {
      stroke = ` stroke="${hex(a.stroke)}" stroke-opacity="${opacity(a.stroke)}" stroke-width="${a.strokeWidth}"`;
      inset = a.strokeWidth / 2;  // the stroke stays inside the box
    }
    let body = "";
    if (a.kind === "rect") {
      const r = Math.min(a.radius || 0, Math.min(w, h) / 2);
      body = `<rect x="${inset}" y="${inset}" width="${Math.max(0, w - 2 * inset)}" height="${Math.max(0, h - 2 * inset)}"` +
             (r > 0 ? ` rx="${r}" ry="${r}"` : "") + ` ${fill}${stroke}/>`;
    } else if (a.kind === "ellipse") {
      body = `<ellipse cx="${w / 2}" cy="${h / 2}" rx="${Math.max(0, w / 2 - inset)}" ry="${Math.max(0, h / 2 - inset)}" ${fill}${stroke}/>`;
    } else if (a.kind === "icon" && iconBody) {
      const colour = hex(a.fill);
      const iw = iconSize.width || icons.width || 512, ih = iconSize.height || icons.height || 512;
      body = `<g transform="scale(${w / iw} ${h / ih})" fill="${colour}" ` +
             `fill-opacity="${opacity(a.fill)}">${iconBody.replaceAll("currentColor", colour)}</g>`;
    }
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${defs}${body}</svg>`;
  }

  // A name as SVG text: a file name with "<" or "&" in it must not end the document.
  const textOf = (name) => String(name).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

  function placeholder(name, box) {
    // A missing picture is a labelled box, as on the desktop.
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${box[2]}" height="${box[3]}"><rect width="100%" height="100%" ` +
           `fill="#44444480" stroke="#ff5a5a"/><text x="4" y="14" font-size="12" fill="#fff">${textOf(name)}</text></svg>`;
  }

  // An SVG picture is drawn into bitmaps of the sizes it shows at on the screen, and each frame
  // copies one: a canvas given the picture itself rasterises it anew on every frame, and a bitmap
  // of another size is resampled, which costs as much on a phone's dense screen.
  const SIZES_KEPT = 4;  // a picture drawn at more sizes at once (a tween) is rasterised as it goes
  // A picture file the browser cannot draw (damaged, not an SVG) becomes the labelled box, with
  // one line naming it, as on the desktop. The browser's own SVG engine draws it, so the desktop
  // rasteriser's bounds on numbers and complexity are not needed here; the box bounds and the
  // scenes folder's links are checked by the same scene loader when the game starts.
  function svgPicture(src, fallback) {
    const entry = { img: new Image(), loaded: false, bitmaps: new Map() };
    entry.img.onload = () => { entry.loaded = true; if (painted) paintAgain(); };
    entry.img.onerror = () => {
      if (!fallback) return;
      console.warn(`art: ${fallback.file}: the browser cannot draw it; a labelled box is drawn instead`);
      entry.img.src = fallback.src;
      fallback = null;
    };
    entry.img.src = src;
    return entry;
  }

  const MAX_PIXELS = 4096 * 4096;  // a picture larger on the screen is drawn as it is, unkept
  function bitmap(entry, w, h) {
    if (!entry.loaded) return null;
    if (w * h > MAX_PIXELS) return entry.img;
    const key = w * 65536 + h;
    let b = entry.bitmaps.get(key);
    if (b) {
      if (entry.bitmaps.size === 1) return b;
      entry.bitmaps.delete(key);  // the most recent size goes last, the least recent first
    } else {
      if (entry.bitmaps.size >= SIZES_KEPT) entry.bitmaps.delete(entry.bitmaps.keys().next().value);
      b = document.createElement("canvas");
      b.width = w;
      b.height = h;
      b.getContext("2d").drawImage(entry.img, 0, 0, w, h);
    }
    entry.bitmaps.set(key, b);
    return b;
  }

  // Draws a picture into `box` under the transform (A B C D E F), the canvas's own transform left
  // as the pixels' (identity): an upright picture pixel for pixel at whole pixels, a turned or
  // mirrored one from a bitmap of its size on the screen.
  function drawPicture(entry, box, A, B, C, D, E, F) {
    if (B === 0 && C === 0 && A > 0 && D > 0) {
      const x = Math.round(A * box[0] + E), y = Math.round(D * box[1] + F);
      const w = Math.round(A * (box[0] + box[2]) + E) - x, h = Math.round(D * (box[1] + box[3]) + F) - y;
      const pixels = w > 0 && h > 0 && bitmap(entry, w, h);
      if (!pixels) return;
      ctx.drawImage(pixels, x, y, w, h);
      if (stats.record) stats.record.push([pixels, x, y, w, h]);
    } else {
      const w = Math.round(Math.hypot(A, B) * box[2]), h = Math.round(Math.hypot(C, D) * box[3]);
      const pixels = w > 0 && h > 0 && bitmap(entry, w, h);
      if (!pixels) return;
      ctx.setTransform(A, B, C, D, E, F);
      ctx.drawImage(pixels, box[0], box[1], box[2], box[3]);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
    }
  }

  const svgData = (svg) => "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);

  function picture(id) {
    if (pictures[id]) return pictures[id];
    const a = art[id];
    let src, fallback = null;
    if (a.kind === "svg") {
      src = "scenes/" + a.file;
      fallback = { file: a.file, src: svgData(placeholder(a.file, a.box)) };
    } else {
      let body = null, icon = null;
      if (a.kind === "icon") {
        icon = icons.icons && icons.icons[a.icon];
        body = icon ? icon.body : null;
      }
      src = svgData(a.kind === "icon" && !body ? placeholder(a.icon, a.box) : shapeSvg(a, body, icon || {}));
    }
    pictures[id] = svgPicture(src, fallback);
    return pictures[id];
  }

  // --- Text ----------------------------------------------------------------------------------
  function font(size, bold) { return `${bold ? "bold " : ""}${size}px "DejaVu Sans", sans-serif`; }

  function lines(text, width, wrap) {
    const out = [];
    for (const paragraph of String(text).split("\n")) {
      if (!wrap || width <= 0) { out.push(paragraph); continue; }
      let line = "";
      for (const word of paragraph.split(" ")) {
        const next = line ? line + " " + word : word;
        if (line && ctx.measureText(next).width > width) { out.push(line); line = word; } else line = next;
      }
      out.push(line);
    }
    return out;
  }

  // A text's rows and where each starts in its box, for the box's width: kept on the entry, so a
  // text is measured once, not on every painting.
  function layout(t, width) {
    if (t.laid && t.laidWidth === width) return t.laid;
    ctx.font = font(t.size, t.bold);
    const rows = lines(t.text, width, t.wrap).map((row) => {
      const w = ctx.measureText(row).width;
      return { row, dx: t.align === "center" ? (width - w) / 2 : t.align === "right" ? width - w : 0 };
    });
    t.laid = { font: ctx.font, fill: hex(t.fill), rows };
    t.laidWidth = width;
    return t.laid;
  }

  // An upright text is filled once into a bitmap of its size on the screen, and each painting
  // copies it, as it does a picture; a turned one, or one past the bitmaps kept, is filled as it is.
  const TEXTS_KEPT = 256;
  const textBitmaps = new Map();  // entry -> its bitmap, the least recently drawn first
  function textBitmap(t, box, laid, A, D) {
    let b = textBitmaps.get(t);
    if (b && b.A === A && b.D === D && b.width === box[2]) {
      textBitmaps.delete(t);
    } else {
      if (b) textBitmaps.delete(t);
      else if (textBitmaps.size >= TEXTS_KEPT) textBitmaps.delete(textBitmaps.keys().next().value);
      // The rows' reach in the box's units: a row may run past the box as its alignment says.
      let left = 0, right = box[2];
      ctx.font = laid.font;
      for (const r of laid.rows) { left = Math.min(left, r.dx); right = Math.max(right, r.dx + ctx.measureText(r.row).width); }
      const top = -0.1 * t.size, bottom = t.size * ((laid.rows.length - 1) * LINE + 1.25);
      const w = Math.ceil((right - left) * A) + 2, h = Math.ceil((bottom - top) * D) + 2;
      if (w * h > MAX_PIXELS) return null;
      const canvas = document.createElement("canvas");
      canvas.width = w;
      canvas.height = h;
      const g = canvas.getContext("2d");
      g.setTransform(A, 0, 0, D, 1 - left * A, 1 - top * D);
      g.font = laid.font;
      g.fillStyle = laid.fill;
      g.textBaseline = "alphabetic";
      laid.rows.forEach((r, i) => g.fillText(r.row, r.dx, t.size * (ASCENT + i * LINE)));
      b = { A, D, width: box[2], canvas, left: left * A - 1, top: top * D - 1 };
    }
    textBitmaps.set(t, b);
    return b;
  }

  // Draws a text into `box` under the canvas transform (A B C D E F).
  function drawText(t, box, A, B, C, D, E, F) {
    const laid = layout(t, box[2]);
    if (B === 0 && C === 0 && A > 0 && D > 0) {
      const b = textBitmap(t, box, laid, A, D);
      if (b) {
        const x = Math.round(A * box[0] + E + b.left), y = Math.round(D * box[1] + F + b.top);
        ctx.drawImage(b.canvas, x, y);
        if (stats.record) stats.record.push([b.canvas, x, y, b.canvas.width, b.canvas.height]);
        return;
      }
    }
    ctx.setTransform(A, B, C, D, E, F);
    ctx.font = laid.font;
    ctx.fillStyle = laid.fill;
    laid.rows.forEach((r, i) => ctx.fillText(r.row, box[0] + r.dx, box[1] + t.size * (ASCENT + i * LINE)));
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (stats.record) stats.record.push(box);
  }

  // --- Frames --------------------------------------------------------------------------------
  function resize() {
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(window.innerWidth * ratio);
    canvas.height = Math.round(window.innerHeight * ratio);
    // The stage fills the screen, stretched on each axis, top-left aligned.
    sx = canvas.width / STAGE_W;
    sy = canvas.height / STAGE_H;
    if (running) Module._web_resize();
  }

  // A picture that arrived late, or a new canvas size: the program paints the whole frame anew.
  function paintAgain() { if (running) Module._web_resize(); }

  const STRIDE = 21;
  // Paints a frame; with a clip (x y w h in stage units) only there, over what the canvas shows.
  function paint(numbers, clip) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#000";
    ctx.textBaseline = "alphabetic";
    if (clip) {
      const x0 = Math.max(0, Math.floor(clip[0] * sx) - 1), y0 = Math.max(0, Math.floor(clip[1] * sy) - 1);
      const x1 = Math.min(canvas.width, Math.ceil((clip[0] + clip[2]) * sx) + 1);
      const y1 = Math.min(canvas.height, Math.ceil((clip[1] + clip[3]) * sy) + 1);
      ctx.save();
      ctx.beginPath();
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip();
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    } else {
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    let shownAlpha = 1;
    for (let i = 0; i + STRIDE <= numbers.length; i += STRIDE) {
      // Read in place: a view and a destructuring per command cost as much as drawing it.
      const alpha = numbers[i + 12];
      if (alpha <= 0) continue;
      const A = sx * numbers[i + 2], B = sy * numbers[i + 3], C = sx * numbers[i + 4], D = sy * numbers[i + 5];
      const E = sx * numbers[i + 6], F = sy * numbers[i + 7];
      const hasGlow = numbers[i + 13], strength = numbers[i + 19];
      const opacity = Math.min(1, alpha);
      if (opacity !== shownAlpha) ctx.globalAlpha = shownAlpha = opacity;
      if (hasGlow && strength > 0) {
        ctx.shadowColor = `rgba(${numbers[i + 14]},${numbers[i + 15]},${numbers[i + 16]},${numbers[i + 17] * strength})`;
        ctx.shadowBlur = numbers[i + 18] * Math.max(sx, sy);
      }
      if (numbers[i] === 1) {
        const t = texts[numbers[i + 20]];
        if (t) drawText(t, [numbers[i + 8], numbers[i + 9], numbers[i + 10], numbers[i + 11]], A, B, C, D, E, F);
      } else {
        const id = numbers[i + 1], piece = art[id];
        if (piece && piece.kind === "text") drawText(piece, piece.box, A, B, C, D, E, F);
        else if (piece) drawPicture(picture(id), piece.box, A, B, C, D, E, F);
      }
      if (hasGlow) {
        ctx.shadowColor = "transparent";
        ctx.shadowBlur = 0;
      }
    }
    // The house adverts and the rating dialog, above the stage in stage units.
    ctx.globalAlpha = 1;
    for (const o of overlays) {
      const [x, y, w, h] = o.rect;
      if (o.kind === "box") {
        ctx.setTransform(sx, 0, 0, sy, 0, 0);
        ctx.fillStyle = hex(o.fill);
        ctx.globalAlpha = opacity(o.fill);
        ctx.beginPath();
        if (ctx.roundRect) ctx.roundRect(x, y, w, h, Math.min(o.radius, w / 2, h / 2)); else ctx.rect(x, y, w, h);
        ctx.fill();
        ctx.globalAlpha = 1;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
      } else if (o.kind === "text") {
        // Overlay texts are centred in their boxes from top to bottom.
        o.wrap = true;
        const rows = layout(o, w).rows.length;
        drawText(o, [x, y + (h - rows * o.size * LINE) / 2, w, h], sx, 0, 0, sy, 0, 0);
      } else if (o.kind === "icon") {
        const key = "overlay:" + o.text + o.fill;
        if (!pictures[key]) {
          const icon = icons.icons && icons.icons[o.text];
          pictures[key] = svgPicture(svgData(icon ? shapeSvg({ kind: "icon", box: [0, 0, w, h], fill: o.fill }, icon.body, icon)
                                                  : placeholder(o.text, [0, 0, w, h])));
        }
        drawPicture(pictures[key], o.rect, sx, 0, 0, sy, 0, 0);
      }
    }
    if (clip) ctx.restore();
  }

  // --- Input: touch and mouse as the one pointer ---------------------------------------------
  let pointerId = null;
  function toStage(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width * STAGE_W, (e.clientY - r.top) / r.height * STAGE_H];
  }
  function pointer(kind, e) {
    e.preventDefault();
    // A phone's browser lets sound start only on the release of a touch, a mouse on its press.
    audio.unlock();
    if (kind === 0) {
      if (pointerId !== null) return;  // a second finger is not a second pointer
      pointerId = e.pointerId;
      canvas.setPointerCapture && canvas.setPointerCapture(e.pointerId);
    } else if (e.pointerId !== pointerId && !(kind === 1 && pointerId === null && e.pointerType === "mouse")) {
      return;
    }
    if (kind === 2) pointerId = null;
    const [x, y] = toStage(e);
    if (running) Module._web_pointer(kind, x, y);
  }
  canvas.addEventListener("pointerdown", (e) => pointer(0, e));
  canvas.addEventListener("pointermove", (e) => pointer(1, e));
  canvas.addEventListener("pointerup", (e) => pointer(2, e));
  canvas.addEventListener("pointercancel", (e) => pointer(2, e));
  for (const type of ["contextmenu", "touchstart", "touchmove", "gesturestart", "dblclick"])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  window.addEventListener("keydown", (e) => {
    audio.unlock();
    const name = e.key === "Escape" ? "escape" : e.key === "Backspace" || e.key === "BrowserBack" ? "back" :
                 e.key === "Tab" && e.shiftKey ? "shift+tab" : e.key.toLowerCase();
    // The game's own keys: Tab moves its focus ring, not the page's; the arrows and Space do not scroll.
    if (["Tab", "ArrowLeft", "ArrowRight", " ", "Enter", "Escape"].includes(e.key)) e.preventDefault();
    if (running) {
      const bytes = new TextEncoder().encode(name + "\0");
      const at = Module._malloc(bytes.length);
      HEAPU8.set(bytes, at);
      Module._web_key(at);
      Module._free(at);
    }
  });

  // --- Lifecycle and network -----------------------------------------------------------------
  // A hidden page, or a phone held upright behind the "turn your phone" screen, rests the game.
  // The same test as the page's style: a phone (touch, no hover, narrow) held in portrait.
  const upright = window.matchMedia("(orientation: portrait) and (pointer: coarse) and (hover: none) and (max-width: 600px)");
  let active = true;
  function activeChanged() {
    const now = !document.hidden && !upright.matches;
    if (now === active) return;
    active = now;
    if (running) Module._web_visibility(now ? 1 : 0);
  }
  document.addEventListener("visibilitychange", activeChanged);
  upright.addEventListener("change", activeChanged);
  const hovering = window.matchMedia("(hover: hover)");
  const started = () => {
    running = true; active = true; activeChanged();
    Module._web_hover_look(hovering.matches ? 1 : 0);
  };  // a page opened upright rests at once
  window.addEventListener("pagehide", () => { if (running) Module._web_exiting(); });
  for (const type of ["online", "offline"])
    window.addEventListener(type, () => { if (running) Module._web_network_changed(); });
  window.addEventListener("resize", resize);
  resize();

  let wakeLock = null;
  async function keepAwake(on) {
    try {
      if (on && navigator.wakeLock && !wakeLock) wakeLock = await navigator.wakeLock.request("screen");
      if (!on && wakeLock) { await wakeLock.release(); wakeLock = null; }
    } catch (e) { /* the browser may refuse; the game runs on */ }
  }

  // --- Sound: the three sounds made here, started on the first touch -------------------------
  const audio = (() => {
    let context = null, buffers = {}, playing = [];
    let music = null;  // the loop asked for before the first touch, started with the sound
    const C_MAJOR = [261.63, 329.63, 392.0, 523.25, 392.0, 329.63];
    function make() {
      const rate = context.sampleRate;
      const tone = (seconds, fn) => {
        const b = context.createBuffer(1, Math.ceil(seconds * rate), rate);
        const data = b.getChannelData(0);
        for (let i = 0; i < data.length; ++i) data[i] = fn(i / rate);
        return b;
      };
      // A 24 s loop: a soft arpeggio in C major over a held fifth.
      buffers.bgSound = tone(24, (t) => {
        const note = C_MAJOR[Math.floor(t * 2) % C_MAJOR.length] * (Math.floor(t / 6) % 2 ? 1.5 : 1);
        const within = (t * 2) % 1;
        return 0.12 * Math.sin(2 * Math.PI * note * t) * Math.exp(-3 * within) +
               0.04 * Math.sin(2 * Math.PI * 130.81 * t) + 0.03 * Math.sin(2 * Math.PI * 196.0 * t);
      });
      buffers.Button = tone(0.04, (t) => 0.5 * Math.sin(2 * Math.PI * 1800 * t) * (1 - t / 0.04));
      buffers.object = tone(1, (t) => 0.35 * (Math.sin(2 * Math.PI * 1046.5 * t) + 0.5 * Math.sin(2 * Math.PI * 1568 * t)) * Math.exp(-4 * t));
    }
    function unlock() {
      if (!context) {
        const AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        context = new AC();
        make();
      }
      if (context.state === "suspended") context.resume().catch(() => {});
      if (music) {
        const { name, startMs, loops, asked } = music;
        music = null;
        start(name, (startMs + performance.now() - asked) / 1000, loops !== 1);
      }
    }
    function start(name, offset, loop) {
      if (!context || !buffers[name]) return;
      const source = context.createBufferSource();
      source.buffer = buffers[name];
      source.loop = loop;
      source.name = name;
      source.connect(context.destination);
      source.start(0, offset % source.buffer.duration);
      playing.push(source);
      source.onended = () => { playing = playing.filter((s) => s !== source); };
    }
    return {
      unlock,
      once: (name) => start(name, 0, false),
      loop: (name, startMs, loops) => {
        if (context) start(name, startMs / 1000, loops !== 1);
        else music = { name, startMs, loops, asked: performance.now() };
      },
      stopAll: () => { music = null; for (const s of playing) try { s.stop(); } catch (e) {} playing = []; },
      // For the browser tests: whether sound runs and what plays.
      state: () => (context ? context.state : "none"),
      playing: () => playing.map((s) => s.name),
      has: (name) => name in buffers,
    };
  })();

  // --- Start ---------------------------------------------------------------------------------
  const iconsLoaded = fetch("icons.json").then((r) => r.json()).then((j) => { icons = j; }).catch(() => {});
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch(() => {});
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  return {
    audio, keepAwake, started,
    setArt(table) { art = table; },
    // New entries of the text table, before the frame that shows them; `reset` starts it anew.
    addTexts(entries, reset) {
      if (reset) { texts = []; textBitmaps.clear(); }
      for (const t of entries) texts[t.id] = t;
    },
    // overlays: null when the last ones sent still stand.
    drawFrame(numbers, items, clip) {
      const begun = performance.now();
      if (stats.firstFrameMs === null) { stats.firstFrameMs = begun; show("loading", false); }
      if (items) overlays = items;
      paint(numbers, clip);
      painted = true;
      stats.paints += 1;
      stats.paintMs += performance.now() - begun;
    },
    ended() { show("ended", true); },
    // The hand over what can be pressed, told by the game after each tick that moved the pointer.
    cursor(hand) { canvas.style.cursor = hand ? "pointer" : "default"; },
    failed(why) { show("loading", false); document.getElementById("failed-why").textContent = why; show("failed", true); },
    ready: iconsLoaded,
    // For the browser tests and the benchmark: when the first frame was drawn, painting time.
    stats,
    overlayItems: () => overlays,
    missingIcons: () => art.filter((a) => a.kind === "icon" && !(icons.icons && icons.icons[a.icon])).map((a) => a.icon),
  };
})();

var Module = {
  canvas: document.getElementById("stage"),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // The icons are wanted before the first frame is drawn.
  preRun: [() => { addRunDependency("icons"); Kestrel.ready.then(() => removeRunDependency("icons")); }],
  postRun: [() => Kestrel.started()],
};
