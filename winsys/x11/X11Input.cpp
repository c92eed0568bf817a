#include "winsys/x11/X11Input.h"

#include <X11/Xutil.h>

#include "winsys/control/WinsysControl.h"
#include "winsys/input/KeyCharacters.h"
#include "winsys/x11/X11Keys.h"

namespace {

constexpr int kWheelStep = 120;

}  // namespace

X11Input::X11Input(Display* display) : display_(display) {}

bool X11Input::Handle(XEvent& event) {
    switch (event.type) {
        case MappingNotify:
            // Keys are looked up in the server's current layout.
            XRefreshKeyboardMapping(&event.xmapping);
            return true;
        case KeyPress:
            Key(event.xkey, true);
            return true;
        case KeyRelease:
            if (!IsRepeatedPress(event.xkey)) Key(event.xkey, false);
            return true;
        case ButtonPress:
        case ButtonRelease:
            Button(event.xbutton, event.type == ButtonPress);
            return true;
        case MotionNotify:
            InjectMouseMove(event.xmotion.x_root, event.xmotion.y_root);
            return true;
        case FocusIn:
            // The host activates the window as well.
            ReleaseKeysUpOnTheServer();
            NoteKeyboardTakenElsewhere();
            return false;
        case FocusOut:
            // A grab (the window manager's Alt+F4, say) takes the keys that follow.
            if (event.xfocus.mode == NotifyGrab) NoteKeyboardTakenElsewhere();
            return false;
        default:
            return false;
    }
}

// Holding a key down, X repeats a release and a press at the same moment; Windows
// repeats only the press.
bool X11Input::IsRepeatedPress(const XKeyEvent& release) {
    if (XEventsQueued(display_, QueuedAfterReading) == 0) return false;
    XEvent next;
    XPeekEvent(display_, &next);
    return next.type == KeyPress && next.xkey.keycode == release.keycode &&
           next.xkey.time == release.time && next.xkey.window == release.window;
}

// A key the US layout would type differently (another layout, a dead key) arrives as its
// character alone, so that the program sees what the user typed.
void X11Input::Key(XKeyEvent& key, bool down) {
    int& pressed = pressed_[key.keycode & 0xFF];
    if (!down) {
        if (pressed != 0) InjectKey(pressed, false);
        pressed = 0;
        return;
    }
    KeySym keysym = NoSymbol;
    char text[8];
    XLookupString(&key, text, sizeof(text), &keysym, nullptr);
    int virtualKey = VirtualKeyForKeysym(keysym);
    BYTE character = Cp1252ForKeysym(keysym);
    KeyModifiers modifiers{(key.state & ShiftMask) != 0, (key.state & LockMask) != 0,
                           (key.state & ControlMask) != 0};
    bool typesAsUs =
        character == 0 || modifiers.control || CharacterForKey(virtualKey, modifiers) == character;
    if (virtualKey == 0 || !typesAsUs) {
        InjectCharacter(character);
        return;
    }
    pressed = virtualKey;
    InjectKey(virtualKey, true);
}

// A release that comes while another window has the keyboard (the window that had it was
// closed by the press: Alt+F4) never reaches us: the keys we hold that the server no longer
// does went up unseen.
void X11Input::ReleaseKeysUpOnTheServer() {
    char keymap[32];
    XQueryKeymap(display_, keymap);
    for (size_t code = 0; code < pressed_.size(); ++code) {
        int& pressed = pressed_[code];
        if (pressed == 0 || ((keymap[code / 8] >> (code % 8)) & 1) != 0) continue;
        ReleaseKeyUnseen(pressed);
        pressed = 0;
    }
}

void X11Input::Button(const XButtonEvent& button, bool down) {
    InjectMouseMove(button.x_root, button.y_root);
    switch (button.button) {
        case Button1:
            InjectMouseButton(MouseButton::Left, down);
            break;
        case Button2:
            InjectMouseButton(MouseButton::Middle, down);
            break;
        case Button3:
            InjectMouseButton(MouseButton::Right, down);
            break;
        case Button4:
        case Button5:
            if (down) InjectMouseWheel(button.button == Button4 ? kWheelStep : -kWheelStep);
            break;
        default:
            break;
    }
}
