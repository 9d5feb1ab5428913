#include "os/desktop/hotkeys/hotkey_platform.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QString>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <vector>

#include "os/desktop/hotkeys/hotkey_keys_x11.h"
#include "os/log/log_categories.h"

namespace vidmora {

namespace {

Display* QtDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

// Catches the X errors of the requests between construction and finish(), instead of the
// installed handler (Xlib's default one would end the process on a refused grab).
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    trapped_ = display_;
    error_ = Success;
    saved_ = XSetErrorHandler(&ErrorTrap::Handle);
  }
  ~ErrorTrap() { finish(); }
  // Waits until the server has answered every request so far; returns the first error code.
  int finish() {
    if (!trapped_) return error_;
    XSync(display_, False);
    XSetErrorHandler(saved_);
    trapped_ = nullptr;
    return error_;
  }

 private:
  static int Handle(Display* display, XErrorEvent* event) {
    if (display == trapped_ && error_ == Success) error_ = event->error_code;
    return 0;
  }
  static inline Display* trapped_ = nullptr;
  static inline int error_ = Success;
  Display* display_;
  XErrorHandler saved_;
};

// The modifier bit that Num Lock sets on this keyboard, 0 when it has none.
unsigned NumLockMask(Display* display) {
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  if (numLock == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned mask = 0;
  for (int modifier = 0; modifier < 8 && !mask; ++modifier)
    for (int i = 0; i < map->max_keypermod; ++i)
      if (map->modifiermap[modifier * map->max_keypermod + i] == numLock) mask = 1u << modifier;
  XFreeModifiermap(map);
  return mask;
}

// The X server's words for an error code, e.g. "BadAccess (attempt to access private resource denied)".
QString ErrorText(Display* display, int code) {
  char text[256] = {};
  XGetErrorText(display, code, text, sizeof text);
  return QString::fromLocal8Bit(text);
}

constexpr unsigned kModifierMasks = ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask |
                                    Mod4Mask | Mod5Mask;

}  // namespace

// Hotkeys as passive key grabs on the X root window, through Qt's own X connection. A grab that
// another client holds is refused on the spot (the server's BadAccess, caught after a sync), so
// Grab answers truthfully. Each combination is grabbed with and without Caps Lock and Num Lock, so
// the hotkey works with either on. Off X11 (Qt's offscreen platform) every grab is refused.
class X11HotkeyGrabs : public HotkeyGrabs, private QAbstractNativeEventFilter {
 public:
  X11HotkeyGrabs();
  ~X11HotkeyGrabs() override;
  X11HotkeyGrabs(const X11HotkeyGrabs&) = delete;
  X11HotkeyGrabs& operator=(const X11HotkeyGrabs&) = delete;

  bool Grab(std::uintptr_t window, int id, int modifierBits, int key) override;
  bool Ungrab(std::uintptr_t window, int id) override;
  void Hook(HotkeyPresses* presses) override { presses_ = presses; }

 private:
  struct KeyGrab {
    std::uintptr_t window;
    int id;
    unsigned keycode, mask;
    std::vector<unsigned> variants;  // mask with each combination of Caps Lock and Num Lock
  };

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  std::vector<unsigned> lockVariants(unsigned mask) const;
  void ungrab(const KeyGrab&);

  Display* display_ = nullptr;
  unsigned long root_ = 0;
  std::vector<KeyGrab> grabs_;
  HotkeyPresses* presses_ = nullptr;
};

X11HotkeyGrabs::X11HotkeyGrabs() : display_(QtDisplay()) {
  if (!display_) {
    qCWarning(lcHotkey) << "no X display: global hotkeys cannot be registered on the"
                        << QGuiApplication::platformName() << "platform";
    return;
  }
  root_ = DefaultRootWindow(display_);
  qGuiApp->installNativeEventFilter(this);
}

