// VirtualKbd: captions from the layout and its shifted half, taps that reach the focused widget as
// characters and keys after the form's press delay, the language key switching both text inputs, both key
// sizes on both screen orientations, detaching when hidden, and the assertions.
#include "sources/GameGui/Keyboard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/font.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/TextInputSwitch.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u16;

// One event as the focused widget saw it.
struct Typed {
    // Typed compares type, code and parameter together, so a list of them checks what arrived, in
    // which order and how often.
    lumora::u32 type;
    u16 code;
    i16 parameter;
    bool operator==(const Typed& other) const {
        return type == other.type && code == other.code && parameter == other.parameter;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints the three numbers when two lists
// differ, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Typed& typed) {
    return out << "{" << typed.type << ", " << typed.code << ", " << typed.parameter << "}";
}

// A focusable stand-in for a text field: takes every key and character event.
class TextField : public Widget {
public:
    TextField() { SetFocusable(true); }
    void HandleEvent(lumora::InputEvent& event) override {
        // An event that something else has already handled is not recorded, so a tap taken
        // elsewhere leaves typed unchanged.
        if (event.handled || !Enabled())
            return;
        if (event.type == lumora::Char || event.type == lumora::KeyDown) {
            // The event carries its character or key code in x and its parameter in y. Typed keeps
            // them in that order, so {Char, 'A', 1} means x was 'A' and y was 1.
            typed.push_back(Typed{event.type, static_cast<u16>(event.x), event.y});
            event.handled = 1;
        }
    }
    std::vector<Typed> typed;
};

// Keyboard slot sizes: twelve big keys are 288 pixels wide, narrower than 320 and wider than 240.
constexpr i16 kBigKey = 24, kBigKeyHeight = 22;
// Twelve small keys are 216 pixels wide, which still fits a screen 240 pixels wide.
constexpr i16 kSmallKey = 18, kSmallKeyHeight = 16;

// Wires a real keyboard, phone-key mapper, language and form together around a recording field, so
// that a test can tap a key and read what the field received. The widgets and data are members,
// and the tests show the keyboard themselves, because several of them check its hidden state
// first.
class KeyboardTest : public GuiRenderTest {
protected:
    void SetUp() override {
        GuiRenderTest::SetUp();
        system_.log_level = 4;
        font_.render = &render_;
        SetKeySlots(kBigKey, kBigKeyHeight, kSmallKey, kSmallKeyHeight);
        // The icon slots from the language icon to the end icon are filled as one range. Their 10
        // pixel width is what the function key test expects as icon_width.
        for (u16 slot = GPI_ICON_LANGUAGE; slot <= GPI_ICON_END; ++slot)
            Slot(slot, 10, 10);
        // A layout has 96 characters: 48 plain ones, then the same 48 keys shifted. Consecutive
        // codes make an entry's index readable from its character: key 13 shifted is entry 13 + 48
        // = 61, so English gives 'A' + 61 and the second language 0x410 + 61.
        for (i32 i = 0; i < 96; ++i) {
            language_.kbd_layouts[LanguageID::LNG_ENG][i] = static_cast<char16_t>(u'A' + i);
            language_.kbd_layouts[1][i] = static_cast<char16_t>(0x410 + i);
        }
        language_.BuildKeypadLayout(1);
        language_.current_language_id = 1;
        // The language reaches both text inputs through this switch, so the language key can
        // change the on-screen keys and the phone keys together.
        language_.SetTextInput(&inputs_);

        // The shared data is filled before Init, because the key captions must already hold font_
        // while the keyboard has not yet been shown.
        g_data_.render = &render_;
        g_data_.game_graphics = &graphics_;
        g_data_.font_chat = &font_;
        g_data_.language = &language_;
        g_data_.kbd_mapper = &mapper_;
        keyboard_.Init(&g_data_);
        // The keyboard is still hidden here, so the layout is only remembered; the captions stay
        // empty until it is shown.
        keyboard_.SetLayout(language_.kbd_layouts[LanguageID::LNG_ENG]);

        form_.SetPosition(20, 10);
        form_.SetSize(280, 220);
        form_.ShowForm(&form_);
        // The field sits in the same frame that later receives the keyboard. It is added first and
        // focused afterwards, so it is already the focused widget when a key is tapped.
        form_.frame.AddChild(&field_);
        field_.SetFocus();
    }

