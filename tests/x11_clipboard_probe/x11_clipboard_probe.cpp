// The two sides of a paste from a clipboard owner that never answers, on a real X server
// (the display in DISPLAY), for tests/toolkit/test_clipboard_silence_x11.cpp:
//
//   x11_clipboard_probe owner
//       takes the CLIPBOARD selection with a window of its own, prints "owning" and then
//       never reads an event again: every request for the clipboard's formats or data goes
//       unanswered, as from a program that hangs.
//   x11_clipboard_probe paste PRESSES GAP_MS
//       shows a one-line field on the xcb platform and, from a thread of its own with its own
//       connection, sends its window PRESSES Ctrl+V key presses GAP_MS apart through the X
//       server, as a listener's keys arrive while the window may be waiting. When the field
//       has handled them all (or nothing more came for a second) it prints one line
//       "pastes N slow S longest MS total MS text TEXT": how many pastes ran, how many took a
//       second or more, the longest in ms, the ms from the first press sent to the last paste
//       done, and what the field then holds.
#include "toolkit/bounded_line_edit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

int runOwner()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return 2;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screens.data->root_visual, 0, nullptr);
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr), &std::free);
    if (!owner || owner->owner != window)
        return 3;
    std::printf("owning\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

// The keycode the server gives a keysym (unshifted), 0 when it has none.
xcb_keycode_t keycodeOf(xcb_connection_t *connection, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr),
        &std::free);
    if (!mapping)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = 0; i < count; ++i) {
        if (syms[i * mapping->keysyms_per_keycode] == keysym)
            return xcb_keycode_t(setup->min_keycode + i);
    }
    return 0;
}

// Sends presses Ctrl+V presses and releases to window, gapMs apart, as the server delivers a
// keyboard's (the events say they were sent, which Qt reads with the modifiers they carry).
void sendPastes(xcb_window_t window, int presses, int gapMs, std::atomic<qint64> &firstSentMs, std::atomic<qint64> &lastSentMs,
                const QElapsedTimer &clock)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_keycode_t v = keycodeOf(connection, 0x76);
    for (int press = 0; press < presses; ++press) {
        if (press > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = v;
            // Times of their own: a release and a press at the same time read as a key held.
            event.time = xcb_timestamp_t(1000 + press * 300 + (type == XCB_KEY_PRESS ? 0 : 50));
            event.root = root;
            event.event = window;
            event.child = XCB_NONE;
            event.state = XCB_MOD_MASK_CONTROL;
            event.same_screen = 1;
            xcb_send_event(connection, 0, window, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&event));
        }
        xcb_flush(connection);
        if (press == 0)
            firstSentMs = clock.elapsed();
    }
    lastSentMs = clock.elapsed();
    xcb_disconnect(connection);
}

// The field, timing each paste it handles.
class TimedField final : public BoundedLineEdit
{
public:
    TimedField()
        : BoundedLineEdit(100)
    {
    }
    int pastes = 0;
    int slow = 0;
    qint64 longestMs = 0;
    qint64 lastDoneMs = 0;
    const QElapsedTimer *clock = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->matches(QKeySequence::Paste))
            return BoundedLineEdit::keyPressEvent(event);
        QElapsedTimer took;
        took.start();
        BoundedLineEdit::keyPressEvent(event);
        const qint64 ms = took.elapsed();
        ++pastes;
        slow += ms >= 1000 ? 1 : 0;
        longestMs = std::max(longestMs, ms);
        lastDoneMs = clock->elapsed();
    }
};

int runPaste(int argc, char **argv, int presses, int gapMs)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    TimedField field;
    field.clock = &clock;
    field.resize(300, 40);
    field.show();
    if (!QTest::qWaitForWindowExposed(&field))
        return 4;
    field.activateWindow();
    field.setFocus();
    std::atomic<qint64> firstSentMs{-1};
    std::atomic<qint64> lastSentMs{-1};
    std::thread sender(sendPastes, xcb_window_t(field.winId()), presses, gapMs, std::ref(firstSentMs), std::ref(lastSentMs),
                       std::cref(clock));
    // Until every press was handled, or nothing more came for a second after the last one
    // was sent and the window was free again.
    while (field.pastes < presses && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (lastSentMs >= 0 && clock.elapsed() - std::max<qint64>(lastSentMs, field.lastDoneMs) > 1000)
            break;
    }
    sender.join();
    std::printf("pastes %d slow %d longest %lld total %lld text %s\n", field.pastes, field.slow, static_cast<long long>(field.longestMs),
                static_cast<long long>(field.lastDoneMs - firstSentMs), field.text().toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "owner") == 0)
        return runOwner();
    if (argc >= 4 && std::strcmp(argv[1], "paste") == 0)
        return runPaste(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: x11_clipboard_probe owner | paste PRESSES GAP_MS\n");
    return 1;
}
