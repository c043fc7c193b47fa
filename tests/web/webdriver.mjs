// Two browsers driven by the classic WebDriver commands, with nothing downloaded: WebKitGTK's
// MiniBrowser through WebKitWebDriver (HTTP), and Firefox through its own Marionette server (the
// same commands over a TCP socket, as length-prefixed JSON). Both run on a private X display.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const MINIBROWSER_DIRS = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib'];

export function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir, name);
    if (dir && fs.existsSync(file)) {
      return file;
    }
  }
  return null;
}

function miniBrowser() {
  for (const dir of MINIBROWSER_DIRS) {
    for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
      const file = path.join(dir, version, 'MiniBrowser');
      if (fs.existsSync(file)) {
        return file;
      }
    }
  }
  return null;
}

// The engines this machine can run, each with what it lacks when it cannot.
export function engines() {
  const xvfb = onPath('Xvfb');
  return {
    firefox: xvfb && onPath('firefox-esr') ? null : 'needs firefox-esr and xvfb',
    webkit: xvfb && onPath('WebKitWebDriver') && miniBrowser() ? null : 'needs webkit2gtk-driver and xvfb',
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// An X server of our own: it tells the display it took on a pipe, so two runs never collide.
async function startDisplay() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        resolve(`:${text.trim()}`);
      }
    });
    child.on('exit', (code) => reject(new Error(`Xvfb stopped (${code}): ${errors}`)));
  });
  return { display, stop: () => stopProcess(child) };
}

async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) {
    return;
  }
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await exited;
  clearTimeout(timer);
}

async function until(what, check, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error(`${what}: nothing after ${timeout} ms`);
    }
    await sleep(50);
  }
}

class WebDriverError extends Error {}

// The commands both browsers share; `send(name, parameters)` is the transport's.
class Session {
  constructor(send, close) {
    this.send = send;
    this.closeTransport = close;
  }

  navigate(url) { return this.send('navigate', { url }); }
  refresh() { return this.send('refresh', {}); }
  // `script` is a function body; its return value comes back as JSON.
  execute(script, ...args) { return this.send('execute', { script, args }); }
  setWindowRect(rect) { return this.send('setWindowRect', rect); }
  screenshot() { return this.send('screenshot', {}).then((base64) => Buffer.from(base64, 'base64')); }
  perform(actions) { return this.send('actions', { actions }); }
  releaseActions() { return this.send('releaseActions', {}); }
  async close() { await this.closeTransport(); }

  // The page as if the player switched to another app, and back: a real visibility change.
  // Firefox hides a tab behind a new one; WebKitGTK hides a minimised window (Xvfb has no window
  // manager to minimise Firefox's) and shows it again when its size is set.
  async hide() {
    if (this.engine === 'firefox') {
      this.game = await this.send('windowHandle', {});
      const other = await this.send('newWindow', { type: 'tab' });
      this.other = other.handle;
      await this.send('switchToWindow', { handle: this.other, focus: true });
      await this.send('switchToWindow', { handle: this.game, focus: false });
    } else {
      await this.send('minimize', {});
    }
  }

  async show(rect) {
    if (this.engine === 'firefox') {
      await this.send('switchToWindow', { handle: this.other, focus: true });
      await this.send('closeWindow', {});
      await this.send('switchToWindow', { handle: this.game, focus: true });
    } else {
      await this.setWindowRect(rect);
    }
  }

  // A press and release where nothing moves (`pointerType` touch or mouse).
  tap(pointerType, at) {
    return this.drag(pointerType, at, at, 0);
  }