// The grabs still held were given back by the platform above: the server has them all before the end.
X11HotkeyGrabs::~X11HotkeyGrabs() {
  if (display_) XSync(display_, False);
}

bool X11HotkeyGrabs::Grab(std::uintptr_t window, int id, int modifierBits, int key) {
  if (!display_) return false;
  const unsigned long keysym = KeysymForVirtualKey(key);
  const std::optional<unsigned> mask = X11ModifierMask(modifierBits);
  const unsigned keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display_, keysym);
  if (!mask || keycode == 0) {
    qCWarning(lcHotkey) << "hotkey" << id << "not registered: modifiers" << modifierBits << "and virtual key" << key
                        << "have no form on this keyboard";
    return false;
  }
  // The X server lets a client grab its own combination again, so our own registrations are
  // refused here.
  const bool ours = std::any_of(grabs_.begin(), grabs_.end(),
                                [&](const KeyGrab& g) { return g.keycode == keycode && g.mask == *mask; });
  if (ours) {
    qCDebug(lcHotkey) << "hotkey" << id << "refused: this program holds the combination already";
    return false;
  }

  KeyGrab grab{window, id, keycode, *mask, lockVariants(*mask)};
  ErrorTrap trap(display_);
  // Not owner_events: the press is reported on the root window even while one of our windows has the focus.
  for (unsigned variant : grab.variants)
    XGrabKey(display_, int(keycode), variant, root_, False, GrabModeAsync, GrabModeAsync);
  if (const int error = trap.finish(); error != Success) {
    qCWarning(lcHotkey).noquote() << "hotkey" << id << "refused: the X server denies the grab of keycode" << keycode
                                  << "with modifier mask" << QString::asprintf("0x%x:", *mask)
                                  << ErrorText(display_, error);
    // Another client holds the combination (in at least one lock variant): give back the rest.
    ErrorTrap release(display_);
    ungrab(grab);
    return false;
  }
  grabs_.push_back(std::move(grab));
  return true;
}

bool X11HotkeyGrabs::Ungrab(std::uintptr_t window, int id) {
  const auto it = std::find_if(grabs_.begin(), grabs_.end(),
                               [&](const KeyGrab& g) { return g.window == window && g.id == id; });
  if (it == grabs_.end()) return false;
  ungrab(*it);
  XFlush(display_);
  grabs_.erase(it);
  return true;
}

std::vector<unsigned> X11HotkeyGrabs::lockVariants(unsigned mask) const {
  const unsigned numLock = NumLockMask(display_);
  std::vector<unsigned> variants{mask, mask | LockMask};
  if (numLock && numLock != LockMask) {
    variants.push_back(mask | numLock);
    variants.push_back(mask | numLock | LockMask);
  }
  return variants;
}

void X11HotkeyGrabs::ungrab(const KeyGrab& grab) {
  for (unsigned variant : grab.variants) XUngrabKey(display_, int(grab.keycode), variant, root_);
}

// A grabbed combination arrives as a key press on the root window. It goes on to Qt afterwards
// (which has no window for it), as a hotkey message goes on to its window.
bool X11HotkeyGrabs::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  if (press->root != root_ || press->event != root_) return false;
  const unsigned state = press->state & kModifierMasks;
  const auto grab = std::find_if(grabs_.begin(), grabs_.end(), [&](const KeyGrab& g) {
    return g.keycode == press->detail && std::find(g.variants.begin(), g.variants.end(), state) != g.variants.end();
  });
  // The press may register and unregister again, so nothing of grabs_ is used after it.
  if (grab != grabs_.end() && presses_) presses_->OnHotkeyPress(grab->window, grab->id);
  return false;
}

std::unique_ptr<HotkeyPlatform> CreateHotkeyPlatform(LabelFeedbackSender sendFeedback) {
  return std::make_unique<HotkeyPlatform>(std::make_unique<X11HotkeyGrabs>(), sendFeedback);
}

}  // namespace vidmora