    // Fills a slot with a test picture of that size.
    void Slot(u16 slot, i16 w, i16 h) {
        // The picture table holds pointers to non-const pictures while MakePicture returns a const
        // one, hence the cast.
        graphics_.pictures[slot] = const_cast<lumora::Picture*>(MakePicture(w, h));
    }
    // Key and pressed-key pictures of both sizes; the space keys are five keys wide.
    void SetKeySlots(i16 big_w, i16 big_h, i16 small_w, i16 small_h) {
        // A space key five keys wide makes the function row match the rows above: seven single
        // keys plus five make twelve.
        Slot(GPI_BCK_KEY_BIG, big_w, big_h);
        Slot(GPI_KBD_BCK_KEY_BIG_PRESS, big_w, big_h);
        Slot(GPI_BCK_SPACE_BIG, static_cast<i16>(5 * big_w), big_h);
        Slot(GPI_KBD_BCK_SPACE_BIG_PRESS, static_cast<i16>(5 * big_w), big_h);
        Slot(GPI_BCK_KEY, small_w, small_h);
        Slot(GPI_KBD_BCK_KEY_PRESS, small_w, small_h);
        Slot(GPI_BCK_SPACE, static_cast<i16>(5 * small_w), small_h);
        Slot(GPI_KBD_BCK_SPACE_PRESS, static_cast<i16>(5 * small_w), small_h);
    }

    // What GameGui does to show the keyboard in a menu.
    void ShowKeyboard() {
        // The parent has to be set before showing, because Layout asserts Parent(). Hiding
        // detaches the keyboard, so every new showing has to add it again.
        form_.frame.AddChild(&keyboard_);
        keyboard_.Show();
    }

    // Maps an id to its button: 0 to 47 are symbol keys and 48 to 55 function keys, so id 50 is
    // func_buttons[2]. The two arrays hold different button types, and casting one side to Button&
    // gives the conditional a common type to refer to.
    Button& KeyOf(i32 id) {
        return id < VirtualKbd::kSymbKeys ? static_cast<Button&>(keyboard_.symb_buttons[id])
                                          : keyboard_.func_buttons[id - VirtualKbd::kSymbKeys];
    }

    // A tap in the middle of the key, then the form's four-step press delay.
    void Tap(i32 id) {
        const Button& key = KeyOf(id);
        // The point is taken from the screen position, so a tap only works after the keyboard has
        // been laid out in its parent. No pen-up is sent: the press delay alone completes the tap.
        lumora::InputEvent down = Event(lumora::PenDown, static_cast<i16>(key.screen_x + key.width / 2),
                                        static_cast<i16>(key.screen_y + key.height / 2), 1);
        form_.HandleEvent(down);
        for (int step = 0; step < 4; ++step)
            form_.Update();
    }

    // Builds the string from pointer and length, so an empty caption compares equal to u"" and a
    // longer one than expected is noticed.
    std::u16string Caption(i32 key) const {
        const lumora::WString& text = keyboard_.symb_buttons[key].caption.text;
        return std::u16string(text.c_str(), text.length());
    }