  // The pointer held down between calls, for a caller that waits on the page in between.
  press(pointerType, at) {
    return this.perform([this.pointer(pointerType, [
      { type: 'pointerMove', duration: 0, x: Math.round(at.x), y: Math.round(at.y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 },
    ])]);
  }

  moveTo(pointerType, at, duration = 100) {
    return this.perform([this.pointer(pointerType, [
      { type: 'pointerMove', duration, x: Math.round(at.x), y: Math.round(at.y), origin: 'viewport' },
    ])]);
  }

  async release(pointerType) {
    await this.perform([this.pointer(pointerType, [{ type: 'pointerUp', button: 0 }])]);
    await this.releaseActions();
  }

  pointer(pointerType, actions) {
    return { type: 'pointer', id: `${pointerType}1`, parameters: { pointerType }, actions };
  }

  // A press at `from`, a move to `to` in `steps` steps, a release.
  async drag(pointerType, from, to, steps = 6) {
    const point = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: 'viewport' });
    const moves = [];
    for (let i = 1; i <= steps; ++i) {
      moves.push({ type: 'pointerMove', duration: 20,
        ...point(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps) });
    }
    await this.perform([{
      type: 'pointer', id: `${pointerType}1`, parameters: { pointerType },
      actions: [
        { type: 'pointerMove', duration: 0, ...point(from.x, from.y) },
        { type: 'pointerDown', button: 0 },
        ...moves,
        { type: 'pointerUp', button: 0 },
      ],
    }]);
    await this.releaseActions();
  }
}

// WebKitWebDriver: the W3C commands over HTTP.
const HTTP_COMMANDS = {
  navigate: ['POST', 'url'],
  refresh: ['POST', 'refresh'],
  execute: ['POST', 'execute/sync'],
  setWindowRect: ['POST', 'window/rect'],
  screenshot: ['GET', 'screenshot'],
  actions: ['POST', 'actions'],
  releaseActions: ['DELETE', 'actions'],
  windowHandle: ['GET', 'window'],
  newWindow: ['POST', 'window/new'],
  switchToWindow: ['POST', 'window'],
  closeWindow: ['DELETE', 'window'],
  minimize: ['POST', 'window/minimize'],
};

async function httpCommand(base, method, route, body) {
  const response = await fetch(`${base}/${route}`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: method === 'GET' || method === 'DELETE' ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (reply.value && reply.value.error) {
    throw new WebDriverError(`${route}: ${reply.value.error}: ${reply.value.message}`);
  }
  return reply.value;
}

// WebKitGTK draws at twice the pixels with GDK_SCALE=2, as on a phone.
export async function startWebKit({ scale = 2 } = {}) {
  const x = await startDisplay();
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, DISPLAY: x.display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11' },
  });
  let log = '';
  driver.stderr.on('data', (chunk) => { log += chunk; });
  const base = `http://127.0.0.1:${port}`;
  const stop = async () => {
    await stopProcess(driver);
    await x.stop();
  };
  try {
    await until('WebKitWebDriver', () => fetch(`${base}/status`).then((r) => r.ok, () => false), 10000);
    const created = await httpCommand(base, 'POST', 'session', {
      capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
      } },
    });
    const sessionBase = `${base}/session/${created.sessionId}`;
    const send = (name, parameters) => {
      const [method, route] = HTTP_COMMANDS[name];
      return httpCommand(sessionBase, method, route, parameters);
    };
    return Object.assign(new Session(send, async () => {
      await fetch(sessionBase, { method: 'DELETE' }).catch(() => {});
      await stop();
    }), { engine: 'webkit' });
  } catch (error) {
    await stop();
    throw new Error(`${error.message}\n${log}`);
  }
}

// Marionette: [0, id, name, parameters] out, [1, id, error, result] back, each as "LENGTH:JSON".
const MARIONETTE_COMMANDS = {
  navigate: 'WebDriver:Navigate',
  refresh: 'WebDriver:Refresh',
  execute: 'WebDriver:ExecuteScript',
  setWindowRect: 'WebDriver:SetWindowRect',
  screenshot: 'WebDriver:TakeScreenshot',
  actions: 'WebDriver:PerformActions',
  releaseActions: 'WebDriver:ReleaseActions',
  windowHandle: 'WebDriver:GetWindowHandle',
  newWindow: 'WebDriver:NewWindow',
  switchToWindow: 'WebDriver:SwitchToWindow',
  closeWindow: 'WebDriver:CloseWindow',
  minimize: 'WebDriver:MinimizeWindow',
};

