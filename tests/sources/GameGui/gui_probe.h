// Test helpers for the widget toolkit: events, and a widget that writes its notifications to a shared log.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/input_event.h"
#include "sources/GameGui/Widget.h"

namespace game_test {

using Log = std::vector<std::string>;

inline lumora::InputEvent Event(lumora::u32 type, lumora::i16 x = 0, lumora::i16 y = 0,
                                lumora::u16 buttons = 0) {
    lumora::InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.buttons = buttons;
    return event;
}

inline lumora::InputEvent Key(lumora::i32 code) {
    return Event(lumora::KeyDown, static_cast<lumora::i16>(code));
}

// Logs "<name>:<what>" for every notification, event and command it sees; optionally marks events handled
// and runs an action inside its HandleEvent.
class Probe : public Widget {
public:
    Probe(std::string probe_name, Log* probe_log) : name(std::move(probe_name)), log(probe_log) {}

    void Update() override {
        Note("update");
        Widget::Update();
    }
    void OnVisibilityChanged() override { Note(Visible() ? "shown" : "hidden"); }
    void OnEnabledChanged() override { Note(Enabled() ? "enabled" : "disabled"); }
    void OnFocusChanged() override { Note(IsFocused() ? "focus" : "blur"); }
    void OnMoved() override { Note("moved"); }
    void OnScreenPositionChanged() override { Note("screen"); }
    void HandleEvent(lumora::InputEvent& event) override {
        if (event.handled || !Enabled())
            return;
        Note("event");
        Widget::HandleEvent(event);
        if (on_event)
            on_event(event);
        if (consume)
            event.handled = 1;
    }
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override {
        Note("cmd " + std::to_string(command_id) + " " + std::to_string(code));
        if (!swallow_commands)
            Widget::OnCommand(command_id, code);
    }

    void Note(const std::string& what) {
        if (log)
            log->push_back(name + ":" + what);
    }

    std::string name;
    Log* log;
    bool consume = false;
    bool swallow_commands = false;
    std::function<void(lumora::InputEvent&)> on_event;
};

// Logs "screen:cmd <id> <code>" for the commands that reach it, and nothing else.
class CommandLog : public Widget {
public:
    explicit CommandLog(Log* command_log) : log(command_log) {}
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override {
        log->push_back("screen:cmd " + std::to_string(command_id) + " " + std::to_string(code));
    }
    Log* log;
};

}  // namespace game_test