    // Looks for a logged assertion with exactly this expression. The closing backtick in the
    // prefix keeps "form" from matching a longer expression that begins with it, and whatever
    // follows on the line is ignored. A log that cannot be opened counts as no assertion.
    bool Asserted(const std::string& expression) const {
        std::ifstream in(std::string(folder_.path()) + "Duskmere_systemlog.txt", std::ios::binary);
        const std::string prefix = "ERROR: assert failed `" + expression + "`";
        for (std::string line; std::getline(in, line);) {
            // Searching backwards from position 0 can only match at the start of the line, so this
            // is a starts-with test that does not scan the rest.
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }

    lumora::Font font_;
    GameGraphics graphics_;
    Language language_;
    MultiTapInput mapper_;
    VirtualKbd keyboard_;
    // Holds the addresses of the mapper and the keyboard, so it is declared after both.
    TextInputSwitch inputs_{&mapper_, &keyboard_};
    GlobalData g_data_;
    Form form_;
    TextField field_;
};

TEST_F(KeyboardTest, StartsHiddenWithoutParentAndItsKeysNeverTakeTheFocus) {
    EXPECT_FALSE(keyboard_.Visible());
    EXPECT_EQ(keyboard_.Parent(), nullptr);
    ASSERT_EQ(keyboard_.Children().size(), 56u);
    // Children are expected in id order, symbol keys first. No key may be focusable, as a tap
    // would otherwise move the focus away from the field that should receive the character.
    for (i32 id = 0; id < 56; ++id) {
        EXPECT_EQ(keyboard_.Children()[id], &KeyOf(id));
        EXPECT_EQ(KeyOf(id).id, id);
        EXPECT_FALSE(KeyOf(id).IsFocusable()) << id;
    }
    const LabelBox& caption = keyboard_.symb_buttons[7].caption;
    EXPECT_EQ(caption.align, Alignment::AlignTop | Alignment::AlignCenterX);
    EXPECT_EQ(caption.font, &font_);
    lumora::ColorShift tint;
    tint.Set(-184, -188, -184);
    EXPECT_EQ(caption.tint, tint);
}

TEST_F(KeyboardTest, CaptionsShowTheLayoutHalfOfTheShiftStateOnceShown) {
    for (i32 key = 0; key < 48; ++key)
        EXPECT_EQ(Caption(key), u"") << "a hidden keyboard takes a layout without applying it";
    ShowKeyboard();
    for (i32 key = 0; key < 48; ++key)
        EXPECT_EQ(Caption(key), std::u16string(1, static_cast<char16_t>(u'A' + key)));
    keyboard_.ToggleShift();
    for (i32 key = 0; key < 48; ++key)
        EXPECT_EQ(Caption(key), std::u16string(1, static_cast<char16_t>(u'A' + 48 + key)));
    // Shift is still on, so the new layout shows its second half: key 0 is 0x410 + 48 = 0x440 and
    // key 47 is 0x410 + 95 = 0x46F. Switching shift off then brings key 0 back to 0x410.
    keyboard_.SetLayout(language_.kbd_layouts[1]);  // a visible keyboard applies at once
    EXPECT_EQ(Caption(0), u"\u0440");
    EXPECT_EQ(Caption(47), u"\u046F");
    keyboard_.ToggleShift();
    EXPECT_EQ(Caption(0), u"\u0410");
}

TEST_F(KeyboardTest, FunctionKeysShowTheirIconsAndTheTwoBlankKeysKeepNone) {
    ShowKeyboard();
    // Listed in the order of func_buttons. A 0 means no icon, for the space key at index 4 and the
    // unused key at index 7; it is not looked up as a picture slot.
    const u16 icons[8] = {GPI_ICON_LANGUAGE,
                          GPI_ICON_SHIFT,
                          GPI_ICON_BACKSPACE,
                          GPI_ICON_DELETE,
                          0,
                          GPI_ICON_HOME,
                          GPI_ICON_END,
                          0};
    for (i32 i = 0; i < 8; ++i) {
        const IconButton& key = keyboard_.func_buttons[i];
        EXPECT_EQ(key.icon, icons[i] ? graphics_.pictures[icons[i]] : nullptr) << key.id;
        EXPECT_EQ(key.icon_width, icons[i] ? 10 : 0) << key.id;
    }
}

struct TapCase {
    const char* name;
    i32 id;
    bool shifted;
    // The events expected in the field, in order; an empty list means that the tap must send
    // nothing.
    std::vector<Typed> typed;
};

class KeyboardTap : public KeyboardTest, public testing::WithParamInterface<TapCase> {};

TEST_P(KeyboardTap, ReachesTheFocusedFieldAfterThePressDelay) {
    ShowKeyboard();
    if (GetParam().shifted)
        keyboard_.ToggleShift();
    const Button& key = KeyOf(GetParam().id);
    // Does by hand what Tap does, so that the state can be checked between the steps: pressed at
    // once, nothing sent after three updates, sent and released with the fourth.
    lumora::InputEvent down = Event(lumora::PenDown, static_cast<i16>(key.screen_x + key.width / 2),
                                    static_cast<i16>(key.screen_y + key.height / 2), 1);
    form_.HandleEvent(down);
    EXPECT_EQ(key.pressed, 1u);
    for (int step = 0; step < 3; ++step)
        form_.Update();
    EXPECT_TRUE(field_.typed.empty()) << "nothing before the press delay is over";
    form_.Update();
    EXPECT_EQ(field_.typed, GetParam().typed);
    EXPECT_EQ(key.pressed, 0u);
    EXPECT_TRUE(field_.IsFocused()) << "the field keeps the caret";
}

// Shift adds 48 to a symbol key's index, so key 13 gives 'A' + 61, but it leaves space at 32.
// Backspace and space travel as characters, while delete, home and end travel as key-down events
// with a key code. Id 55 is the blank key, which presses and releases like the others but sends
// nothing.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardTap,
                         testing::Values(TapCase{"first_key", 0, false, {{lumora::Char, u'A', 1}}},
                                         TapCase{"last_key", 47, false, {{lumora::Char, u'A' + 47, 1}}},
                                         TapCase{
                                             "second_row_shifted", 13, true, {{lumora::Char, u'A' + 61, 1}}},
                                         TapCase{"backspace", 50, false, {{lumora::Char, 8, 1}}},
                                         TapCase{"delete", 51, false, {{lumora::KeyDown, 46, 1}}},
                                         TapCase{"space", 52, true, {{lumora::Char, 32, 1}}},
                                         TapCase{"home", 53, false, {{lumora::KeyDown, 36, 1}}},
                                         TapCase{"end", 54, false, {{lumora::KeyDown, 35, 1}}},
                                         TapCase{"blank_key", 55, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ShiftStaysOnForEveryKeyUntilPressedAgainAndSurvivesHiding) {
    ShowKeyboard();
    Tap(VirtualKbd::Key_Shift);
    // Shifted, key 5 shows entry 5 + 48 = 53, and 'A' + 53 is 'v'.
    EXPECT_EQ(Caption(5), u"v");
    Tap(5);
    // The second tap on the same key shows that shift is not used up by one character.
    Tap(5);
    Tap(17);
    // Hiding also detaches the keyboard. The shift state has to outlast that, so the caption is
    // still 'v' after showing it again.
    keyboard_.Hide();
    ShowKeyboard();
    EXPECT_EQ(Caption(5), u"v");
    Tap(VirtualKbd::Key_Shift);
    Tap(5);
    const std::vector<Typed> expected = {{lumora::Char, u'A' + 53, 1},
                                         {lumora::Char, u'A' + 53, 1},
                                         {lumora::Char, u'A' + 65, 1},
                                         {lumora::Char, u'A' + 5, 1}};
    EXPECT_EQ(field_.typed, expected);
}

TEST_F(KeyboardTest, LanguageKeySwitchesTheKeyboardAndThePhoneKeysAndBack) {
    ShowKeyboard();
    // The current language is 1, so this key alternates between layout 1 and English. For English
    // the mapper goes back to its built-in layout instead of one from keypad_layouts.
    Tap(VirtualKbd::Key_Language);
    EXPECT_EQ(keyboard_.kbd_layout, language_.kbd_layouts[1]);
    EXPECT_EQ(Caption(0), u"\u0410");
    EXPECT_EQ(mapper_.ActiveLayout(), &language_.keypad_layouts[1]);
    Tap(0);
    Tap(VirtualKbd::Key_Language);
    EXPECT_EQ(keyboard_.kbd_layout, language_.kbd_layouts[LanguageID::LNG_ENG]);
    EXPECT_EQ(Caption(0), u"A");
    EXPECT_EQ(mapper_.ActiveLayout(), mapper_.BuiltInLayout());
    Tap(0);
    const std::vector<Typed> expected = {{lumora::Char, 0x410, 1}, {lumora::Char, u'A', 1}};
    EXPECT_EQ(field_.typed, expected);
}

TEST_F(KeyboardTest, LanguageKeyKeepsEnglishWhileTheLanguageIsEnglish) {
    // With English as the current language there is no second layout to alternate with, so the key
    // must leave both inputs as they are.
    language_.current_language_id = LanguageID::LNG_ENG;
    ShowKeyboard();
    Tap(VirtualKbd::Key_Language);
    EXPECT_EQ(keyboard_.kbd_layout, language_.kbd_layouts[LanguageID::LNG_ENG]);
    EXPECT_EQ(mapper_.ActiveLayout(), mapper_.BuiltInLayout());
}

struct SizeCase {
    const char* name;
    i16 screen_w, screen_h;
    i16 big_key_w;  // twelve of them against the screen width decide the key size
    bool big;
};

class KeyboardSize : public KeyboardTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(KeyboardSize, LaysTheKeysOutInsideTheScreenCentredAtTheTopOfTheParentWhereTapsFindThem) {
    const SizeCase& size = GetParam();
    render_.SetScreen(size.screen_w, size.screen_h, size.screen_w < size.screen_h ? 1 : 0);
    SetKeySlots(size.big_key_w, kBigKeyHeight, kSmallKey, kSmallKeyHeight);
    // The form is moved away from the screen's corner so that parent and screen coordinates
    // differ, and a mix-up of the two shows. Its margins are equal left and right, so the centre
    // of the form is also the centre of the screen.
    form_.SetPosition(8, 12);
    form_.SetSize(static_cast<i16>(size.screen_w - 16), static_cast<i16>(size.screen_h - 24));
    ShowKeyboard();

    const i16 w = size.big ? size.big_key_w : kSmallKey;
    const i16 h = size.big ? kBigKeyHeight : kSmallKeyHeight;
    const lumora::Picture* key = graphics_.pictures[size.big ? GPI_BCK_KEY_BIG : GPI_BCK_KEY];
    const lumora::Picture* key_pressed =
        graphics_.pictures[size.big ? GPI_KBD_BCK_KEY_BIG_PRESS : GPI_KBD_BCK_KEY_PRESS];
    const lumora::Picture* space = graphics_.pictures[size.big ? GPI_BCK_SPACE_BIG : GPI_BCK_SPACE];
    EXPECT_EQ(keyboard_.width, 12 * w);
    EXPECT_EQ(keyboard_.height, 5 * h);
    EXPECT_EQ(keyboard_.screen_x, (size.screen_w - 12 * w) / 2);
    // x is relative to the form, which starts at 8. With 24 pixel keys on a 320 pixel screen,
    // screen_x is (320 - 288) / 2 = 16 and x is 8. With 19 pixel keys on 240 pixels, screen_x is 6
    // and x is -2: the keyboard may stick out of its form but not off the screen.
    EXPECT_EQ(keyboard_.x, (size.screen_w - 12 * w) / 2 - 8);
    EXPECT_EQ(keyboard_.screen_y, 12);
    EXPECT_GE(keyboard_.screen_x, 0);
    EXPECT_LE(keyboard_.screen_x + keyboard_.width, size.screen_w);
    EXPECT_LE(keyboard_.screen_y + keyboard_.height, size.screen_h);

    for (i32 i = 0; i < 48; ++i) {
        const TextButton& b = keyboard_.symb_buttons[i];
        // Four rows of twelve keys in index order: key 13 is in column 1 of row 1, so with big
        // keys it lies at (24, 22).
        EXPECT_EQ(Placed({b.x, b.y, b.width, b.height}),
                  Placed({static_cast<i16>(i % 12 * w), static_cast<i16>(i / 12 * h), w, h}))
            << i;
        EXPECT_EQ(b.picture_normal, key);
        EXPECT_EQ(b.picture_focused, key);
        EXPECT_EQ(b.picture_disabled, key);
        EXPECT_EQ(b.picture_pressed, key_pressed);
        EXPECT_EQ(b.Picture(), key) << "the state is applied";
        EXPECT_EQ(b.caption.margin_top, size.big ? 1 : -2);
        // The caption must be as wide as its key, as it is centred within its own width.
        EXPECT_EQ(b.caption.width, w);
    }
    // Running left edge of the next function key. With big keys the four keys before space take 96
    // pixels, space takes 120, and home starts at 216.
    i16 x = 0;
    for (const IconButton& b : keyboard_.func_buttons) {
        const bool is_space = b.id == VirtualKbd::Key_Space;
        const i16 key_w = is_space ? static_cast<i16>(5 * w) : w;
        EXPECT_EQ(Placed({b.x, b.y, b.width, b.height}), Placed({x, static_cast<i16>(4 * h), key_w, h}))
            << b.id;
        EXPECT_EQ(b.picture_normal, is_space ? space : key) << b.id;
        // Unlike the symbol keys, the small function keys have no focused or disabled picture, so
        // only the big size repeats the normal one here.
        EXPECT_EQ(b.picture_focused, size.big ? b.picture_normal : nullptr) << b.id;
        EXPECT_EQ(b.picture_disabled, size.big ? b.picture_normal : nullptr) << b.id;
        EXPECT_NE(b.picture_pressed, nullptr);
        EXPECT_NE(b.picture_pressed, b.picture_normal);
        x = static_cast<i16>(x + key_w);
    }
    EXPECT_EQ(x, keyboard_.width) << "the function row is as wide as the keys above";
    for (Widget* child : keyboard_.Children()) {
        EXPECT_GE(child->screen_x, 0);
        EXPECT_LE(child->screen_x + child->width, size.screen_w);
        EXPECT_EQ(child->screen_x, keyboard_.screen_x + child->x) << "screen positions are recomputed";
    }

    // Key 23 ends the second row, space is the wide key and end lies behind it, so a wrong row,
    // width or running offset would send these taps to another key.
    Tap(23);
    Tap(VirtualKbd::Key_Space);
    Tap(VirtualKbd::Key_End);
    const std::vector<Typed> expected = {
        {lumora::Char, u'A' + 23, 1}, {lumora::Char, 32, 1}, {lumora::KeyDown, 35, 1}};
    EXPECT_EQ(field_.typed, expected) << "taps hit the keys where they are laid out";
}

// The big size is used only if twelve big keys are strictly narrower than the screen: 12 * 24 =
// 288 fits 320 but not 240, 12 * 20 = 240 equals the screen and gives small keys, and 12 * 19 =
// 228 gives big ones.
INSTANTIATE_TEST_SUITE_P(Screens, KeyboardSize,
                         testing::Values(SizeCase{"landscape_big", 320, 240, kBigKey, true},
                                         SizeCase{"portrait_small", 240, 320, kBigKey, false},
                                         SizeCase{"exactly_screen_wide_is_small", 240, 320, 20, false},
                                         SizeCase{"one_pixel_narrower_is_big", 240, 320, 19, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the font's repeat offset while the keyboard draws its children.
class FontSpy : public Widget {
public:
    explicit FontSpy(lumora::Font* spied) : font(spied) {}
    void Draw(lumora::Render2D*) override { seen = {font->repeat_dx, font->repeat_dy}; }
    lumora::Font* font;
    // Starts at a value that neither the bold offset nor the test's own offset has, so a spy that
    // was not drawn is recognised.
    std::pair<i16, i16> seen{-1, -1};
};

TEST_F(KeyboardTest, CaptionsDrawBoldAndTheFontIsRestoredAfterwards) {
    ShowKeyboard();
    FontSpy spy(&font_);
    keyboard_.AddChild(&spy);
    // Both values differ from the offset (1, 0) used while drawing, so a missing restore of either
    // one would show.
    font_.repeat_dx = 0;
    font_.repeat_dy = 3;
    keyboard_.Draw(&render_);
    EXPECT_EQ(spy.seen, std::make_pair(i16{1}, i16{0}));
    EXPECT_EQ(font_.repeat_dx, 0);
    EXPECT_EQ(font_.repeat_dy, 3);
    EXPECT_EQ(keyboard_.dirty, 0u);
    // The spy is local and the keyboard outlives it, so it has to leave the child list before the
    // test ends.
    keyboard_.RemoveChild(&spy);
}

TEST_F(KeyboardTest, HidingTheKeyboardOrItsMenuDetachesIt) {
    Form other;
    ShowKeyboard();
    EXPECT_TRUE(keyboard_.IsShownIn(&form_));
    EXPECT_FALSE(keyboard_.IsShownIn(&other));
    keyboard_.Hide();
    EXPECT_EQ(keyboard_.Parent(), nullptr);
    EXPECT_FALSE(keyboard_.IsShownIn(&form_));

    ShowKeyboard();
    // Closing the form that holds the keyboard has to detach it just as Hide does, without a call
    // that needs a parent running after the parent is gone.
    form_.Close();
    EXPECT_EQ(keyboard_.Parent(), nullptr);
    EXPECT_FALSE(keyboard_.Visible()) << "hidden in its own right once detached";
    EXPECT_FALSE(Asserted("Parent()"));
}

TEST_F(KeyboardTest, CommandsOfOtherIdsGoOnToTheParent) {
    Log log;
    Probe parent("parent", &log);
    parent.swallow_commands = true;
    parent.AddChild(&keyboard_);
    // Id 56 is one past the last key. Id 3 is a symbol key, but the command is Pressed and not
    // Click, so the keyboard passes this one on as well.
    keyboard_.OnCommand(56, GuiCommands::Click);
    keyboard_.OnCommand(3, GuiCommands::Pressed);
    EXPECT_EQ(log, (Log{"parent:cmd 56 100", "parent:cmd 3 104"}));
    parent.RemoveChild(&keyboard_);
}

struct AssertCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*act)(VirtualKbd& keyboard);
    const char* expression;
};

class KeyboardAssert : public KeyboardTest, public testing::WithParamInterface<AssertCase> {};

TEST_P(KeyboardAssert, ReportsTheAssertionAndTheQuit) {
    Widget parent;
    parent.AddChild(&keyboard_);
    // The case name selects the setup: "no_layout" clears the layout and "no_parent" detaches the
    // keyboard. Other cases keep both, so the named expression is the one that fails.
    if (std::string(GetParam().name).find("no_layout") != std::string::npos)
        keyboard_.kbd_layout = nullptr;
    if (std::string(GetParam().name).find("no_parent") != std::string::npos)
        parent.RemoveChild(&keyboard_);
    // A failed assertion is logged and requests the quit, but the call still returns, which lets
    // the checks below run in the same process.
    GetParam().act(keyboard_);
    EXPECT_TRUE(Asserted(GetParam().expression));
    EXPECT_TRUE(system_.IsQuitRequested());
    // The local parent goes away before the keyboard does. In the no_parent cases the keyboard is
    // already detached, so RemoveChild has to accept a widget that is not its child.
    parent.RemoveChild(&keyboard_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardAssert,
    testing::Values(AssertCase{"apply_no_layout", [](VirtualKbd& k) { k.ApplyLayout(); }, "kbd_layout"},
                    AssertCase{"char_no_layout", [](VirtualKbd& k) { k.SendChar(0); }, "kbd_layout"},
                    AssertCase{"layout_no_parent", [](VirtualKbd& k) { k.Layout(); }, "Parent()"},
                    AssertCase{"char_no_parent", [](VirtualKbd& k) { k.SendChar(0); }, "Parent()"},
                    AssertCase{"end_no_parent", [](VirtualKbd& k) { k.SendEnd(); }, "Parent()"},
                    AssertCase{"shown_in_no_form", [](VirtualKbd& k) { k.IsShownIn(nullptr); }, "form"},
                    AssertCase{"function_key_id",
                               [](VirtualKbd& k) {
                                   // Function keys have ids 48 to 55, so 60 matches none of them
                                   // and ApplyLayout ends in its assert on false.
                                   k.func_buttons[2].id = 60;
                                   k.ApplyLayout();
                               },
                               "false"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