class MarionetteConnection {
  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.next = 1;
    this.waiting = new Map();
    this.greeting = new Promise((resolve) => { this.greeted = resolve; });
    socket.on('data', (chunk) => this.receive(chunk));
    socket.on('close', () => {
      for (const { reject } of this.waiting.values()) {
        reject(new WebDriverError('Marionette closed the connection'));
      }
      this.waiting.clear();
    });
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    for (;;) {
      const colon = this.buffer.indexOf(':');
      if (colon < 0) {
        return;
      }
      const length = Number(this.buffer.subarray(0, colon).toString());
      if (this.buffer.length < colon + 1 + length) {
        return;
      }
      const message = JSON.parse(this.buffer.subarray(colon + 1, colon + 1 + length).toString());
      this.buffer = this.buffer.subarray(colon + 1 + length);
      if (!Array.isArray(message)) {
        this.greeted(message);
        continue;
      }
      const [, id, error, result] = message;
      const waiter = this.waiting.get(id);
      this.waiting.delete(id);
      if (error) {
        waiter?.reject(new WebDriverError(`${error.error}: ${error.message}`));
      } else {
        waiter?.resolve(result);
      }
    }
  }

  command(name, parameters) {
    const id = this.next++;
    const text = JSON.stringify([0, id, name, parameters]);
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.socket.write(`${Buffer.byteLength(text)}:${text}`);
    });
  }
}

// Firefox ESR in a fresh profile: touch events on, twice the pixels, Marionette on a port it
// picks itself and writes into the profile.
// `profile`, when given, is a folder that outlives the browser, to start it again with.
export async function startFirefox({ scale = 2, profile: kept } = {}) {
  const x = await startDisplay();
  const profile = kept || fs.mkdtempSync(path.join(os.tmpdir(), 'berrykeep-firefox-'));
  const prefs = {
    'marionette.port': 0,
    'dom.w3c_touch_events.enabled': 1,
    'layout.css.devPixelsPerPx': String(scale),
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.homepage_override.mstone': 'ignore',
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.reportingpolicy.firstRun': false,
    'app.update.disabledForTesting': true,
    'remote.prefs.recommended': true,
  };
  fs.writeFileSync(path.join(profile, 'user.js'),
    Object.entries(prefs).map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
  const browser = spawn('firefox-esr', ['--marionette', '--no-remote', '--profile', profile, 'about:blank'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, DISPLAY: x.display, MOZ_CRASHREPORTER_DISABLE: '1' },
  });
  let log = '';
  browser.stdout.on('data', (chunk) => { log += chunk; });
  browser.stderr.on('data', (chunk) => { log += chunk; });
  const stop = async () => {
    await stopProcess(browser);
    await x.stop();
    if (!kept) {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
  try {
    const portFile = path.join(profile, 'MarionetteActivePort');
    const port = await until('Marionette', () => fs.existsSync(portFile) && Number(fs.readFileSync(portFile, 'utf8')), 30000);
    const socket = net.connect(port, '127.0.0.1');
    await new Promise((resolve, reject) => { socket.once('connect', resolve); socket.once('error', reject); });
    const connection = new MarionetteConnection(socket);
    await connection.greeting;
    await connection.command('WebDriver:NewSession', { capabilities: {} });
    const send = async (name, parameters) => {
      const result = await connection.command(MARIONETTE_COMMANDS[name], parameters);
      // Marionette wraps plain values in {value}; the HTTP drivers hand them over bare.
      return result && typeof result === 'object' && 'value' in result ? result.value : result;
    };
    // Closing quits Firefox as a player would, so the page sees its pagehide.
    const session = Object.assign(new Session(send, async () => {
      const exited = new Promise((resolve) => browser.once('exit', resolve));
      await connection.command('Marionette:Quit', { flags: ['eAttemptQuit'] }).catch(() => {});
      await Promise.race([exited, sleep(10000)]);
      socket.destroy();
      await stop();
    }), { engine: 'firefox' });
    // Firefox keeps what the browser itself printed (a script cut off as the page closed).
    session.browserLog = () => log;
    return session;
  } catch (error) {
    await stop();
    throw new Error(`${error.message}\n${log}`);
  }
}
